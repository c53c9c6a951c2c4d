#include "ui/qt/form1.h"

#include "ui/controls.h"
#include "ui/qt/sheet_dialog.h"
#include "ui/results.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

QString qs(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

QString qs(std::string_view ascii) {
    return QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size()));
}

int pixels(int twips) {
    return twipsToPixels(twips, 96); // Qt lays out in logical pixels
}

// The face that stands in for "宋体": SimSun where it is installed, else AR PL UMing,
// which the packages bring and which has SimSun's metrics (a 16 px line at 12 pt,
// half-width Latin) that the 17 px caption boxes were laid out for. Naming one face
// that is there spares fontconfig a fallback search per unknown name. Where neither is
// installed, a list of Song faces that draw Simplified Chinese, α and ℃.
QStringList songFamilies() {
    // The installed families, as listed: hasFamily would ask fontconfig to resolve each
    // name as an alias, which costs more than the list.
    const QStringList installed = QFontDatabase::families();
    for (const char* known : {"SimSun", "AR PL UMing CN"})
        if (installed.contains(known))
            return {known};
    return {"宋体", "SimSun", "AR PL UMing CN", "Noto Serif CJK SC"};
}

QFont songFont(const QStringList& families, double points) {
    QFont f;
    f.setFamilies(families);
    f.setPointSizeF(points);
    f.setWeight(QFont::Normal);
    return f;
}

// The 2x drawing where the screen has the pixels for it; same logical size either way.
QPixmap picture(std::string_view name, qreal ratio) {
    const QString path = ":/pictures/" + qs(name);
    if (ratio > 1 && QFile::exists(path + "@2x.png")) {
        QPixmap p(path + "@2x.png");
        p.setDevicePixelRatio(2);
        return p;
    }
    return QPixmap(path + ".png");
}

// The results stay disabled (no focus, no typing) but are drawn in the entries' text
// colour on the disabled face: legible, and still plainly not an entry.
void makeLegibleResult(QLineEdit* edit) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
    edit->setPalette(p);
    edit->setReadOnly(true);
    edit->setEnabled(false);
}

} // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent) {
    setObjectName("Form1");
    setWindowTitle(qs(windowCaption));
    setWindowIcon(QIcon(":/pictures/icon.png"));
    setFixedSize(pixels(clientWidth), pixels(clientHeight));
    decorations_.emplace_back(QPoint(0, 0), picture(backgroundPicture, devicePixelRatioF()));

    // Resolved in full, or a control would take its frame's font instead.
    QFont windowDefault = font();
    windowDefault.setResolveMask(QFont::AllPropertiesResolved);
    const QStringList song = songFamilies();
    const QFont fonts[] = {songFont(song, 12), songFont(song, 14.25), windowDefault};
    songFont_ = songFont(song, 10.5);
    std::map<std::string_view, QWidget*> made;
    std::map<std::string_view, int> frameTabIndex;
    std::vector<std::pair<std::pair<int, int>, QWidget*>> tabOrder;

    for (const ControlRow& row : controlTable) {
        QWidget* container = row.container.empty() ? this : made.at(row.container);
        if (row.kind == ControlKind::Picture && row.accessibleName.empty()) {
            // Decorative: drawn by the window under the frames, named by nothing.
            decorations_.emplace_back(
                container->mapTo(this, QPoint(pixels(row.left), pixels(row.top))),
                picture(row.picture, devicePixelRatioF()));
            continue;
        }
        QWidget* w = nullptr;
        switch (row.kind) {
        case ControlKind::Frame:
            w = new QGroupBox(qs(row.text), container);
            w->setAutoFillBackground(true); // opaque: the background picture stays behind it
            break;
        case ControlKind::Label: {
            auto* label = new QLabel(qs(row.text), container);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = label;
            break;
        }
        case ControlKind::Entry:
        case ControlKind::Result: {
            auto* edit = new QLineEdit(qs(row.text), container);
            edit->setMaxLength(std::numeric_limits<int>::max()); // no limit on what is typed
            if (row.kind == ControlKind::Result) {
                makeLegibleResult(edit);
                resultFrame_ = container;
            }
            fields_.emplace(std::string(row.name), edit);
            w = edit;
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(qs(row.text), container);
            // Enter presses the focused button, as on the desktop these users come from;
            // in an entry it presses nothing (this is no dialog, so no button is default).
            button->setAutoDefault(true);
            w = button;
            break;
        }
        case ControlKind::Picture: {
            auto* box = new QLabel(container);
            box->setPixmap(picture(row.picture, devicePixelRatioF()));
            box->setAccessibleName(qs(row.accessibleName));
            w = box;
            break;
        }
        }
        w->setObjectName(qs(row.name));
        w->setGeometry(pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height));
        w->setFont(fonts[static_cast<int>(row.font)]);
        if (!row.tooltip.empty())
            w->setToolTip(qs(row.tooltip));
        made.emplace(row.name, w);
        if (row.kind == ControlKind::Frame)
            frameTabIndex.emplace(row.name, row.tabIndex);

        // Within a frame the frame's own place in the order comes first.
        if (row.tabIndex >= 0 && w->focusPolicy() != Qt::NoFocus) {
            const int outer =
                row.container.empty() ? row.tabIndex : frameTabIndex.at(row.container);
            tabOrder.push_back({{outer, row.tabIndex}, w});
        }
    }

    for (const ControlRow& row : controlTable) {
        if (row.buddy.empty())
            continue;
        auto* label = static_cast<QLabel*>(made.at(row.name));
        label->setBuddy(made.at(row.buddy));
        made.at(row.buddy)->setAccessibleName(label->text());
    }

    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);

    connect(static_cast<QPushButton*>(made.at("Command1")), &QPushButton::clicked, this,
            &Form1::calculate);
    connect(static_cast<QPushButton*>(made.at("Command3")), &QPushButton::clicked, this,
            &Form1::exitRequested);
    field("Text1")->setFocus(Qt::OtherFocusReason);
}

