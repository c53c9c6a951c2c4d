#include "ui/qt/table_dialog.h"

#include "ui/qt/text.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The narrowest a wrapping column gets, however small the screen: a few words a line.
constexpr int narrowestWrap = 160;

} // namespace

void showTableDialog(QWidget* parent, const Table& t, const QFont& font) {
    QDialog dialog(parent);
    dialog.setObjectName(qs(t.name) + "Dialog");
    dialog.setWindowTitle(qs(t.title));
    dialog.setFont(font);

    auto* table = new QTableWidget(static_cast<int>(t.rows.size()),
                                   static_cast<int>(t.columns.size()), &dialog);
    table->setObjectName(qs(t.name));
    QStringList headers;
    for (const std::u16string& column : t.columns)
        headers << qs(column);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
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

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* copy = buttons->addButton(qs(copyButtonText), QDialogButtonBox::ActionRole);
    copy->setObjectName("Copy");
    copy->setAutoDefault(false);
    QPushButton* close = buttons->addButton(qs(closeButtonText), QDialogButtonBox::RejectRole);
    close->setObjectName("Close");
    QObject::connect(copy, &QPushButton::clicked, &dialog,
                     [&t] { QGuiApplication::clipboard()->setText(qs(t.copyText)); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);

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
        table->setWordWrap(true);
        table->setTextElideMode(Qt::ElideNone);
    }
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeRowsToContents();

    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth() +
                 buttons->sizeHint().height() + layout->spacing() + margins.top() +
                 margins.bottom();
    for (int r = 0; r < table->rowCount(); ++r)
        height += table->rowHeight(r);
    dialog.resize(std::min(width + chrome, free.width() - frame),
                  std::min(height, free.height() - frame));
    dialog.exec();
}
