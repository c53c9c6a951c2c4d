#include "ui/qt/table_dialog.h"

#include "ui/qt/message_box.h"
#include "ui/qt/text.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace {

// The narrowest a wrapping column gets, however small the screen, in logical pixels: about
// ten Chinese characters of the tables' 10.5 pt face a line, chosen by eye.
constexpr int narrowestWrap = 160;

void fill(QTableWidget* table, const Table& t, const QFont& font) {
    table->clearContents();
    table->setRowCount(static_cast<int>(t.rows.size()));
    QFont markedFont = font;
    markedFont.setBold(true);
    const QColor marked = QColor::fromRgb(markedRowColour);
    for (int r = 0; r < table->rowCount(); ++r) {
        const TableRow& row = t.rows[r];
        for (int c = 0; c < table->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(qs(row.cells[c]));
            if (row.mark == CellMark::Fault) {
                item->setForeground(marked);
                item->setFont(markedFont);
            } else if (row.mark == CellMark::Emphasis) {
                item->setFont(markedFont);
            } else if (row.mark == CellMark::Caution) {
                item->setBackground(QColor::fromRgb(cautionColour));
            }
            if (const std::u16string tip = row.tip(static_cast<std::size_t>(c)); !tip.empty())
                item->setToolTip(qs(tip));
            table->setItem(r, c, item);
        }
    }
    table->resizeRowsToContents();
}

} // namespace

