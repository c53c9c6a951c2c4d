#include "calc/checks.h"
#include "testing/coal_tables.h"
#include "testing/memory_window.h"
#include "ui/qt/form1.h"
#include "ui/qt/frame.h"
#include "ui/qt/pictures.h"
#include "ui/qt/tests/window_test.h"
#include "ui/qt/text.h"

#include <QApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

using namespace std::literals;

namespace {

// The caption, default text or label text a control shows; empty for a picture.
QString shownText(QWidget* w) {
    if (auto* frame = dynamic_cast<Frame*>(w))
        return frame->caption();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* button = qobject_cast<QPushButton*>(w))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    return {};
}

} // namespace

// The faces that may stand in for "宋体".
const QStringList songFaces = {"Tarnovel Song", "SimSun", "Noto Serif CJK SC", "AR PL UMing CN",
                               "AR PL UMing TW MBE"};

class Form1Test : public QObject, private WindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { startGuard(); }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void controlsArePlacedAsDesigned_data() {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, const char* container, QRect g, const char* text) {
            QTest::newRow(name) << QString(container) << g << QString::fromUtf8(text);
        };
        row("Frame1", "Form1", {24, 16, 369, 353}, "烟气资料");
        row("Frame2", "Form1", {400, 16, 401, 129}, "锅炉资料");
        row("Frame3", "Form1", {400, 152, 401, 137}, "烟气酸露点温度");
        row("Command1", "Form1", {408, 296, 185, 33}, "计算");
        row("Command3", "Form1", {408, 344, 185, 33}, "退出");
        row("Label1", "Frame1", {16, 32, 113, 17}, "全水分（Mt）");
        row("Text1", "Frame1", {248, 32, 73, 25}, "18.4");
        row("Label9(0)", "Frame1", {328, 32, 17, 25}, "%");
        row("Label2", "Frame1", {16, 71, 145, 17}, "收到基灰分（Aar）");
        row("Text2", "Frame1", {248, 71, 73, 25}, "6.79");
        row("Label9(1)", "Frame1", {328, 71, 17, 25}, "%");
        row("Label3", "Frame1", {16, 111, 129, 17}, "收到基碳（Car）");
        row("Text3", "Frame1", {248, 111, 73, 25}, "60.88");
        row("Label9(3)", "Frame1", {328, 111, 17, 25}, "%");
        row("Label4", "Frame1", {16, 151, 129, 17}, "收到基氢（Har）");
        row("Text4", "Frame1", {248, 151, 73, 25}, "3.49");
        row("Label9(4)", "Frame1", {328, 151, 17, 25}, "%");
        row("Label5", "Frame1", {16, 191, 121, 17}, "收到基氧（Oar）");
        row("Text5", "Frame1", {248, 191, 73, 25}, "9.46");
        row("Label9(5)", "Frame1", {328, 191, 17, 25}, "%");
        row("Label6", "Frame1", {16, 231, 129, 25}, "收到基氮（Nar）");
        row("Text6", "Frame1", {248, 231, 73, 25}, "0.7");
        row("Label9(7)", "Frame1", {328, 231, 17, 25}, "%");
        row("Label7", "Frame1", {16, 271, 137, 17}, "收到基硫（St,ar）");
        row("Text7", "Frame1", {248, 271, 73, 25}, "0.33");
        row("Label9(6)", "Frame1", {328, 271, 17, 25}, "%");
        row("Label8", "Frame1", {16, 311, 225, 17}, "收到基低位发热量（Qet,ar）");
        row("Text8", "Frame1", {248, 311, 73, 25}, "23570.0");
        row("Label10", "Frame1", {328, 312, 41, 25}, "kJ/kg");
        row("Label11", "Frame2", {8, 32, 225, 33}, "除尘器出口空气过量系数（α）");
        row("Text9", "Frame2", {304, 24, 65, 25}, "1.4");
        row("Label12", "Frame2", {8, 64, 209, 25}, "SO2转化系数（Ks）");
        row("Text10", "Frame2", {304, 56, 65, 25}, "0.9");
        row("Label13", "Frame2", {8, 96, 153, 25}, "飞灰系数（Ka）");
        row("Text11", "Frame2", {304, 88, 65, 25}, "0.7");
        row("Label14", "Frame3", {16, 24, 57, 25}, "公式一");
        row("Text12", "Frame3", {96, 24, 65, 25}, "");
        row("Label17(0)", "Frame3", {168, 24, 33, 25}, "℃");
        row("Image1", "Frame3", {200, 24, 192, 23}, "");
        row("Label15", "Frame3", {16, 64, 57, 25}, "公式二");
        row("Text13", "Frame3", {96, 64, 65, 25}, "");
        row("Label17(1)", "Frame3", {168, 64, 33, 25}, "℃");
        row("Image2", "Frame3", {200, 64, 192, 25}, "");
        row("Label16", "Frame3", {16, 104, 49, 17}, "公式三");
        row("Text14", "Frame3", {96, 104, 65, 25}, "");
        row("Label17(2)", "Frame3", {168, 104, 33, 25}, "℃");
        row("Image3", "Frame3", {200, 104, 192, 23}, "");
    }

    void controlsArePlacedAsDesigned() {
        QFETCH(QString, container);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QWidget* w = child(QTest::currentDataTag());
        QCOMPARE(w->parentWidget()->objectName(), container);
        QCOMPARE(w->geometry(), geometry);
        const QPixmap picture =
            qobject_cast<QLabel*>(w) ? child<QLabel>(QTest::currentDataTag())->pixmap() : QPixmap();
        if (!picture.isNull()) // shown at its natural size, never stretched
            QCOMPARE(picture.deviceIndependentSize(), QSizeF(geometry.size()));
        QCOMPARE(shownText(w), text);
    }

    // At 200 % the formulas come from their 2x drawings, so they stay crisp.
    void picturesMatchTheScreensPixelRatio() {
        for (const char* name : {"Image1", "Image2", "Image3"}) {
            const QPixmap p = child<QLabel>(name)->pixmap();
            const qreal expected = form->devicePixelRatioF() > 1 ? 2.0 : 1.0;
            QCOMPARE(p.devicePixelRatio(), expected);
            QCOMPARE(p.deviceIndependentSize().width(), 192.0);
        }
    }

    void windowHasItsCaptionFixedSizeAndIcon() {
        QCOMPARE(form->windowTitle(), QString("Tarnovel"));
        QCOMPARE(form->size(), QSize(834, 386));
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QVERIFY(!form->windowIcon().isNull());
    }

    // The pixels compiled in are the drawings' own, every one of them, and every drawing
    // the window or its icon uses is compiled in.
    void compiledPicturesAreTheDrawings() {
        QStringList drawings = QDir(TARNOVEL_PICTURES_DIR).entryList({"*.png"});
        QCOMPARE(compiledPictures().size(), std::size_t(drawings.size()));
        for (const CompiledPicture& picture : compiledPictures()) {
            const QString name = qs(picture.name);
            QVERIFY2(drawings.removeOne(name + ".png"), qPrintable(name));
            QImage drawing = QImage(TARNOVEL_PICTURES_DIR "/" + name + ".png")
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            drawing.setDevicePixelRatio(1); // as read from "…@2x.png"; the pixels are the same
            QCOMPARE(picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawing);
            // Opaque ones are drawn as plain RGB; the others keep their alpha.
            bool everyPixelOpaque = true;
            for (int y = 0; y < drawing.height(); ++y)
                for (int x = 0; x < drawing.width(); ++x)
                    everyPixelOpaque = everyPixelOpaque && qAlpha(drawing.pixel(x, y)) == 255;
            QCOMPARE(picture.opaque, everyPixelOpaque);
        }
    }

    // The background picture shows at the top-left corner and the decorative picture
    // beside the buttons; the frames are opaque, so no picture shows inside Frame1.
    void decorationsShowWhereTheyBelongAndFramesCoverThem() {
        const QImage shot = form->grab().toImage();
        const qreal dpr = shot.devicePixelRatio();
        const auto shown = [&](int x, int y) {
            return shot.pixelColor(qRound(x * dpr), qRound(y * dpr));
        };
        const auto near = [](QColor a, QColor b, int within) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                       std::abs(a.blue() - b.blue()) <=
                   within;
        };
        // The drawings themselves, not what the build made of them.
        const QImage background(TARNOVEL_PICTURES_DIR "/background.png");
        const QImage decoration(TARNOVEL_PICTURES_DIR "/decoration.png");
        QVERIFY(near(shown(5, 5), background.pixelColor(5, 5), 12));
        QVERIFY(near(shown(608 + 150, 296 + 60), decoration.pixelColor(150, 60), 12));
        // Inside Frame1 and inside the background picture's rectangle, clear of captions,
        // the frame's own face shows, as it does where no picture lies under the frame.
        const QColor face = shown(300, 200);
        for (QPoint p : {QPoint(30, 40), QPoint(30, 90), QPoint(120, 38)}) {
            QVERIFY2(near(shown(p.x(), p.y()), face, 3),
                     qPrintable(QString("%1,%2 shows %3 over the frame face %4")
                                    .arg(p.x())
                                    .arg(p.y())
                                    .arg(shown(p.x(), p.y()).name(), face.name())));
            QVERIFY(!near(background.pixelColor(p), face, 6)); // or the check proves nothing
        }
    }

    // Screen readers hear each formula picture as its formula; the decorative pictures
    // are painted by the window and are no accessible objects at all.
    void formulaPicturesAreNamedAndDecorationsAreNotObjects() {
        const QStringList formulas = {"公式一：Δt = t_KOH + 201.5 ∛(s^n) / 1.25 α^y H^(A^n)",
                                      "公式二：Δt = t_KOH + 125 ∛(s^n) / 1.05 α^y H^(A^n)",
                                      "公式三：Δt = t_KOH + 201.5 ∛(s^n) / 1.23 α^y H^(A^n)"};
        for (int k = 0; k < 3; ++k)
            QCOMPARE(child(QString("Image%1").arg(k + 1))->accessibleName(), formulas[k]);
        int pictures = 0;
        for (QLabel* label : form->findChildren<QLabel*>()) {
            if (label->pixmap().isNull())
                continue;
            ++pictures;
            QVERIFY2(!label->accessibleName().isEmpty(), qPrintable(label->objectName()));
        }
        QCOMPARE(pictures, 3);
        QVERIFY(!form->findChild<QWidget*>("Image4"));
    }

    void fontsFollowTheDesign() {
        for (const char* name : {"Label1", "Text1", "Text9", "Label11", "Frame1", "Frame3",
                                 "Command1", "Label17(2)", "Text14"}) {
            const QFont f = child(name)->font();
            QVERIFY2(songFaces.contains(QFontInfo(f).family()), qPrintable(QFontInfo(f).family()));
            QCOMPARE(f.pointSizeF(), 12.0);
        }
        QCOMPARE(child("Frame2")->font().pointSizeF(), 14.25);
        QCOMPARE(child("Label10")->font(), form->font());
    }

    // Every caption character must be drawn by a Song face that has it: no blanks
    // or boxes, and no sans or Japanese face standing in for the Chinese.
    void captionsAreDrawnBySongFaces() {
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const QString text = shownText(w);
            if (text.isEmpty() || qobject_cast<QLineEdit*>(w) || w->objectName() == "Label10")
                continue;
            QTextLayout layout(text, w->font());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun& run : layout.glyphRuns()) {
                for (quint32 glyph : run.glyphIndexes())
                    QVERIFY2(glyph != 0, qPrintable(w->objectName() + ": " + text));
                bool han = false;
                for (QChar c : text)
                    han = han || c.script() == QChar::Script_Han;
                if (han && run.rawFont().familyName() != "DejaVu Sans")
                    QVERIFY2(
                        songFaces.contains(run.rawFont().familyName()),
                        qPrintable(w->objectName() + " drawn by " + run.rawFont().familyName()));
            }
        }
    }

    // The Song face compiled in holds every character the program can show: captions,
    // menus, dialogs, tables, messages and hints (the report is a browser's to draw). A
    // text added without its glyphs fails here.
    void everyTextTheProgramShowsHasItsGlyph() {
        QStringList texts;
        for (QWidget* w : form->findChildren<QWidget*>())
            texts << shownText(w) << w->toolTip(); // accessible names are spoken, not drawn
        for (std::u16string_view item : {copyOneItem, copyAllItem, sheetItem, acidItem, reportItem,
                                         coalsItem, copyButtonText, closeButtonText})
            texts << qs(item);
        const NumberFormat point{u'.', u','};
        const auto tableTexts = [&texts](const Table& t) {
            texts << qs(t.title) << qs(t.note);
            for (const std::u16string& c : t.columns)
                texts << qs(c);
            for (const TableEntry& e : t.entries)
                texts << qs(e.label) << qs(e.unit);
            for (const TableRow& r : t.rows)
                for (const std::u16string& c : r.cells)
                    texts << qs(c);
        };
        // Every kind of failure, each entry mistyped, each table and its messages.
        const std::pair<const char*, const char16_t*> cases[] = {
            {"Text1", u"18.4"}, {"Text2", u"0"},     {"Text8", u"0"},   {"Text7", u"-1"},
            {"Text7", u"0"},    {"Text3", u"1e300"}, {"Text9", u"abc"}, {"Text8", u"1e999"}};
        for (const auto& [control, text] : cases) {
            testing_support::MemoryWindow w;
            w.entries[control] = text;
            const Calculation c = runCalculate(w, point);
            for (const std::u16string& m : w.messages)
                texts << qs(m);
            for (const Entry& e : ::entries) {
                CalcFailure f{FailureKind::Conversion, std::nullopt, std::string(e.control), u"x"};
                texts << qs(failureMessage(f, point));
            }
            if (const auto source = sheetSource(c, point)) {
                tableTexts(sheetTable(*source, u"\n"));
                tableTexts(
                    acidTable(*source, AcidConditions{}, {u"1", u"0", u"", u"101.325"}, u"\n"));
                AcidConditions none;
                none.furnaceRate = 0;
                tableTexts(acidTable(*source, none, {u"0", u"0", u"", u"101.325"}, u"\n"));
            }
        }
        for (const auto& entry : {std::array<std::u16string, 4>{u"x", u"0", u"", u"1"},
                                  {u"-1", u"0", u"", u"1"},
                                  {u"60", u"50", u"", u"1"},
                                  {u"1", u"0", u"-1", u"1"},
                                  {u"1", u"0", u"", u"0"}})
            texts << qs(readAcidEntries(entry, SO3Unit::PpmWet, point).message);
        texts << qs(reportFailedMessage(u"/x", u"y")) << qs(reportFileName({}));
        // 多煤种对比 with every kind of row not read, cell converted, refusal and caution.
        CoalComparison coals;
        coals.start({});
        for (const EmbeddedText& table : coalTableFiles)
            coals.paste(fromUtf8(table.text), {}, point);
        // What a note quotes is the table's text, the user's, drawn by whatever face has it.
        static const QRegularExpression quoted("“[^”]*”");
        texts << qs(coals.note()).remove(quoted);
        for (std::u16string_view refused :
             {u"Mt\t1\0"sv, u"\t\n"sv, u"a\tb\nc\td\n"sv, u"Car\t1\nCar\t2\n"sv,
              u"Qnet,ar Btu/lb\t1\n"sv, u"Car ‰\t1\n"sv})
            texts << qs(coals.paste(refused, {}, point));
        coals.edit(CoalComparison::firstEntryRow + 7, 1, u"22.35");
        coals.calculate(point, {});
        for (int r = 0; r < coals.rows(); ++r) {
            texts << qs(coals.rowLabel(r));
            for (int c = 0; c < coals.columns() && r != CoalComparison::nameRow; ++c)
                texts << qs(coals.cell(r, c)).remove(quoted)
                      << qs(coals.toolTip(r, c)).remove(quoted);
        }

        const QRawFont face = QRawFont::fromFont(QFont("Tarnovel Song"));
        QCOMPARE(face.familyName(), QString("Tarnovel Song"));
        QSet<QString> missing;
        for (const QString& text : texts)
            for (const QChar c : text)
                if (!c.isSpace() && !c.isNonCharacter() && c != QChar(0xFFFD) &&
                    !face.supportsCharacter(c))
                    missing << QString(c);
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringList(missing.begin(), missing.end()).join(" ")));
    }

    void focusStartsInText1AndTabWalksTheEntries() {
        QCOMPARE(QApplication::focusWidget(), child("Text1"));
        const QStringList order = {"Text2",    "Text3",    "Text4", "Text5",  "Text6",
                                   "Text7",    "Text8",    "Text9", "Text10", "Text11",
                                   "Command1", "Command3", "Text1"};
        for (const QString& next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Command3"));
    }

    void resultFieldsAreGreyedAndRefuseFocusAndTyping() {
        for (const char* name : {"Text12", "Text13", "Text14"}) {
            auto* field = child<QLineEdit>(name);
            QVERIFY(!field->isEnabled());
            field->setFocus();
            QVERIFY(QApplication::focusWidget() != field);
            QTest::keyClicks(field, "123");
            QCOMPARE(field->text(), QString());
        }
    }

    void onlyTheFlyAshCaptionHasATooltip() {
        for (QWidget* w : form->findChildren<QWidget*>())
            if (w->objectName() != "Label13")
                QVERIFY2(w->toolTip().isEmpty(), qPrintable(w->objectName()));
        QWidget* label = child("Label13");
        QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(label, &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("循环流化床飞灰系数一般0.6-0.8，一般取0.7"));
    }

    void fieldsCarryTheirCaptionsForScreenReaders() {
        QCOMPARE(child("Text1")->accessibleName(), QString("全水分（Mt）"));
        QCOMPARE(child("Text11")->accessibleName(), QString("飞灰系数（Ka）"));
        QCOMPARE(child("Text13")->accessibleName(), QString("公式二"));
        QCOMPARE(child<QLabel>("Label7")->buddy(), child("Text7"));
        QVERIFY(child("Image2")->accessibleName().contains("1.05"));
    }

    void calculateWithTheDefaultsFillsTheResults() {
        calculate();
        QCOMPARE(results(),
                 QStringList({"87.28481783477017", "86.55616282714003", "87.47689663904744"}));
        const QStringList first = results();
        child<QLineEdit>("Text7")->setText("2"); // editing leaves the results standing
        QCOMPARE(results(), first);
    }

    void fullWidthTypingCalculatesLikeAscii() {
        auto* moisture = child<QLineEdit>("Text1");
        moisture->clear();
        QInputMethodEvent typed;
        typed.setCommitString("１８．４");
        QApplication::sendEvent(moisture, &typed);
        QCOMPARE(moisture->text(), QString("１８．４"));
        QTest::mouseClick(child("Command1"), Qt::LeftButton);
        QCOMPARE(results().value(0), QString("87.28481783477017"));
        QCOMPARE(moisture->text(), QString("１８．４"));
    }

    void mistypedEntryIsReportedAndTheWindowGoesOn() {
        calculate();
        child<QLineEdit>("Text7")->setText("0.3x");
        const QStringList typed = entries();
        QString message;
        QStringList buttons;
        expectMessage(&message, &buttons);
        calculate();
        QVERIFY(message.contains("收到基硫（St,ar）"));
        QVERIFY(message.contains("“0.3x”"));
        QCOMPARE(buttons, QStringList({"确定"})); // Chinese whatever the locale
        QVERIFY(form->isVisible());
        QCOMPARE(entries(), typed);
        QCOMPARE(results(), QStringList({"", "", ""}));
        QCOMPARE(form->focusWidget(), child("Text7"));
        QTRY_COMPARE(QApplication::focusWidget(), child("Text7"));
    }

    // The window's message says which quantity could not be formed and from what.
    void arithmeticFailureNamesTheEntryAtFault() {
        child<QLineEdit>("Text8")->setText("0");
        QString message;
        expectMessage(&message);
        calculate();
        QVERIFY2(message.startsWith("计算错误（除以零）：无法算出折算硫分（每 MJ）S1。"),
                 qPrintable(message));
        QVERIFY(message.contains("收到基低位发热量（Qet,ar）不能为零。"));
        QCOMPARE(results(), QStringList({"", "", ""}));
        QCOMPARE(child<QLineEdit>("Text8")->text(), QString("0"));
    }

    // Where '.' groups digits, "23.570" is refused as ambiguous, while the defaults (with
    // '.') still read as the decimals they are and results use the locale's ','.
    void germanStyleLocaleRefusesGroupedDigits() {
        form->setLocale(QLocale(QLocale::German, QLocale::Germany));
        calculate();
        QCOMPARE(results(),
                 QStringList({"87,28481783477017", "86,55616282714003", "87,47689663904744"}));
        child<QLineEdit>("Text8")->setText("23.570");
        QString message;
        expectMessage(&message);
        calculate();
        QVERIFY2(message.contains("“23.570”有歧义"), qPrintable(message));
        QVERIFY(message.contains("请写作“23570”"));
        QVERIFY(message.contains("请写作“23,570”"));
        QCOMPARE(results(), QStringList({"", "", ""}));
        QTRY_COMPARE(QApplication::focusWidget(), child("Text8"));
    }

    // Enter presses the focused button, as on the desktop the users come from; in an
    // entry it does nothing, and Esc does nothing anywhere.
    void enterPressesTheFocusedButtonOnly() {
        QTest::keyClick(child("Text1"), Qt::Key_Return);
        QTest::keyClick(child("Text1"), Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QCOMPARE(results(), QStringList({"", "", ""}));
        QVERIFY(!child<QPushButton>("Command1")->isDefault());
        QVERIFY(!child<QPushButton>("Command3")->isDefault());

        child("Text11")->setFocus();
        QTest::keyClick(child("Text11"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child("Command1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(results(), QStringList({"", "", ""}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(results().value(0), QString("87.28481783477017"));

        int exits = 0;
        connect(form.get(), &Form1::exitRequested, this, [&] { ++exits; });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child("Command3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(exits, 1);
    }

    // A result is read from its start ("87.2848…"), never from its end ("…3477017"): the
    // field draws what a field holding only the characters that fit would draw.
    void resultFieldsShowTheStartOfTheirText() {
        for (int run = 0; run < 2; ++run) {
            calculate();
            for (const char* name : {"Text12", "Text13", "Text14"}) {
                auto* field = child<QLineEdit>(name);
                const QString text = field->text();
                QVERIFY(field->fontMetrics().horizontalAdvance(text) > field->width());
                QLineEdit start(field->parentWidget());
                start.setGeometry(field->geometry());
                start.setFont(field->font());
                start.setPalette(field->palette());
                start.setEnabled(false);
                QString fits = text;
                while (start.fontMetrics().horizontalAdvance(fits) > field->width() - 12)
                    fits.chop(1);
                start.setText(fits);
                start.setCursorPosition(0);
                const QImage shown = field->grab().toImage();
                const QImage expected = start.grab().toImage();
                const int upTo = qRound((start.fontMetrics().horizontalAdvance(fits) + 2) *
                                        shown.devicePixelRatio());
                QCOMPARE(shown.copy(0, 0, upTo, shown.height()),
                         expected.copy(0, 0, upTo, expected.height()));
            }
        }
    }

    // Disabled, but legible: the text drawn at least 4.5:1 against the field, and the
    // field's face still unlike an entry's.
    void resultTextIsLegibleAndTheFieldStillReadsAsReadOnly() {
        calculate();
        const auto luminance = [](QColor c) {
            const auto lin = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
        };
        const auto contrast = [&](QColor a, QColor b) {
            const double la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        auto* result = child<QLineEdit>("Text12");
        const QImage drawn = result->grab().toImage();
        const QColor face = drawn.pixelColor(drawn.width() / 2, 3 * drawn.devicePixelRatio());
        QColor darkest = face;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 3; x < drawn.width() - 3; ++x)
                if (luminance(drawn.pixelColor(x, y)) < luminance(darkest))
                    darkest = drawn.pixelColor(x, y);
        QVERIFY2(contrast(darkest, face) >= 4.5, qPrintable(QString("text %1 on %2: %3:1")
                                                                .arg(darkest.name(), face.name())
                                                                .arg(contrast(darkest, face))));
        const QImage entry = child("Text1")->grab().toImage();
        QVERIFY(entry.pixelColor(entry.width() / 2, 3 * entry.devicePixelRatio()) != face);
        QVERIFY(!result->isEnabled());
    }

    // The results' right-click menu, on the field or anywhere in its row: what the model
    // offers, in its order, enabled as it says; one result, or all three as spreadsheet cells.
    void theResultsMenuIsTheModels() {
        for (bool calculated : {false, true}) {
            if (calculated)
                calculate();
            const auto model = modelOfWindow(calculated);
            const std::vector<MenuItem> items = model->form.resultsMenu(1);
            QStringList shown;
            expect([&shown](QWidget* w) {
                auto* menu = qobject_cast<QMenu*>(w);
                QVERIFY(menu);
                for (QAction* a : menu->actions())
                    shown << (a->isSeparator() ? QString("|")
                                               : a->text() + (a->isEnabled() ? "+" : "-"));
                QTest::keyClick(menu, Qt::Key_Escape);
            });
            rightClickResult(1);
            QTRY_VERIFY(expected.empty());
            QStringList wanted;
            for (const MenuItem& item : items)
                wanted << (item.separatorBefore ? QStringList{"|"} : QStringList{})
                       << qs(item.text) + (item.enabled ? "+" : "-");
            QCOMPARE(shown, wanted);
        }
        const auto model = modelOfWindow();
        expectMenu(qs(copyOneItem));
        rightClickResult(1);
        QTRY_VERIFY(expected.empty());
        QCOMPARE(QGuiApplication::clipboard()->text(), results()[1]);

        // The row's caption and picture lead to the same row's result.
        expectMenu(qs(copyOneItem));
        rightClick(child("Label16"), {5, 5});
        QTRY_VERIFY(expected.empty());
        QCOMPARE(QGuiApplication::clipboard()->text(), results()[2]);
        expectMenu(qs(copyOneItem));
        rightClick(child("Image1"), {150, 10});
        QTRY_VERIFY(expected.empty());
        QCOMPARE(QGuiApplication::clipboard()->text(), results()[0]);

        expectMenu(qs(copyAllItem));
        rightClickResult(0);
        QTRY_VERIFY(expected.empty());
        model->form.choose(MenuCommand::CopyAll, 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), qs(model->view.clipboard));
        // The narrow field shows its whole value when hovered.
        QCOMPARE(child("Text12")->toolTip(), results()[0]);
    }

    void noMenuOutsideTheResults() {
        // Between the rows and on the other frames: no menu (a stray would be reported).
        rightClick(child("Frame3"), {200, 55});
        rightClick(child("Frame2"), {200, 120});
        rightClick(child("Label1"), {5, 5});
        QTest::qWait(100);
    }

    // Each view of a Calculate draws the model's table: 计算过程, 酸露点对比 and 冷端校核, after
    // the defaults, after an arithmetic failure (the step marked) and without sulfur.
    void theViewsDrawTheModelsTables_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::newRow("defaults") << "Text1"
                                  << "18.4";
        QTest::newRow("no ash: formula two fails") << "Text2"
                                                   << "0";
        QTest::newRow("no sulfur: no SO3") << "Text7"
                                           << "0";
        QTest::newRow("ash-rich: formula two low") << "Text2"
                                                   << "28";
    }
    void theViewsDrawTheModelsTables() {
        QFETCH(QString, entry);
        QFETCH(QString, text);
        child<QLineEdit>(entry)->setText(text);
        QString message;
        if (text == "0" && entry == "Text2")
            expectMessage(&message);
        calculate();
        QTRY_VERIFY(expected.empty());
        for (MenuCommand command : {MenuCommand::Sheet, MenuCommand::Acid, MenuCommand::ColdEnd}) {
            const auto model = modelOfWindow();
            model->view.messages.clear();
            const Table t = tableOf(*model, command);
            openView(command, [&t](QWidget* w) { expectDrawn(w, t); });
        }
    }

    // The dialog stays within the screen's free area at any scaling, and the long
    // expressions wrap within their column instead of running off the side.
    void sheetFitsTheScreenAndWrapsLongExpressions() {
        calculate();
        openView(MenuCommand::Sheet, [](QWidget* w) {
            const QRect free = w->screen()->availableGeometry();
            QVERIFY(w->width() <= free.width());
            QVERIFY(w->height() <= free.height());
            auto* table = w->findChild<QTableWidget*>("Sheet");
            QVERIFY(table->wordWrap());
            int rowOfX = -1;
            for (int r = 0; r < table->rowCount(); ++r)
                if (table->item(r, 1)->text() == "x")
                    rowOfX = r;
            QVERIFY(rowOfX >= 0);
            // An entry's row holds one line; the expression of x takes several.
            QVERIFY(table->rowHeight(rowOfX) >= 2 * table->rowHeight(0));
        });
    }

    // The views show what the results on screen came from: greyed until a Calculate has
    // computed, greyed again after a mistyped entry, unchanged by later edits.
    void viewsFollowTheLastCalculateOnly() {
        calculate();
        const Table before = tableOf(*modelOfWindow(), MenuCommand::Sheet);
        child<QLineEdit>("Text7")->setText("2.5");
        openView(MenuCommand::Sheet, [&before](QWidget* w) { expectDrawn(w, before); });

        child<QLineEdit>("Text7")->setText("abc");
        QString message;
        expectMessage(&message);
        calculate();
        QMap<QString, bool> enabled;
        expectMenu(itemOf(MenuCommand::Sheet), &enabled);
        rightClickResult(0);
        QTRY_VERIFY(expected.empty());
        for (MenuCommand command : {MenuCommand::Sheet, MenuCommand::Acid, MenuCommand::ColdEnd})
            QCOMPARE(enabled.value(itemOf(command)), false);
    }

    // A view's entries: what is typed and chosen goes to the model, and the dialog draws
    // what the model makes of it; a mistyped entry is named and gets the cursor; the texts
    // stay while the program runs. 酸露点对比: a measured SO3 in mg/m³; 冷端校核: another
    // surface (bringing its own k and t), then k typed, then the design row chosen, at
    // 酸露点对比's entries as they last read well.
    void viewEntriesReachTheModel() {
        calculate();
        const auto model = modelOfWindow();
        const std::vector<TableInput> acid{u"1", u"0", TableInput(u"10", -1, 1), u"101.325"};
        const Table measured = tableOf(*model, MenuCommand::Acid, {acid});
        openView(MenuCommand::Acid, [&](QWidget* w) {
            w->findChild<QLineEdit*>("Entry2")->setText("10");
            w->findChild<QComboBox*>("Unit2")->setCurrentIndex(1); // recomputes at once
            expectDrawn(w, measured);
        });
        openView(MenuCommand::Acid, [&](QWidget* w) { expectDrawn(w, measured); }); // kept

        QString message, focused;
        openView(MenuCommand::Acid, [&](QWidget* w) {
            expectMessage(&message);
            recalculate(w, 0, "abc");
            focused = w->focusWidget() ? w->focusWidget()->objectName() : QString();
        });
        tableOf(*model, MenuCommand::Acid, {{u"abc", u"0", TableInput(u"10", -1, 1), u"101.325"}});
        QCOMPARE(message, qs(model->view.tableMessages.back()));
        QCOMPARE(focused, QString("Entry0"));

        const std::vector<TableInput> economizer{TableInput({}, 2), u"125", u"20", u"1", u"10",
                                                 TableInput({}, 0)};
        const std::vector<TableInput> typedK{TableInput({}, 2), u"125", u"70",
                                             u"0.05",           u"10",  TableInput({}, 0)};
        const std::vector<TableInput> formulaOne{TableInput({}, 2), u"125", u"70",
                                                 u"0.05",           u"10",  TableInput({}, 1)};
        const std::vector<Table> steps{tableOf(*model, MenuCommand::ColdEnd, {economizer}),
                                       tableOf(*model, MenuCommand::ColdEnd, {typedK}),
                                       tableOf(*model, MenuCommand::ColdEnd, {formulaOne})};
        openView(MenuCommand::ColdEnd, [&](QWidget* w) {
            w->findChild<QComboBox*>("Entry0")->setCurrentIndex(2);
            expectDrawn(w, steps[0]);
            recalculate(w, 3, "0.05");
            expectDrawn(w, steps[1]);
            w->findChild<QComboBox*>("Entry5")->setCurrentIndex(1);
            expectDrawn(w, steps[2]);
        });
        QCOMPARE(entries()[6], QString("0.33")); // the window's entries untouched
    }

    // 保存计算书 with the save dialog, in the documents folder under a name with the time;
    // the report of the last Calculate goes where the user chose, and nothing beside it.
    void reportIsSavedWhereTheUserChooses() {
        calculate();
        QTemporaryDir dir;
        const QString path = dir.filePath("计算书 <1>.html");
        QString offered;
        saveReportAs(path, &offered);
        // The documents folder, or the home folder where there is none.
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(QFileInfo(offered).absolutePath(),
                 QDir(QFileInfo::exists(documents) ? documents : QDir::homePath()).absolutePath());
        QVERIFY2(QRegularExpression("^酸露点计算书-\\d{8}-\\d{4}\\.html$")
                     .match(QFileInfo(offered).fileName())
                     .hasMatch(),
                 qPrintable(offered));
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly),
                 qPrintable(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join("|")));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.startsWith("<!DOCTYPE html>"));
        QVERIFY(html.contains("<td>87.28481783477017</td>"));
        QVERIFY(html.endsWith("</html>\n"));

        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"计算书 <1>.html"});
    }

    // 保存计算书 asks the title block first, filled as last typed, even in a new run, and the
    // save dialog starts where the last report went; 打开计算书 brings a saved report's entries
    // back and calculates them; a file that is no report, or a damaged one, says why and
    // changes nothing.
    void aSavedReportReopensAndTheTitleBlockIsRemembered() {
        calculate();
        QTemporaryDir dir;
        const QString path = dir.filePath("计算书.html");
        const QStringList title{"某电厂 2×660 MW", "JS-2026-017", "设计煤种", "BMCR", "张工"};
        saveReportAs(path, nullptr, nullptr, title);
        const QStringList saved = entries(), results = this->results();

        child<QLineEdit>("Text7")->setText("0.9");
        child<QLineEdit>("Text1")->setText("20");
        calculate();
        QVERIFY(this->results() != results);
        QFile other(dir.filePath("别的.html"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("<html><body>别的网页</body></html>");
        other.close();
        QFile whole(path);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile damaged(dir.filePath("坏的.html"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(bytes.left(bytes.indexOf("<template") + 300));
        damaged.close();
        for (const QString& bad : {dir.filePath("别的.html"), dir.filePath("坏的.html")}) {
            const QStringList before = entries(), shown = this->results();
            QString message;
            openReport(bad, nullptr, &message);
            QVERIFY2(
                message.startsWith("计算书没有打开：\n“" + QDir::toNativeSeparators(bad) + "”\n"),
                qPrintable(message));
            QCOMPARE(entries(), before);
            QCOMPARE(this->results(), shown);
        }
        QString started;
        openReport(path, &started);
        QCOMPARE(entries(), saved);
        QCOMPARE(this->results(), results);

        closeWindow(); // a new run
        openWindow();
        calculate();
        QStringList shown;
        QString offered;
        saveReportAs(dir.filePath("又一份.html"), &offered, nullptr, {}, &shown);
        QCOMPARE(shown.mid(0, title.size()), title);
        QCOMPARE(QFileInfo(offered).absolutePath(), QFileInfo(path).absolutePath());
    }

    // A folder the system refuses and a name it cannot create: a message names the path
    // and the reason, nothing is left behind, and the window is as it was.
    void aReportThatCannotBeWrittenSaysWhyAndLeavesNothing() {
        calculate();
        QTemporaryDir dir;
        for (const QString& path :
             {QString("/sys/计算书.html"), dir.filePath(QString(300, 'x') + ".html")}) {
            QString message;
            saveReportAs(path, nullptr, &message);
            QVERIFY2(
                message.startsWith("计算书没有保存：\n“" + QDir::toNativeSeparators(path) + "”\n"),
                qPrintable(message));
            QVERIFY(!QFileInfo::exists(path));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(results()[0], QString("87.28481783477017"));
    }

    // 全水分 150 and a heat value in MJ/kg: each entry is tinted and says on hover what is
    // implausible; the results are what the Calculate gives without any check, and their
    // hover texts begin with "注意：". Plausible entries look as before.
    void implausibleEntriesAreMarkedAndTheResultsUnchanged() {
        auto* moisture = child<QLineEdit>("Text1");
        const QPalette plain = moisture->palette();
        moisture->setText("150");
        child<QLineEdit>("Text8")->setText("22.35");
        calculate();
        testing_support::MemoryWindow typed;
        typed.entries["Text1"] = u"150";
        typed.entries["Text8"] = u"22.35";
        const Calculation c = runCalculate(typed, {u'.', u','});
        QCOMPARE(results()[0], qs(typed.results.at("Text12")));
        const std::vector<Caution> cautions = plausibilityChecks(c.inputs, u'.');
        for (const auto& [name, bit] : {std::pair{"Text1", entry::Mt}, {"Text8", entry::Qnet}}) {
            auto* field = child<QLineEdit>(name);
            QCOMPARE(field->palette().color(QPalette::Base), QColor::fromRgb(cautionColour));
            QCOMPARE(field->toolTip(), qs(cautionText(cautions, bit)));
        }
        for (const char* name : {"Text12", "Text13", "Text14"}) {
            const QString tip = child(name)->toolTip();
            QVERIFY2(tip.startsWith("注意：") &&
                         tip.endsWith("\n" + child<QLineEdit>(name)->text()),
                     qPrintable(tip));
        }
        moisture->setText("18.4");
        child<QLineEdit>("Text8")->setText("23570.0");
        calculate();
        QCOMPARE(moisture->palette(), plain);
        QCOMPARE(moisture->toolTip(), QString());
        QCOMPARE(child("Text12")->toolTip(), results()[0]);
    }

    void entriesTakeTextOfAnyLength() {
        const QString paste(100000, QChar('7'));
        child<QLineEdit>("Text8")->setText(paste);
        QCOMPARE(child<QLineEdit>("Text8")->text(), paste);
    }

    void exitButtonRequestsTheEndAtOnce() {
        int requests = 0;
        connect(form.get(), &Form1::exitRequested, this, [&] { ++requests; });
        QTest::mouseClick(child("Command3"), Qt::LeftButton);
        QCOMPARE(requests, 1);
    }

    void closingTheWindowEndsTheEventLoop() {
        QTimer::singleShot(0, form.get(), &QWidget::close);
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
