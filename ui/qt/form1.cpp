#include "ui/qt/form1.h"

#include "ui/controls.h"
#include "ui/qt/coals_dialog.h"
#include "ui/qt/frame.h"
#include "ui/qt/message_box.h"
#include "ui/qt/open_file.h"
#include "ui/qt/pictures.h"
#include "ui/qt/save_file.h"
#include "ui/qt/table_dialog.h"
#include "ui/qt/text.h"
#include "ui/qt/title_dialog.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResource>
#include <QSettings>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

int pixels(int twips) {
    return twipsToPixels(twips, 96); // Qt lays out in logical pixels
}

// The face that stands in for "宋体": Tarnovel Song, compiled in (ui/fonts/), so the
// window looks the same wherever it runs and needs no CJK font installed. Registered
// once per process; text it lacks (what a user types) falls back to the system's faces.
QStringList songFamilies() {
    static const QString family = [] {
        // Stored uncompressed, so the face is read in place, never unpacked or copied.
        const QResource face(QStringLiteral(":/fonts/song.ttf"));
        const QByteArray data =
            face.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char*>(face.data()),
                                          static_cast<qsizetype>(face.size()))
                : face.uncompressedData();
        const int id = QFontDatabase::addApplicationFontFromData(data);
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        return names.isEmpty() ? QString("AR PL UMing CN") : names.front();
    }();
    return {family};
}

QFont songFont(const QStringList& families, double points) {
    QFont f;
    f.setFamilies(families);
    f.setPointSizeF(points);
    f.setWeight(QFont::Normal);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The compiled-in picture `name`; a null pixmap where the program has none.
QPixmap compiledPixmap(std::string_view name) {
    for (const CompiledPicture& picture : compiledPictures())
        if (picture.name == name)
            return QPixmap::fromImage(picture.image());
    return {};
}

// The 2x drawing where the screen has the pixels for it; same logical size either way.
QPixmap picture(std::string_view name, qreal ratio) {
    if (ratio > 1) {
        QPixmap large = compiledPixmap(std::string(name) + "@2x");
        if (!large.isNull()) {
            large.setDevicePixelRatio(2);
            return large;
        }
    }
    return compiledPixmap(name);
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
    QIcon icon;
    for (std::string_view size : {"icon", "icon@2x"})
        icon.addPixmap(compiledPixmap(size));
    setWindowIcon(icon);
    setFixedSize(pixels(clientWidth), pixels(clientHeight));
    decorations_.emplace_back(QPoint(0, 0), picture(backgroundPicture, devicePixelRatioF()));

    // Resolved in full, or a control would take its frame's font instead.
    QFont windowDefault = font();
    windowDefault.setResolveMask(QFont::AllPropertiesResolved);
    const QStringList song = songFamilies();
    const QFont fonts[] = {songFont(song, 12), songFont(song, 14.25), windowDefault};
    songFont_ = songFont(song, 10.5);
    // In the Song face O and 0 look alike ("VH2O0", "SO2"): the tables draw Latin text in
    // a face that tells them apart and fall back to the Song face for Chinese.
    tableFont_ = songFont(QStringList{"DejaVu Sans"} + song, 10.5);
    std::map<std::string_view, QWidget*> made;

    for (const ControlRow& row : controlTable) {
        QWidget* container = row.container.empty() ? this : made.at(row.container);
        if (isDecoration(row)) {
            // Decorative: drawn by the window under the frames, named by nothing.
            decorations_.emplace_back(
                container->mapTo(this, QPoint(pixels(row.left), pixels(row.top))),
                picture(row.picture, devicePixelRatioF()));
            continue;
        }
        QFont font = fonts[static_cast<int>(row.font)];
        // A caption is the program's own text, all of it in the face compiled in: no other
        // face is looked for. What a user types may need one.
        if (row.font != FontKind::Default && row.kind != ControlKind::Entry &&
            row.kind != ControlKind::Result)
            font.setStyleStrategy(QFont::NoFontMerging);
        // Each control gets its font before its text, so that it lays the text out once.
        const auto make = [&]<class Control>(Control* control) {
            control->setFont(font);
            return control;
        };
        QWidget* w = nullptr;
        switch (row.kind) {
        case ControlKind::Frame:
            w = new Frame(qs(row.text), font, container); // its font before its caption
            break;
        case ControlKind::Label: {
            auto* label = make(new QLabel(container));
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setText(qs(row.text));
            w = label;
            break;
        }
        case ControlKind::Entry:
        case ControlKind::Result: {
            auto* edit = make(new QLineEdit(container));
            edit->setMaxLength(std::numeric_limits<int>::max()); // no limit on what is typed
            edit->setText(qs(row.text));
            if (row.kind == ControlKind::Result)
                makeLegibleResult(edit);
            w = edit;
            break;
        }
        case ControlKind::Button: {
            auto* button = make(new QPushButton(container));
            button->setText(qs(row.text));
            // Enter presses the focused button, as on the desktop these users come from;
            // in an entry it presses nothing (this is no dialog, so no button is default).
            button->setAutoDefault(true);
            w = button;
            break;
        }
        case ControlKind::Picture: {
            auto* box = make(new QLabel(container));
            box->setPixmap(picture(row.picture, devicePixelRatioF()));
            box->setAccessibleName(qs(row.accessibleName));
            w = box;
            break;
        }
        }
        w->setObjectName(qs(row.name));
        w->setGeometry(pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height));
        if (!row.tooltip.empty())
            w->setToolTip(qs(row.tooltip));
        made.emplace(row.name, w);
    }

    for (const ControlRow& row : controlTable) {
        if (row.buddy.empty())
            continue;
        auto* label = static_cast<QLabel*>(made.at(row.name));
        label->setBuddy(made.at(row.buddy));
        made.at(row.buddy)->setAccessibleName(label->text());
    }

    constexpr auto order = tabOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(made.at(order[i - 1]), made.at(order[i]));

    for (const Entry& e : entries)
        entries_[indexOf(e.input)] = static_cast<QLineEdit*>(made.at(entryControl(e.input).name));
    for (Formula f : formulas)
        results_[static_cast<std::size_t>(f)] =
            static_cast<QLineEdit*>(made.at(resultControl(f).field));
    resultFrame_ = made.at(resultsFrame);
    for (Button b : {Button::Calculate, Button::Exit})
        connect(static_cast<QPushButton*>(made.at(buttonControl(b).name)), &QPushButton::clicked,
                this, [this, b] { form_.press(b); });
    made.at(initialFocus)->setFocus(Qt::OtherFocusReason);
}