void showTableDialog(QWidget* parent, const TableUpdate& first, const Recalculate& again,
                     const QFont& font) {
    Table t = first.table;
    QDialog dialog(parent);
    dialog.setObjectName(qs(t.name) + "Dialog");
    dialog.setWindowTitle(qs(t.title));
    dialog.setFont(font);
    auto* layout = new QVBoxLayout(&dialog);

    // The dialog's own entries, each with its name, unit and what it is on hover, and "计算".
    // A choice is a list to pick from; a unit may be one too. A choice made recomputes at
    // once (a surface chosen brings its own figures into the entries below it).
    struct EntryWidgets {
        QLineEdit* edit = nullptr;
        QComboBox* choice = nullptr;
        QComboBox* unit = nullptr;
    };
    std::vector<EntryWidgets> edits;
    QPushButton* recalculate = nullptr;
    std::function<void()> recompute;
    if (!t.entries.empty()) {
        auto* grid = new QGridLayout;
        for (int k = 0; k < static_cast<int>(t.entries.size()); ++k) {
            const TableEntry& e = t.entries[k];
            EntryWidgets w;
            QWidget* field = nullptr;
            if (!e.choices.empty()) {
                w.choice = new QComboBox(&dialog);
                field = w.choice;
            } else {
                w.edit = new QLineEdit(qs(e.text), &dialog);
                w.edit->setMaxLength(std::numeric_limits<int>::max());
                field = w.edit;
            }
            field->setObjectName(QString("Entry%1").arg(k));
            field->setToolTip(qs(e.hint));
            auto* label = new QLabel(qs(e.label), &dialog);
            label->setBuddy(field);
            label->setToolTip(qs(e.hint));
            field->setAccessibleName(label->text());
            grid->addWidget(label, k, 0);
            grid->addWidget(field, k, 1);
            if (!e.unitChoices.empty()) {
                w.unit = new QComboBox(&dialog);
                w.unit->setObjectName(QString("Unit%1").arg(k));
                w.unit->setAccessibleName(label->text() + QStringLiteral("的单位"));
                grid->addWidget(w.unit, k, 2);
            } else {
                grid->addWidget(new QLabel(qs(e.unit), &dialog), k, 2);
            }
            edits.push_back(w);
        }
        recalculate = new QPushButton(QStringLiteral("计算"), &dialog);
        recalculate->setObjectName("Recalculate");
        recalculate->setDefault(true); // Enter in an entry recomputes
        grid->addWidget(recalculate, static_cast<int>(t.entries.size()) - 1, 3);
        grid->setColumnStretch(4, 1);
        layout->addLayout(grid);
    }
    // The entries as the model has them: a choice's items and the one chosen; texts only where
    // the model changed them, so that what is being typed stays.
    bool filling = false;
    const auto showEntries = [&] {
        filling = true;
        for (std::size_t k = 0; k < edits.size() && k < t.entries.size(); ++k) {
            const TableEntry& e = t.entries[k];
            const auto fillChoice = [](QComboBox* box, const std::vector<std::u16string>& items,
                                       const std::u16string& chosen) {
                box->clear();
                for (const std::u16string& item : items)
                    box->addItem(qs(item));
                box->setCurrentText(qs(chosen));
            };
            if (edits[k].choice)
                fillChoice(edits[k].choice, e.choices, e.text);
            else if (edits[k].edit->text() != qs(e.text))
                edits[k].edit->setText(qs(e.text));
            if (edits[k].unit)
                fillChoice(edits[k].unit, e.unitChoices, e.unit);
        }
        filling = false;
    };
    showEntries();
    QLabel* answer = nullptr;
    if (!t.answer.empty()) {
        answer = new QLabel(qs(t.answer), &dialog);
        answer->setObjectName("Answer");
        answer->setWordWrap(true);
        answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont bold = font;
        bold.setBold(true);
        answer->setFont(bold);
        layout->addWidget(answer);
    }
    QLabel* note = nullptr;
    if (!t.note.empty()) {
        note = new QLabel(qs(t.note), &dialog);
        note->setObjectName("Note");
        note->setWordWrap(true);
        note->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(note);
    }
    auto* table = new QTableWidget(0, static_cast<int>(t.columns.size()), &dialog);
    table->setObjectName(qs(t.name));
    QStringList headers;
    for (const std::u16string& column : t.columns)
        headers << qs(column);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (t.wrapColumn >= 0) {
        table->setWordWrap(true);
        table->setTextElideMode(Qt::ElideNone);
    }
    fill(table, t, font);

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* copy = buttons->addButton(qs(copyButtonText), QDialogButtonBox::ActionRole);
    copy->setObjectName("Copy");
    copy->setAutoDefault(false);
    QPushButton* close = buttons->addButton(qs(closeButtonText), QDialogButtonBox::RejectRole);
    close->setObjectName("Close");
    QObject::connect(copy, &QPushButton::clicked, &dialog,
                     [&t] { QGuiApplication::clipboard()->setText(qs(t.copyText)); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(table, 1);
    layout->addWidget(buttons);

    // A message about an entry, over the dialog, and the cursor to that entry.
    const auto report = [&](const TableUpdate& u) {
        if (u.message.empty())
            return;
        showErrorBox(&dialog, u.message);
        if (u.badEntry >= 0 && u.badEntry < static_cast<int>(edits.size()) &&
            edits[u.badEntry].edit) {
            edits[u.badEntry].edit->setFocus(Qt::OtherFocusReason);
            edits[u.badEntry].edit->selectAll();
        }
    };
    if (recalculate) {
        recompute = [&] {
            std::vector<TableInput> inputs;
            for (const EntryWidgets& w : edits) {
                TableInput input;
                if (w.edit)
                    input.text = w.edit->text().toStdU16String();
                input.choice = w.choice ? w.choice->currentIndex() : -1;
                input.unitChoice = w.unit ? w.unit->currentIndex() : -1;
                inputs.push_back(std::move(input));
            }
            const TableUpdate u = again(inputs);
            t = u.table;
            fill(table, t, font);
            showEntries();
            if (note)
                note->setText(qs(t.note));
            if (answer)
                answer->setText(qs(t.answer));
            report(u);
        };
        QObject::connect(recalculate, &QPushButton::clicked, &dialog, [&] { recompute(); });
        for (const EntryWidgets& w : edits)
            for (QComboBox* box : {w.choice, w.unit})
                if (box)
                    QObject::connect(box, &QComboBox::currentIndexChanged, &dialog, [&] {
                        if (!filling)
                            recompute();
                    });
    }
    // The screen's free area less the dialog's own frame (a title bar and borders, as the
    // style draws them): the dialog never runs off the screen, at any scaling.
    const QRect free = dialog.screen()->availableGeometry();
    const int frame = 2 * dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QMargins margins = layout->contentsMargins();
    const int chrome = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width() +
                       margins.left() + margins.right();
    const int widest = free.width() - frame - chrome;

    // Every column whole; the long one takes what room is left and wraps at its spaces.
    table->resizeColumnsToContents();
    int width = 0;
    for (int c = 0; c < table->columnCount(); ++c)
        if (c != t.wrapColumn)
            width += table->columnWidth(c);
    if (t.wrapColumn >= 0) {
        const int wrap = std::clamp(widest - width, narrowestWrap,
                                    std::max(narrowestWrap, table->columnWidth(t.wrapColumn)));
        table->setColumnWidth(t.wrapColumn, wrap);
        width += wrap;
    }
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeRowsToContents();

    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int r = 0; r < table->rowCount(); ++r)
        height += table->rowHeight(r);
    for (int k = 0; k < layout->count(); ++k)
        if (layout->itemAt(k)->widget() != table)
            height += layout->itemAt(k)->sizeHint().height() + layout->spacing();
    height += margins.top() + margins.bottom();
    if (note) // wrapped at the table's width, not at its own
        height += note->heightForWidth(width) - note->sizeHint().height();
    dialog.resize(std::min(width + chrome, free.width() - frame),
                  std::min(height, free.height() - frame));
    if (!first.message.empty())
        QTimer::singleShot(0, &dialog, [&] { report(first); });
    dialog.exec();
}
