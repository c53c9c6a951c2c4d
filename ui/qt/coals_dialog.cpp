#include "ui/qt/coals_dialog.h"

#include "ui/form.h"
#include "ui/qt/text.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

void showCoalsDialog(QWidget* parent, Form& form, const QFont& font) {
    CoalComparison& grid = form.coals();
    QDialog dialog(parent);
    dialog.setObjectName("CoalsDialog");
    dialog.setWindowTitle(qs(coalsItem.substr(0, coalsItem.size() - 1))); // without "…"
    dialog.setFont(font);

    auto* table = new QTableWidget(&dialog);
    table->setObjectName("Coals");
    table->horizontalHeader()->hide(); // the names are the first row, editable like the rest
    auto* note = new QLabel(&dialog);
    note->setObjectName("Note");
    note->setWordWrap(true);

    QFont markedFont = font;
    markedFont.setBold(true);
    bool filling = false;
    const auto fill = [&] {
        filling = true;
        table->clear();
        table->setRowCount(grid.rows());
        table->setColumnCount(grid.columns());
        QStringList labels;
        for (int r = 0; r < grid.rows(); ++r)
            labels << qs(grid.rowLabel(r));
        table->setVerticalHeaderLabels(labels);
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 0; c < grid.columns(); ++c) {
                auto* item = new QTableWidgetItem(qs(grid.cell(r, c)));
                if (!grid.editable(r)) {
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                    item->setBackground(dialog.palette().alternateBase());
                }
                if (grid.marked(r, c)) {
                    item->setForeground(QColor::fromRgb(markedRowColour));
                    item->setFont(markedFont);
                }
                table->setItem(r, c, item);
            }
        table->resizeColumnsToContents();
        note->setText(qs(grid.note()));
        note->setVisible(!grid.note().empty());
        filling = false;
    };
    QObject::connect(table, &QTableWidget::itemChanged, &dialog, [&](QTableWidgetItem* item) {
        if (!filling)
            grid.edit(item->row(), item->column(), item->text().toStdU16String());
    });

    const auto button = [&](std::u16string_view text, const char* name) {
        auto* b = new QPushButton(qs(text), &dialog);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* paste = button(u"粘贴", "Paste");
    QPushButton* add = button(u"添加煤种", "Add");
    QPushButton* remove = button(u"删除煤种", "Remove");
    QPushButton* use = button(u"用此煤种", "Use");
    QPushButton* calculate = button(u"计算", "Calculate");
    QPushButton* copy = button(copyButtonText, "Copy");
    QPushButton* close = button(closeButtonText, "Close");

    // As large as the grid, within the screen's free area; it grows as coals are added.
    const auto fit = [&] {
        const QRect free = dialog.screen()->availableGeometry();
        int width = table->verticalHeader()->sizeHint().width() + 2 * table->frameWidth() + 48;
        for (int c = 0; c < table->columnCount(); ++c)
            width += std::max(table->columnWidth(c),
                              static_cast<QAbstractItemView*>(table)->sizeHintForColumn(c));
        int height = 2 * table->frameWidth() + 120;
        for (int r = 0; r < table->rowCount(); ++r)
            height += table->rowHeight(r);
        dialog.resize(std::max(dialog.width(), std::clamp(width, 560, free.width() * 9 / 10)),
                      std::max(dialog.height(), std::min(height, free.height() * 9 / 10)));
    };
    const auto column = [&] {
        return std::max(0, table->currentColumn());
    };
    const auto doPaste = [&] {
        form.pasteCoals(QGuiApplication::clipboard()->text().toStdU16String());
        fill();
        fit();
    };
    QObject::connect(paste, &QPushButton::clicked, &dialog, doPaste);
    auto* shortcut = new QShortcut(QKeySequence::Paste, table);
    QObject::connect(shortcut, &QShortcut::activated, &dialog, doPaste);
    QObject::connect(add, &QPushButton::clicked, &dialog, [&] {
        grid.addCoal();
        fill();
        fit();
        table->setCurrentCell(CoalComparison::nameRow, grid.columns() - 1);
    });
    QObject::connect(remove, &QPushButton::clicked, &dialog, [&] {
        if (grid.columns() > 1) // one coal stays, to type into
            grid.removeCoal(column());
        fill();
    });
    QObject::connect(use, &QPushButton::clicked, &dialog, [&] { form.useCoal(column()); });
    QObject::connect(calculate, &QPushButton::clicked, &dialog, [&] {
        form.calculateCoals();
        fill();
        fit();
        if (const auto fault = grid.firstFault())
            table->setCurrentCell(fault->first, fault->second);
    });
    QObject::connect(copy, &QPushButton::clicked, &dialog,
                     [&] { QGuiApplication::clipboard()->setText(qs(form.coalsCopyText())); });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {paste, add, remove, use})
        top->addWidget(b);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addWidget(table, 1);
    layout->addWidget(note);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(calculate);
    bottom->addStretch(1);
    bottom->addWidget(copy);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    fill();
    table->setCurrentCell(CoalComparison::firstEntryRow, 0);
    table->verticalHeader()->adjustSize();
    fit();

    dialog.exec();
}
