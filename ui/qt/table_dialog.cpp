#include "ui/qt/table_dialog.h"

#include "ui/qt/message_box.h"
#include "ui/qt/text.h"

#include <QClipboard>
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
#include <limits>
#include <vector>

namespace {

// The narrowest a wrapping column gets, however small the screen: a few words a line.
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
            if (row.marked) {
                item->setForeground(marked);
                item->setFont(markedFont);
            }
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

    // The dialog's own entries, each with its name and unit, and "计算".
    std::vector<QLineEdit*> edits;
    QPushButton* recalculate = nullptr;
    if (!t.entries.empty()) {
        auto* grid = new QGridLayout;
        for (int k = 0; k < static_cast<int>(t.entries.size()); ++k) {
            const TableEntry& e = t.entries[k];
            auto* edit = new QLineEdit(qs(e.text), &dialog);
            edit->setObjectName(QString("Entry%1").arg(k));
            edit->setMaxLength(std::numeric_limits<int>::max());
            auto* label = new QLabel(qs(e.label), &dialog);
            label->setBuddy(edit);
            edit->setAccessibleName(label->text());
            grid->addWidget(label, k, 0);
            grid->addWidget(edit, k, 1);
            grid->addWidget(new QLabel(qs(e.unit), &dialog), k, 2);
            edits.push_back(edit);
        }
        recalculate = new QPushButton(QStringLiteral("计算"), &dialog);
        recalculate->setObjectName("Recalculate");
        recalculate->setDefault(true); // Enter in an entry recomputes
        grid->addWidget(recalculate, static_cast<int>(t.entries.size()) - 1, 3);
        grid->setColumnStretch(4, 1);
        layout->addLayout(grid);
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
        if (u.badEntry >= 0 && u.badEntry < static_cast<int>(edits.size())) {
            edits[u.badEntry]->setFocus(Qt::OtherFocusReason);
            edits[u.badEntry]->selectAll();
        }
    };
    if (recalculate)
        QObject::connect(recalculate, &QPushButton::clicked, &dialog, [&] {
            std::vector<std::u16string> texts;
            for (QLineEdit* edit : edits)
                texts.push_back(edit->text().toStdU16String());
            const TableUpdate u = again(texts);
            t = u.table;
            fill(table, t, font);
            if (note)
                note->setText(qs(t.note));
            report(u);
        });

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