QLineEdit* Form1::field(std::string_view control) const {
    return fields_.find(control)->second;
}

std::u16string Form1::entryText(std::string_view control) const {
    return field(control)->text().toStdU16String();
}

std::u16string Form1::entryCaption(std::string_view control) const {
    return field(control)->accessibleName().toStdU16String();
}

void Form1::setResultText(std::string_view control, std::u16string_view text) {
    QLineEdit* edit = field(control);
    edit->setText(qs(text));
    edit->setCursorPosition(0); // show the start, "87.2848…", as a Windows text box does
}

void Form1::showError(std::u16string_view message) {
    QMessageBox box(QMessageBox::Critical, qs(windowCaption), qs(message), QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定")); // Chinese in every locale
    box.exec();
}

void Form1::focusEntry(std::string_view control) {
    activateWindow(); // the closed message box may have left no window active
    field(control)->setFocus(Qt::OtherFocusReason);
}

NumberFormat Form1::numberFormat() const {
    const QLocale l = locale();
    const QString decimal = l.decimalPoint(), group = l.groupSeparator();
    NumberFormat format;
    format.decimal = decimal.size() == 1 ? decimal.front().unicode() : u'.';
    format.group = group.size() == 1 ? group.front().unicode() : u'\0';
    return format;
}

void Form1::calculate() {
    const NumberFormat format = numberFormat();
    sheetSource_ = sheetSource(runCalculate(*this, format), format);
}

void Form1::copyResult(int row) const {
    QGuiApplication::clipboard()->setText(field(resultFields[row])->text());
}

void Form1::copyAllResults() const {
    std::array<std::u16string, 3> texts;
    for (int k = 0; k < 3; ++k)
        texts[k] = entryText(resultFields[k]);
    QGuiApplication::clipboard()->setText(qs(copyAllText(texts, u"\n")));
}

void Form1::showSheet() {
    if (sheetSource_)
        showSheetDialog(this, calculationSheet(*sheetSource_, *this), songFont_);
}

// The result fields are disabled, so a right-click on one reaches its frame and then the
// window: the row is found by where the click is.
void Form1::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint inFrame = resultFrame_->mapFrom(this, event->pos());
    const int row =
        resultFrame_->rect().contains(inFrame) ? resultRowAt(inFrame.y() * twipsPerInch / 96) : -1;
    if (row < 0) {
        event->ignore();
        return;
    }
    bool anyResult = false;
    for (std::string_view r : resultFields)
        anyResult = anyResult || !field(r)->text().isEmpty();

    QMenu menu(this);
    menu.setFont(songFont_);
    QAction* one = menu.addAction(qs(copyOneItem), this, [this, row] { copyResult(row); });
    one->setEnabled(!field(resultFields[row])->text().isEmpty());
    QAction* all = menu.addAction(qs(copyAllItem), this, &Form1::copyAllResults);
    all->setEnabled(anyResult);
    menu.addSeparator();
    QAction* sheet = menu.addAction(qs(sheetItem), this, &Form1::showSheet);
    sheet->setEnabled(sheetSource_.has_value());
    menu.exec(event->globalPos());
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const auto& [at, pixmap] : decorations_)
        painter.drawPixmap(at, pixmap);
}
