#include "ui/qt/coals_dialog.h"

#include "ui/form.h"
#include "ui/qt/message_box.h"
#include "ui/qt/text.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

// The dialog's size beside its grid's cells, in logical pixels, chosen by eye under Fusion
// at 96 DPI: room for the vertical scroll bar and the cells' padding; for the two rows of
// buttons, a two-line note and the layout's margins; and the narrowest the grid gets where
// the screen has room (the entries' labels and about three coals, as on Windows).
constexpr int scrollBarRoom = 40, aroundGrid = 160, narrowestGrid = 560;

QColor colour(unsigned rgb) {
    return QColor::fromRgb(rgb);
}

// The model's grid as Qt's views ask for it: cells, hover texts, marks; the row labels are
// the vertical header, which stays put while the coals scroll. Edits go to the model.
class GridModel final : public QAbstractTableModel {
public:
    GridModel(CoalComparison& grid, const QFont& font, QObject* parent)
        : QAbstractTableModel(parent)
        , grid_(grid)
        , bold_(font) {
        bold_.setBold(true);
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : grid_.rows();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : grid_.columns();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const int r = index.row(), c = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return qs(grid_.cell(r, c));
        case Qt::ToolTipRole: {
            const std::u16string tip = grid_.toolTip(r, c);
            return tip.empty() ? QVariant() : QVariant(qs(tip));
        }
        case Qt::ForegroundRole:
            return grid_.mark(r, c) == CellMark::Fault ? QVariant(colour(markedRowColour))
                                                       : QVariant();
        case Qt::FontRole:
            return grid_.mark(r, c) == CellMark::Fault ? QVariant(bold_) : QVariant();
        case Qt::BackgroundRole:
            if (grid_.mark(r, c) == CellMark::Caution)
                return colour(cautionColour);
            return grid_.editable(r) ? QVariant() : QVariant(QPalette().alternateBase());
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return qs(grid_.rowLabel(section));
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Qt::ItemFlags f = QAbstractTableModel::flags(index);
        return grid_.editable(index.row()) ? f | Qt::ItemIsEditable : f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole)
            return false;
        grid_.edit(index.row(), index.column(), value.toString().toStdU16String());
        // The column's results no longer match what it holds: they go with the edit.
        emit dataChanged(this->index(0, index.column()),
                         this->index(rowCount() - 1, index.column()));
        return true;
    }
    // The grid changed as a whole (a paste, a column added or removed, a 计算).
    void reload() {
        beginResetModel();
        endResetModel();
    }

private:
    CoalComparison& grid_;
    QFont bold_;
};

} // namespace

void showCoalsDialog(QWidget* parent, Form& form, const QFont& font) {
    CoalComparison& grid = form.coals();
    QDialog dialog(parent);
    dialog.setObjectName("CoalsDialog");
    dialog.setWindowTitle(qs(coalsItem.substr(0, coalsItem.size() - 1))); // without "…"
    dialog.setFont(font);

    auto* model = new GridModel(grid, font, &dialog);
    auto* table = new QTableView(&dialog);
    table->setObjectName("Coals");
    table->setModel(model);
    table->horizontalHeader()->hide(); // the names are the first row, editable like the rest
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    auto* note = new QLabel(&dialog);
    note->setObjectName("Note");
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    std::map<CoalsButton, QPushButton*> buttons;
    for (const CoalsButtonItem& item : form.coalsButtons()) {
        auto* b = new QPushButton(qs(item.text), &dialog);
        b->setObjectName(qs(item.name));
        b->setAutoDefault(false);
        buttons[item.button] = b;
    }

    // The screen's free area less the dialog's own frame: it never runs off the screen, at
    // any scaling; the grid scrolls within it.
    const auto fit = [&] {
        const QRect free = dialog.screen()->availableGeometry();
        const int frame = 2 * dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        table->resizeColumnsToContents();
        int width = table->verticalHeader()->width() + 2 * table->frameWidth() + scrollBarRoom;
        for (int c = 0; c < model->columnCount(); ++c)
            width += table->columnWidth(c);
        int height = 2 * table->frameWidth() + aroundGrid;
        for (int r = 0; r < model->rowCount(); ++r)
            height += table->rowHeight(r);
        const QSize size(std::clamp(std::max(dialog.width(), width),
                                    std::min(narrowestGrid, free.width() - frame),
                                    free.width() - frame),
                         std::clamp(std::max(dialog.height(), height), 0, free.height() - frame));
        // Centred over the window, and moved in where that would run off the screen.
        QRect placed(QPoint(), size);
        placed.moveCenter(parent->frameGeometry().center());
        placed.moveLeft(
            std::clamp(placed.left(), free.left(), free.right() - size.width() - frame / 2));
        placed.moveTop(std::clamp(placed.top(), free.top(), free.bottom() - size.height() - frame));
        dialog.setGeometry(placed);
    };
    // After each change the view follows the model: its cells, its current cell, its note and
    // which buttons may be pressed.
    const auto show = [&](bool reload) {
        if (reload)
            model->reload();
        const CellPlace current = grid.current();
        table->setCurrentIndex(model->index(current.row, current.column));
        note->setText(qs(grid.note()));
        note->setVisible(!grid.note().empty());
        for (const CoalsButtonItem& item : form.coalsButtons())
            buttons[item.button]->setEnabled(item.enabled);
    };
    QObject::connect(table->selectionModel(), &QItemSelectionModel::currentChanged, &dialog,
                     [&](const QModelIndex& now) {
                         if (now.isValid())
                             grid.setCurrent({now.row(), now.column()});
                     });
    QObject::connect(model, &QAbstractItemModel::dataChanged, &dialog, [&] { show(false); });

    const auto press = [&](CoalsButton button) {
        if (button == CoalsButton::Close) {
            dialog.reject();
            return;
        }
        const std::u16string message = form.press(button);
        show(true);
        fit();
        if (!message.empty())
            showErrorBox(&dialog, message);
    };
    for (const auto& [button, widget] : buttons)
        QObject::connect(widget, &QPushButton::clicked, &dialog,
                         [press, button = button] { press(button); });
    auto* paste = new QShortcut(QKeySequence::Paste, table);
    QObject::connect(paste, &QShortcut::activated, &dialog, [press] { press(CoalsButton::Paste); });

    auto* layout = new QVBoxLayout(&dialog);
    auto* top = new QHBoxLayout;
    auto* bottom = new QHBoxLayout;
    for (const CoalsButtonItem& item : form.coalsButtons()) {
        const bool above = item.button == CoalsButton::Paste || item.button == CoalsButton::Add ||
                           item.button == CoalsButton::Remove || item.button == CoalsButton::Use;
        (above ? top : bottom)->addWidget(buttons[item.button]);
        if (item.button == CoalsButton::Calculate)
            bottom->addStretch(1);
    }
    top->addStretch(1);
    layout->addLayout(top);
    layout->addWidget(table, 1);
    layout->addWidget(note);
    layout->addLayout(bottom);
    show(false);
    table->verticalHeader()->adjustSize();
    fit();
    dialog.exec();
}
