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
        for (Formula f : formulas) {
            const QPixmap p = child<QLabel>(qs(resultControl(f).picture))->pixmap();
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
    // beside the buttons; the frames are opaque, so no picture shows inside the fuel frame.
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
        // Inside the fuel frame and inside the background picture's rectangle, clear of captions,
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
        for (Formula f : formulas) {
            const ControlRow& picture = *findControl(resultControl(f).picture);
            QVERIFY(
                qs(picture.accessibleName).contains(qs(captionOf(resultControl(f).field)->text)));
            QCOMPARE(child(qs(picture.name))->accessibleName(), qs(picture.accessibleName));
        }
        int pictures = 0;
        for (QLabel* label : form->findChildren<QLabel*>()) {
            if (label->pixmap().isNull())
                continue;
            ++pictures;
            QVERIFY2(!label->accessibleName().isEmpty(), qPrintable(label->objectName()));
        }
        QCOMPARE(pictures, static_cast<int>(formulas.size()));
        for (const ControlRow& row : controlTable)
            if (isDecoration(row))
                QVERIFY(!form->findChild<QWidget*>(qs(row.name)));
    }

    // Each control in the face and size its row names; the window's default font where
    // the row says so.
    void fontsFollowTheDesign() {
        for (const ControlRow& row : controlTable) {
            if (isDecoration(row))
                continue;
            const QFont f = child(qs(row.name))->font();
            if (row.font == FontKind::Default) {
                QCOMPARE(f, form->font());
                continue;
            }
            QVERIFY2(songFaces.contains(QFontInfo(f).family()), qPrintable(QFontInfo(f).family()));
            QCOMPARE(f.pointSizeF(), row.font == FontKind::Song1425 ? 14.25 : 12.0);
        }
    }

    // Every caption character must be drawn by a Song face that has it: no blanks
    // or boxes, and no sans or Japanese face standing in for the Chinese.
    void captionsAreDrawnBySongFaces() {
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const QString text = shownText(w);
            const ControlRow* row = findControl(w->objectName().toStdString());
            if (text.isEmpty() || qobject_cast<QLineEdit*>(w) ||
                (row && row->font == FontKind::Default))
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
        {
            testing_support::MemoryView view;
            for (const MenuItem& item : Form(view, u"\n").resultsMenu(Formula::One))
                texts << qs(item.text);
        }
        texts << qs(copyButtonText) << qs(closeButtonText);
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
        const std::pair<Input, const char16_t*> cases[] = {
            {Input::Mt, u"18.4"},   {Input::Aar, u"0"},     {Input::Qnet, u"0"},
            {Input::Sar, u"-1"},    {Input::Sar, u"0"},     {Input::Car, u"1e300"},
            {Input::alpha, u"abc"}, {Input::Qnet, u"1e999"}};
        for (const auto& [input, text] : cases) {
            testing_support::MemoryWindow w;
            w.entry(input) = text;
            const Calculation c = runCalculate(w, point);
            for (const std::u16string& m : w.messages)
                texts << qs(m);
            for (const Entry& e : ::entries) {
                CalcFailure f{FailureKind::Conversion, std::nullopt, e.input, u"x"};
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

    // The focus starts where the model says and Tab walks its order round; Shift+Tab back.
    void focusStartsAtTheFirstEntryAndTabWalksTheModelsOrder() {
        constexpr auto order = tabOrder();
        QCOMPARE(QApplication::focusWidget(), child(qs(initialFocus)));
        for (std::size_t k = 1; k <= order.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), qs(order[k % order.size()]));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), qs(order.back()));
    }

    void resultFieldsAreGreyedAndRefuseFocusAndTyping() {
        for (Formula f : formulas) {
            QLineEdit* field = resultField(f);
            QVERIFY(!field->isEnabled());
            field->setFocus();
            QVERIFY(QApplication::focusWidget() != field);
            QTest::keyClicks(field, "123");
            QCOMPARE(field->text(), QString());
        }
    }

    // The hover texts of the table, where it gives one (the fly-ash caption), and none
    // elsewhere; hovering shows it.
    void onlyTheTablesHoverTextsShow() {
        QWidget* hinted = nullptr;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const ControlRow* row = findControl(w->objectName().toStdString());
            QCOMPARE(w->toolTip(), row ? qs(row->tooltip) : QString());
            if (row && !row->tooltip.empty())
                hinted = w;
        }
        QVERIFY(hinted);
        QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), hinted->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(hinted, &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), hinted->toolTip());
    }

    // Each entry and result is its caption's buddy and is named by it for screen readers.
    void fieldsCarryTheirCaptionsForScreenReaders() {
        std::vector<QLineEdit*> fields;
        for (const Entry& e : ::entries)
            fields.push_back(entryField(e.input));
        for (Formula f : formulas)
            fields.push_back(resultField(f));
        for (QLineEdit* field : fields) {
            const ControlRow* caption = captionOf(field->objectName().toStdString());
            QVERIFY2(caption, qPrintable(field->objectName()));
            QCOMPARE(child<QLabel>(qs(caption->name))->buddy(), field);
            QCOMPARE(field->accessibleName(), qs(caption->text));
        }
    }

    void calculateWithTheDefaultsFillsTheResults() {
        const QStringList wanted = modelResults();
        QVERIFY(!wanted.contains(QString()));
        calculate();
        QCOMPARE(results(), wanted);
        entryField(Input::Sar)->setText("2"); // editing leaves the results standing
        QCOMPARE(results(), wanted);
    }

    // Typed through an input method in full-width digits, an entry reads as its ASCII
    // twin and keeps what was typed.
    void fullWidthTypingCalculatesLikeAscii() {
        const QStringList wanted = modelResults(); // 全水分 "18.4"
        QLineEdit* moisture = entryField(Input::Mt);
        moisture->clear();
        QInputMethodEvent typed;
        typed.setCommitString("１８．４");
        QApplication::sendEvent(moisture, &typed);
        QCOMPARE(moisture->text(), QString("１８．４"));
        QTest::mouseClick(button(Button::Calculate), Qt::LeftButton);
        QCOMPARE(results(), wanted);
        QCOMPARE(moisture->text(), QString("１８．４"));
    }

    // A mistyped entry and an arithmetic failure: the model's message, in a box with a
    // Chinese button; the entries stay as typed, the results empty, the cursor where the
    // model puts it.
    void aFailureShowsTheModelsMessageAndTheWindowGoesOn() {
        for (const auto& [input, text] : {std::pair{Input::Sar, "0.3x"}, {Input::Qnet, "0"}}) {
            calculate();
            entryField(input)->setText(text);
            const QStringList typed = entries();
            const auto model = modelOfWindow();
            QCOMPARE(model->view.messages.size(), std::size_t(1));
            const QString wanted = qs(model->view.messages.front());
            QVERIFY(wanted.contains(qs(caption(entryOf(input)))));
            QString message;
            QStringList buttons;
            expectMessage(&message, &buttons);
            calculate();
            QCOMPARE(message, wanted);
            QCOMPARE(buttons, QStringList({"确定"})); // Chinese whatever the locale
            QVERIFY(form->isVisible());
            QCOMPARE(entries(), typed);
            QCOMPARE(results(), QStringList({"", "", ""}));
            if (model->view.focused) { // a mistyped entry gets the cursor
                QCOMPARE(*model->view.focused, input);
                QCOMPARE(form->focusWidget(), entryField(input));
                QTRY_COMPARE(QApplication::focusWidget(), entryField(input));
            }
            entryField(input)->setText(qs(testing_support::defaultText(input)));
        }
    }

    // The window reads and writes numbers in its locale's format: where '.' groups digits
    // the results use ',' and "23.570" is refused as the model refuses it.
    void germanStyleLocaleReadsAsTheModelDoes() {
        form->setLocale(QLocale(QLocale::German, QLocale::Germany));
        const NumberFormat german{u',', u'.'};
        calculate();
        QCOMPARE(results(), modelResults(german));
        QVERIFY(results()[0].contains(','));
        entryField(Input::Qnet)->setText("23.570");
        const QString wanted = modelMessage(german);
        QVERIFY(!wanted.isEmpty());
        QString message;
        expectMessage(&message);
        calculate();
        QCOMPARE(message, wanted);
        QCOMPARE(results(), QStringList({"", "", ""}));
        QTRY_COMPARE(QApplication::focusWidget(), entryField(Input::Qnet));
    }

    // Enter presses the focused button, as on the desktop the users come from; in an
    // entry it does nothing, and Esc does nothing anywhere.
    void enterPressesTheFocusedButtonOnly() {
        QTest::keyClick(entryField(Input::Mt), Qt::Key_Return);
        QTest::keyClick(entryField(Input::Mt), Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QCOMPARE(results(), QStringList({"", "", ""}));
        QVERIFY(!button(Button::Calculate)->isDefault());
        QVERIFY(!button(Button::Exit)->isDefault());

        button(Button::Calculate)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(results(), QStringList({"", "", ""}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(results(), modelResults());

        int exits = 0;
        connect(form.get(), &Form1::exitRequested, this, [&] { ++exits; });
        button(Button::Exit)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(exits, 1);
    }

    // A result is read from its start ("87.2848…"), never from its end ("…3477017"): the
    // field draws what a field holding only the characters that fit would draw.
    void resultFieldsShowTheStartOfTheirText() {
        for (int run = 0; run < 2; ++run) {
            calculate();
            for (Formula f : formulas) {
                QLineEdit* field = resultField(f);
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
        QLineEdit* result = resultField(Formula::One);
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
        const QImage entry = entryField(Input::Mt)->grab().toImage();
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
            const std::vector<MenuItem> items = model->form.resultsMenu(Formula::Two);
            QStringList shown;
            expect([&shown](QWidget* w) {
                auto* menu = qobject_cast<QMenu*>(w);
                QVERIFY(menu);
                for (QAction* a : menu->actions())
                    shown << (a->isSeparator() ? QString("|")
                                               : a->text() + (a->isEnabled() ? "+" : "-"));
                QTest::keyClick(menu, Qt::Key_Escape);
            });
            rightClickResult(Formula::Two);
            QTRY_VERIFY(expected.empty());
            QStringList wanted;
            for (const MenuItem& item : items)
                wanted << (item.separatorBefore ? QStringList{"|"} : QStringList{})
                       << qs(item.text) + (item.enabled ? "+" : "-");
            QCOMPARE(shown, wanted);
        }
        const auto model = modelOfWindow();
        const QString copyOne = itemOf(MenuCommand::CopyResult);
        expectMenu(copyOne);
        rightClickResult(Formula::Two);
        QTRY_VERIFY(expected.empty());
        model->form.choose(MenuCommand::CopyResult, Formula::Two);
        QCOMPARE(QGuiApplication::clipboard()->text(), qs(model->view.clipboard));

        // The row's caption and picture lead to the same row's result.
        expectMenu(copyOne);
        rightClick(child(qs(resultControl(Formula::Three).name)), {5, 5});
        QTRY_VERIFY(expected.empty());
        QCOMPARE(QGuiApplication::clipboard()->text(), resultField(Formula::Three)->text());
        expectMenu(copyOne);
        rightClick(child(qs(resultControl(Formula::One).picture)), {150, 10});
        QTRY_VERIFY(expected.empty());
        QCOMPARE(QGuiApplication::clipboard()->text(), resultField(Formula::One)->text());

        expectMenu(itemOf(MenuCommand::CopyAll));
        rightClickResult();
        QTRY_VERIFY(expected.empty());
        model->form.choose(MenuCommand::CopyAll, Formula::One);
        QCOMPARE(QGuiApplication::clipboard()->text(), qs(model->view.clipboard));
        // The narrow field shows its whole value when hovered, as the model says.
        for (Formula f : formulas)
            QCOMPARE(resultField(f)->toolTip(), qs(model->view.toolTip(f)));
    }

    void noMenuOutsideTheResults() {
        // Between the rows and on the other frames: no menu (a stray would be reported).
        rightClick(child(qs(resultsFrame)), {200, 55});
        rightClick(child(qs(boilerFrame)), {200, 120});
        rightClick(child(qs(captionOf(entryControl(Input::Mt).name)->name)), {5, 5});
        QTest::qWait(100);
    }

    // Each view of a Calculate draws the model's table: 计算过程, 酸露点对比 and 冷端校核, after
    // the defaults, after an arithmetic failure (the step marked) and without sulfur.
    void theViewsDrawTheModelsTables_data() {
        QTest::addColumn<Input>("entry");
        QTest::addColumn<QString>("text");
        QTest::newRow("defaults") << Input::Mt << "18.4";
        QTest::newRow("no ash: formula two fails") << Input::Aar << "0";
        QTest::newRow("no sulfur: no SO3") << Input::Sar << "0";
        QTest::newRow("ash-rich: formula two low") << Input::Aar << "28";
    }
    void theViewsDrawTheModelsTables() {
        QFETCH(Input, entry);
        QFETCH(QString, text);
        entryField(entry)->setText(text);
        QString message;
        if (!modelMessage().isEmpty())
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
        entryField(Input::Sar)->setText("2.5");
        openView(MenuCommand::Sheet, [&before](QWidget* w) { expectDrawn(w, before); });

        entryField(Input::Sar)->setText("abc");
        QString message;
        expectMessage(&message);
        calculate();
        QMap<QString, bool> enabled;
        expectMenu(itemOf(MenuCommand::Sheet), &enabled);
        rightClickResult();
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
        QCOMPARE(entryField(Input::Sar)->text(), // the window's entries untouched
                 qs(testing_support::defaultText(Input::Sar)));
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
        QVERIFY(html.contains("<td>" + results()[0] + "</td>"));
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

        entryField(Input::Sar)->setText("0.9");
        entryField(Input::Mt)->setText("20");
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
        const QStringList shown = results();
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
        QCOMPARE(results(), shown);
    }

    // 全水分 150 and a heat value in MJ/kg: each entry is tinted and says on hover what is
    // implausible; the results are what the Calculate gives without any check, and their
    // hover texts begin with "注意：". Plausible entries look as before.
    void implausibleEntriesAreMarkedAndTheResultsUnchanged() {
        QLineEdit* moisture = entryField(Input::Mt);
        const QPalette plain = moisture->palette();
        moisture->setText("150");
        entryField(Input::Qnet)->setText("22.35");
        calculate();
        testing_support::MemoryWindow typed;
        typed.entry(Input::Mt) = u"150";
        typed.entry(Input::Qnet) = u"22.35";
        const Calculation c = runCalculate(typed, {u'.', u','});
        QCOMPARE(results()[0], qs(typed.result(Formula::One)));
        const std::vector<Caution> cautions = plausibilityChecks(c.inputs, u'.');
        const auto model = modelOfWindow();
        for (const auto& [input, bit] :
             {std::pair{Input::Mt, entry::Mt}, {Input::Qnet, entry::Qnet}}) {
            QLineEdit* field = entryField(input);
            QCOMPARE(field->palette().color(QPalette::Base), QColor::fromRgb(cautionColour));
            QCOMPARE(field->toolTip(), qs(cautionText(cautions, bit)));
            QCOMPARE(field->toolTip(), qs(model->view.cautions.at(input)));
        }
        QCOMPARE(model->view.cautions.size(), std::size_t(2));
        for (Formula f : formulas) {
            const QString tip = resultField(f)->toolTip();
            QCOMPARE(tip, qs(model->view.toolTip(f)));
            QVERIFY2(tip.startsWith("注意：") && tip.endsWith("\n" + resultField(f)->text()),
                     qPrintable(tip));
        }
        moisture->setText(qs(testing_support::defaultText(Input::Mt)));
        entryField(Input::Qnet)->setText(qs(testing_support::defaultText(Input::Qnet)));
        calculate();
        QCOMPARE(moisture->palette(), plain);
        QCOMPARE(moisture->toolTip(), QString());
        QCOMPARE(resultField(Formula::One)->toolTip(), results()[0]);
    }

    void entriesTakeTextOfAnyLength() {
        const QString paste(100000, QChar('7'));
        entryField(Input::Qnet)->setText(paste);
        QCOMPARE(entryField(Input::Qnet)->text(), paste);
    }

    void exitButtonRequestsTheEndAtOnce() {
        int requests = 0;
        connect(form.get(), &Form1::exitRequested, this, [&] { ++requests; });
        QTest::mouseClick(button(Button::Exit), Qt::LeftButton);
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