std::u16string Form1::entryText(Input input) const {
    return entries_[indexOf(input)]->text().toStdU16String();
}

void Form1::setEntryText(Input input, std::u16string_view text) {
    entries_[indexOf(input)]->setText(qs(text));
}

std::u16string Form1::resultText(Formula formula) const {
    return results_[static_cast<std::size_t>(formula)]->text().toStdU16String();
}

void Form1::setResultText(Formula formula, std::u16string_view text) {
    QLineEdit* edit = results_[static_cast<std::size_t>(formula)];
    edit->setText(qs(text));
    edit->setCursorPosition(0); // show the start, "87.2848…", as a Windows text box does
}

void Form1::setResultToolTip(Formula formula, std::u16string_view text) {
    results_[static_cast<std::size_t>(formula)]->setToolTip(qs(text)); // shown when disabled
}

void Form1::showError(std::u16string_view message) {
    showErrorBox(this, message);
}

void Form1::focusEntry(Input input) {
    activateWindow(); // the closed message box may have left no window active
    entries_[indexOf(input)]->setFocus(Qt::OtherFocusReason);
}

NumberFormat Form1::numberFormat() const {
    const QLocale l = locale();
    const QString decimal = l.decimalPoint(), group = l.groupSeparator();
    NumberFormat format;
    format.decimal = decimal.size() == 1 ? decimal.front().unicode() : u'.';
    format.group = group.size() == 1 ? group.front().unicode() : u'\0';
    return format;
}

void Form1::setClipboardText(std::u16string_view text) {
    QGuiApplication::clipboard()->setText(qs(text));
}

std::u16string Form1::clipboardText() const {
    return QGuiApplication::clipboard()->text().toStdU16String();
}

// A tinted background and the checks on hover; back to the field's own palette when none.
void Form1::markEntry(Input input, std::u16string_view caution) {
    QLineEdit* edit = entries_[indexOf(input)];
    QPalette p = edit->parentWidget()->palette();
    if (!caution.empty())
        p.setColor(QPalette::Base, QColor::fromRgb(cautionColour));
    edit->setPalette(p);
    edit->setToolTip(qs(caution));
}

void Form1::showTable(const TableUpdate& first, const Recalculate& again) {
    showTableDialog(this, first, again, tableFont_);
}

void Form1::requestExit() {
    emit exitRequested();
}

void Form1::showCoals(Form& form) {
    showCoalsDialog(this, form, tableFont_);
}

ReportTime Form1::localTime() const {
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
            now.time().minute()};
}

std::optional<TitleBlock> Form1::editTitleBlock(const TitleBlock& title) {
    return ::editTitleBlock(this, title, tableFont_);
}

std::optional<std::u16string> Form1::chooseSavePath(std::u16string_view suggestedName,
                                                    std::u16string_view folder) {
    return chooseReportPath(this, suggestedName, folder);
}

std::optional<std::u16string> Form1::chooseOpenPath(std::u16string_view folder) {
    return chooseReportToOpen(this, folder);
}

FileContents Form1::readFile(std::u16string_view path) {
    return readWholeFile(path);
}

// QSettings of the organisation and program Tarnovel: ~/.config/Tarnovel/Tarnovel.conf
// (XDG_CONFIG_HOME moves it, as the tests do).
std::u16string Form1::setting(std::string_view key) const {
    return QSettings(QStringLiteral("Tarnovel"), QStringLiteral("Tarnovel"))
        .value(qs(key))
        .toString()
        .toStdU16String();
}

void Form1::setSetting(std::string_view key, std::u16string_view value) {
    QSettings(QStringLiteral("Tarnovel"), QStringLiteral("Tarnovel")).setValue(qs(key), qs(value));
}

std::optional<std::u16string> Form1::writeFile(std::u16string_view path, std::string_view bytes) {
    return writeFileReplacing(path, bytes);
}

// The result fields are disabled, so a right-click on one reaches its frame and then the
// window: the row is found by where the click is.
void Form1::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint inFrame = resultFrame_->mapFrom(this, event->pos());
    const std::optional<Formula> row =
        resultFrame_->rect().contains(inFrame) ? resultRowAt(inFrame.y(), 96) : std::nullopt;
    if (!row) {
        event->ignore();
        return;
    }
    QMenu menu(this);
    menu.setFont(songFont_);
    for (const MenuItem& item : form_.resultsMenu(*row)) {
        if (item.separatorBefore)
            menu.addSeparator();
        QAction* action =
            menu.addAction(qs(item.text), this, [this, command = item.command, formula = *row] {
                form_.choose(command, formula);
            });
        action->setEnabled(item.enabled);
    }
    menu.exec(event->globalPos());
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const auto& [at, pixmap] : decorations_)
        painter.drawPixmap(at, pixmap);
}
