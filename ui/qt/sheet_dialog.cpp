#include "ui/qt/sheet_dialog.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString qs(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

void showSheetDialog(QWidget* parent, const std::vector<SheetRow>& rows, const QFont& font) {
    QDialog dialog(parent);
    dialog.setObjectName("SheetDialog");
    dialog.setWindowTitle(qs(sheetTitle));
    dialog.setFont(font);

    auto* table = new QTableWidget(static_cast<int>(rows.size()),
                                   static_cast<int>(sheetColumns.size()), &dialog);
    table->setObjectName("Sheet");
    QStringList headers;
    for (std::u16string_view column : sheetColumns)
        headers << qs(column);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont failedFont = font;
    failedFont.setBold(true);
    for (int r = 0; r < table->rowCount(); ++r) {
        const SheetRow& row = rows[r];
        const std::u16string* cells[] = {&row.name, &row.symbol, &row.value, &row.unit,
                                         &row.expression};
        for (int c = 0; c < table->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(qs(*cells[c]));
            if (row.failed) { // the step the calculation stopped at
                item->setForeground(QColor(0xB0, 0x00, 0x00));
                item->setFont(failedFont);
            }
            table->setItem(r, c, item);
        }
    }
    // Every column whole; the expressions wrap at their spaces rather than run off the side.
    table->resizeColumnsToContents();
    const int expression = static_cast<int>(sheetColumns.size()) - 1;
    table->setColumnWidth(expression, std::min(table->columnWidth(expression), 440));
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(true);
    table->resizeRowsToContents();
    int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < table->columnCount(); ++c)
        width += table->columnWidth(c);

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* copy = buttons->addButton(QStringLiteral("复制"), QDialogButtonBox::ActionRole);
    copy->setObjectName("Copy");
    copy->setAutoDefault(false);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName("Close");
    QObject::connect(copy, &QPushButton::clicked, &dialog, [&rows] {
        QGuiApplication::clipboard()->setText(qs(sheetText(rows, u"\n")));
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    // As large as the table, within the screen.
    int height = table->horizontalHeader()->height() + 2 * table->frameWidth() +
                 buttons->sizeHint().height() + layout->spacing();
    for (int r = 0; r < table->rowCount(); ++r)
        height += table->rowHeight(r);
    const QMargins margins = layout->contentsMargins();
    const QSize screen = dialog.screen()->availableGeometry().size() * 9 / 10;
    dialog.resize(std::min(width + margins.left() + margins.right(), screen.width()),
                  std::min(height + margins.top() + margins.bottom(), screen.height()));
    dialog.exec();
}
