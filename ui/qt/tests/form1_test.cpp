#include "testing/memory_window.h"
#include "ui/qt/form1.h"
#include "ui/qt/pictures.h"
#include "ui/qt/text.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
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

namespace {

// The caption, default text or label text a control shows; empty for a picture.
QString shownText(QWidget* w) {
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return box->title();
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

class Form1Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Form1> form;
    // Every modal dialog, message box and popup menu goes through this guard: a test
    // says what to do with the next ones it expects; any other is closed and reported,
    // so a stray window can neither hang the run nor pass unseen.
    QTimer guard;
    std::deque<std::function<void(QWidget*)>> expected;
    QList<QPointer<QWidget>> handled;
    QStringList strays;

    template <class T = QWidget> T* child(const QString& name) {
        T* w = form->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QStringList results() {
        return {child<QLineEdit>("Text12")->text(), child<QLineEdit>("Text13")->text(),
                child<QLineEdit>("Text14")->text()};
    }
    QStringList entries() {
        QStringList texts;
        for (int i = 1; i <= 11; ++i)
            texts << child<QLineEdit>(QString("Text%1").arg(i))->text();
        return texts;
    }
    void expect(std::function<void(QWidget*)> handler) { expected.push_back(std::move(handler)); }
    // The next window is a message box: its text and button texts are kept, and it is closed.
    void expectMessage(QString* text, QStringList* buttons = nullptr) {
        expect([text, buttons](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY2(box, "a message box was expected");
            *text = box->text();
            if (buttons)
                for (QAbstractButton* b : box->buttons())
                    *buttons << b->text();
            box->done(QMessageBox::Ok);
        });
    }
    // The next window is the results' menu: the enabled state of each item is kept, and
    // `item` is chosen if it is enabled (otherwise the menu is closed).
    void expectMenu(const QString& item, QMap<QString, bool>* enabled = nullptr) {
        expect([item, enabled](QWidget* w) {
            auto* menu = qobject_cast<QMenu*>(w);
            QVERIFY2(menu, "a menu was expected");
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                if (enabled)
                    enabled->insert(a->text(), a->isEnabled());
                if (a->text() == item && a->isEnabled())
                    chosen = a;
            }
            if (chosen)
                menu->setActiveAction(chosen);
            QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
        });
    }
    // A right-click as the window system delivers it, at `at` in `w`.
    void rightClick(QWidget* w, QPoint at) {
        const QPoint inWindow = w->mapTo(form.get(), at);
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, inWindow);
        QCoreApplication::processEvents();
    }
    void rightClickResult(int row) {
        QWidget* field = child(QString("Text%1").arg(12 + row));
        rightClick(field, field->rect().center());
    }
    void calculate() { QTest::mouseClick(child("Command1"), Qt::LeftButton); }
    // The 计算过程 dialog's table, read through the results' menu, as rows of cells.
    QList<QStringList> readSheet(bool* bold = nullptr, int boldRow = -1) {
        QList<QStringList> rows;
        expectMenu("计算过程…");
        expect([&](QWidget* w) {
            QCOMPARE(w->objectName(), QString("SheetDialog"));
            QCOMPARE(w->windowTitle(), QString("计算过程"));
            auto* table = w->findChild<QTableWidget*>("Sheet");
            for (int c = 0; c < table->columnCount(); ++c)
                QCOMPARE(table->horizontalHeaderItem(c)->text(),
                         QStringList({"名称", "符号", "数值", "单位", "算式"})[c]);
            for (int r = 0; r < table->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columnCount(); ++c)
                    cells << table->item(r, c)->text();
                rows << cells;
            }
            if (bold)
                *bold = table->item(boldRow, 2)->font().bold();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        rightClickResult(0);
        if (!QTest::qWaitFor([this] { return expected.empty(); }))
            qWarning("the 计算过程 dialog never appeared");
        return rows;
    }
    // 酸露点对比, opened through the results' menu; `act` works in the dialog before its
    // table is read as rows of cells; then Esc closes it.
    QList<QStringList> readAcid(const std::function<void(QWidget*)>& act = {}) {
        QList<QStringList> rows;
        expectMenu("酸露点对比…");
        expect([&rows, act](QWidget* w) {
            QCOMPARE(w->objectName(), QString("AcidDialog"));
            QCOMPARE(w->windowTitle(), QString("酸露点对比"));
            if (act)
                act(w);
            auto* table = w->findChild<QTableWidget*>("Acid");
            for (int c = 0; c < table->columnCount(); ++c)
                QCOMPARE(table->horizontalHeaderItem(c)->text(),
                         QStringList({"方法", "露点（℃）", "依据", "来源"})[c]);
            for (int r = 0; r < table->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columnCount(); ++c)
                    cells << table->item(r, c)->text();
                rows << cells;
            }
            QTest::keyClick(w, Qt::Key_Escape);
        });
        rightClickResult(0);
        if (!QTest::qWaitFor([this] { return expected.empty(); }))
            qWarning("the 酸露点对比 dialog never appeared");
        return rows;
    }
    static QString dewPoint(const QList<QStringList>& rows, const QString& method) {
        for (const QStringList& r : rows)
            if (r[0] == method)
                return r[1];
        return "(no row " + method + ")";
    }
    // Types `text` into the dialog's entry `k` and presses its "计算".
    static void recalculate(QWidget* dialog, int k, const QString& text) {
        dialog->findChild<QLineEdit*>(QString("Entry%1").arg(k))->setText(text);
        QTest::mouseClick(dialog->findChild<QPushButton*>("Recalculate"), Qt::LeftButton);
    }
    // 保存计算书 through the results' menu and the save dialog, as a user saves to `path`;
    // what the dialog offered first, and the message that follows, if asked for.
    void saveReportAs(const QString& path, QString* offered = nullptr, QString* message = nullptr) {
        expectMenu("保存计算书…");
        expect([path, offered](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY2(dialog, "the save dialog was expected");
            if (offered)
                *offered = dialog->selectedFiles().value(0);
            dialog->setDirectory(QFileInfo(path).absolutePath());
            // Typed into the name field, as a user types it.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(path).fileName());
            // Past the dialog's own checks of a name, as a name the system refuses gets there.
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        });
        if (message)
            expectMessage(message);
        rightClickResult(0);
        QTRY_VERIFY(expected.empty());
    }
    // 多煤种对比, opened through the results' menu; `act` works in it, then it is closed.
    void openCoals(const std::function<void(QWidget*)>& act) {
        expectMenu("多煤种对比…");
        expect([act](QWidget* w) {
            QCOMPARE(w->objectName(), QString("CoalsDialog"));
            QCOMPARE(w->windowTitle(), QString("多煤种对比"));
            act(w);
            QTest::mouseClick(w->findChild<QPushButton*>("Close"), Qt::LeftButton);
        });
        rightClickResult(0);
        QTRY_VERIFY(expected.empty());
    }
    static QString cell(const QList<QStringList>& rows, const QString& symbol, int column = 2) {
        for (const QStringList& r : rows)
            if (r[1] == symbol)
                return r[column];
        return "(no row " + symbol + ")";
    }

private slots:
    void initTestCase() {
        guard.setInterval(20);
        connect(&guard, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activePopupWidget();
            if (!w)
                w = QApplication::activeModalWidget();
            if (!w || handled.contains(w))
                return;
            handled << w;
            if (expected.empty()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                strays << (box ? box->text() : w->metaObject()->className());
                w->close();
                return;
            }
            // Acted on from the event loop, not inside this timer's slot: what the action
            // opens next (a dialog from a menu item) must find the guard running.
            auto handler = std::move(expected.front());
            expected.pop_front();
            QTimer::singleShot(0, w, [handler, w] { handler(w); });
        });
        guard.start();
    }

    void init() {
        form = std::make_unique<Form1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanup() {
        form.reset();
        const bool allAppeared = expected.empty();
        const QStringList seen = std::exchange(strays, {});
        expected.clear();
        QVERIFY2(allAppeared, "an expected dialog or menu never appeared");
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(" | ")));
    }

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
            texts << qs(readAcidEntries(entry, point).message);
        texts << qs(reportFailedMessage(u"/x", u"y")) << qs(reportFileName({}));
        CoalComparison coals;
        coals.start({});
        coals.paste(u"Mad\t1\n\nMt\t2\n", {});
        coals.calculate(point, {});
        for (int r = 0; r < coals.rows(); ++r) {
            texts << qs(coals.rowLabel(r));
            for (int c = 0; c < coals.columns(); ++c)
                texts << qs(coals.cell(r, c));
        }
        texts << qs(coals.note());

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

    // The results' right-click menu, on the field or anywhere in its row: one result at
    // full precision, or all three as spreadsheet cells.
    void rightClickOnAResultRowCopies() {
        calculate();
        QMap<QString, bool> enabled;
        expectMenu("复制此结果", &enabled);
        rightClickResult(1);
        QTRY_VERIFY(expected.empty());
        QCOMPARE(enabled, (QMap<QString, bool>{{"复制此结果", true},
                                               {"复制全部结果", true},
                                               {"计算过程…", true},
                                               {"酸露点对比…", true},
                                               {"保存计算书…", true},
                                               {"多煤种对比…", true}}));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("86.55616282714003"));

        // The row's caption and picture lead to the same row's result.
        expectMenu("复制此结果");
        rightClick(child("Label16"), {5, 5});
        QTRY_VERIFY(expected.empty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("87.47689663904744"));
        expectMenu("复制此结果");
        rightClick(child("Image1"), {150, 10});
        QTRY_VERIFY(expected.empty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("87.28481783477017"));

        expectMenu("复制全部结果");
        rightClickResult(0);
        QTRY_VERIFY(expected.empty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("公式一\t87.28481783477017\t℃\n"
                                                               "公式二\t86.55616282714003\t℃\n"
                                                               "公式三\t87.47689663904744\t℃\n"));
        // The narrow field shows its whole value when hovered.
        QCOMPARE(child("Text12")->toolTip(), QString("87.28481783477017"));
    }

    void nothingToCopyBeforeACalculateAndNoMenuOutsideTheResults() {
        QMap<QString, bool> enabled;
        expectMenu("复制此结果", &enabled);
        rightClickResult(2);
        QTRY_VERIFY(expected.empty());
        QCOMPARE(enabled, (QMap<QString, bool>{{"复制此结果", false},
                                               {"复制全部结果", false},
                                               {"计算过程…", false},
                                               {"酸露点对比…", false},
                                               {"保存计算书…", false},
                                               {"多煤种对比…", true}}));
        // Between the rows and on the other frames: no menu (a stray would be reported).
        rightClick(child("Frame3"), {200, 55});
        rightClick(child("Frame2"), {200, 120});
        rightClick(child("Label1"), {5, 5});
        QTest::qWait(100);
    }

    // 计算过程 after the defaults: every quantity as the core formed it, and the checks.
    void sheetShowsTheLastCalculationAndCopiesIt() {
        calculate();
        const QList<QStringList> rows = readSheet();
        QCOMPARE(rows.size(), 11 + 3 + 17);
        QCOMPARE(cell(rows, "ts"), QString("41.449460785595555"));
        QCOMPARE(cell(rows, "V0"), QString("6.031965237500001"));
        QCOMPARE(cell(rows, "x"), QString("8.282494724486527"));
        QCOMPARE(cell(rows, "t1"), QString("87.28481783477017"));
        QCOMPARE(cell(rows, "ΣMt…St,ar"), QString("100.05"));
        QCOMPARE(cell(rows, "QM"), QString("22778"));
        QCOMPARE(cell(rows, "Qet,ar - QM"), QString("792（3.4 %）"));
        QCOMPARE(cell(rows, "St,ar", 0), QString("收到基硫"));
        QCOMPARE(rows.first(), QStringList({"除尘器出口空气过量系数", "α", "1.4", "", "输入值"}));

        // 复制: a header line, then one tab-separated line per row.
        expectMenu("计算过程…");
        expect([](QWidget* w) {
            QTest::mouseClick(w->findChild<QPushButton*>("Copy"), Qt::LeftButton);
            QTest::mouseClick(w->findChild<QPushButton*>("Close"), Qt::LeftButton);
        });
        rightClickResult(0);
        QTRY_VERIFY(expected.empty());
        const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.size(), 1 + 31 + 1); // and the last line ends too
        QCOMPARE(lines[0], QString("名称\t符号\t数值\t单位\t算式"));
        QVERIFY(lines.contains("水蒸气露点\tts\t41.449460785595555\t℃\t"
                               "((x × 8.4064 - 1.2102) - (x × 0.4794) × x) + "
                               "((x × 0.01042) × x) × x"));
        QCOMPARE(lines.last(), QString());
    }

    // The dialog stays within the screen's free area at any scaling, and the long
    // expressions wrap within their column instead of running off the side.
    void sheetFitsTheScreenAndWrapsLongExpressions() {
        calculate();
        expectMenu("计算过程…");
        expect([](QWidget* w) {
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
            QTest::keyClick(w, Qt::Key_Escape);
        });
        rightClickResult(0);
        QTRY_VERIFY(expected.empty());
    }

    // After Aar = 0 the quantities before formula two's increment stand, that row says
    // 除以零, and nothing after it was formed.
    void sheetAfterAnArithmeticFailureMarksTheStep() {
        child<QLineEdit>("Text2")->setText("0");
        QString message;
        expectMessage(&message);
        calculate();
        QCOMPARE(results(), QStringList({"", "", ""}));
        bool marked = false;
        const QList<QStringList> rows = readSheet(&marked, 11 + 3 + 13);
        QCOMPARE(cell(rows, "Aar"), QString("0"));
        QCOMPARE(cell(rows, "A2"), QString("0"));
        QCOMPARE(cell(rows, "Δt1"), QString("48.56534776108871")); // 1.25^0 = 1
        QCOMPARE(cell(rows, "Δt2"), QString("除以零"));
        QVERIFY(marked);
        for (const char* later : {"t1", "t2", "t3"})
            QCOMPARE(cell(rows, later), QString("—"));
    }

    // The sheet shows what the results on screen came from: greyed until a Calculate has
    // computed, greyed again after a mistyped entry, unchanged by later edits.
    void sheetFollowsTheLastCalculateOnly() {
        calculate();
        child<QLineEdit>("Text7")->setText("2.5");
        QCOMPARE(cell(readSheet(), "St,ar"), QString("0.33"));

        child<QLineEdit>("Text7")->setText("abc");
        QString message;
        expectMessage(&message);
        calculate();
        QMap<QString, bool> enabled;
        expectMenu("计算过程…", &enabled);
        rightClickResult(0);
        QTRY_VERIFY(expected.empty());
        QCOMPARE(enabled.value("计算过程…"), false);
    }

    // 酸露点对比 of the defaults at 1 % furnace conversion, 0 % SCR: the window's results as
    // on screen beside the correlations; "复制" copies the table as cells.
    void acidComparisonOfTheDefaults() {
        calculate();
        QString copied;
        const QList<QStringList> rows = readAcid([&copied](QWidget* w) {
            QCOMPARE(w->findChild<QLineEdit*>("Entry0")->text(), QString("1"));
            QCOMPARE(w->findChild<QLineEdit*>("Entry1")->text(), QString("0"));
            QCOMPARE(w->findChild<QLineEdit*>("Entry2")->text(), QString(""));
            QCOMPARE(w->findChild<QLineEdit*>("Entry3")->text(), QString("101.325"));
            QVERIFY(w->findChild<QLabel*>("Note")->text().contains("SO3 2.54588"));
            QTest::mouseClick(w->findChild<QPushButton*>("Copy"), Qt::LeftButton);
            copied = QGuiApplication::clipboard()->text();
        });
        QCOMPARE(rows.size(), 11);
        QCOMPARE(dewPoint(rows, "公式一（主窗口）"), QString("87.28481783477017"));
        QCOMPARE(dewPoint(rows, "公式二（主窗口）"), QString("86.55616282714003"));
        QCOMPARE(dewPoint(rows, "公式三（主窗口）"), QString("87.47689663904744"));
        QCOMPARE(dewPoint(rows, "Verhoff–Banchero").left(6), QString("122.13"));
        QCOMPARE(dewPoint(rows, "ZareNezhad").left(6), QString("120.73"));
        QCOMPARE(dewPoint(rows, "Okkes").left(6), QString("120.05"));
        QCOMPARE(dewPoint(rows, "水蒸气露点（IAPWS-IF97）").left(5), QString("42.42"));
        const QStringList lines = copied.split('\n');
        QCOMPARE(lines.size(), 1 + 11 + 1);
        QCOMPARE(lines[0], QString("方法\t露点（℃）\t依据\t来源"));
        QVERIFY(lines[1].startsWith("公式一（主窗口）\t87.28481783477017\t"));
    }

    // A measured SO3 replaces the estimate; the entries keep what was typed while the
    // program runs, and a mistyped one is named and gets the cursor.
    void acidEntriesRecomputeAndKeepWhatWasTyped() {
        calculate();
        const QString estimated = dewPoint(readAcid(), "Okkes");
        QString note;
        const QList<QStringList> measured = readAcid([&note](QWidget* w) {
            recalculate(w, 2, "5");
            note = w->findChild<QLabel*>("Note")->text();
        });
        QVERIFY(note.contains("SO3 5 ppm（实测）"));
        QVERIFY(dewPoint(measured, "Okkes") != estimated);
        QCOMPARE(dewPoint(measured, "Okkes").left(6), QString("125.30")); // 8.28 % H2O, 5 ppm

        QString message;
        QString focused;
        readAcid([this, &message, &focused](QWidget* w) {
            QCOMPARE(w->findChild<QLineEdit*>("Entry2")->text(), QString("5")); // kept
            expectMessage(&message);
            recalculate(w, 0, "abc");
            // The dialog's focus, whether or not it is active again yet.
            focused = w->focusWidget() ? w->focusWidget()->objectName() : QString();
        });
        QCOMPARE(message,
                 QString("输入错误（数字转换）：\n“炉内 SO2→SO3 转化率（%）”中的“abc”不是数字。\n"
                         "请改正后再按“计算”。"));
        QCOMPARE(focused, QString("Entry0"));
        QCOMPARE(entries()[6], QString("0.33")); // the window's entries untouched
    }

    // Without sulfur there is no SO3: the correlations say why and show "—"; after a
    // failed Calculate the rows that need what was not formed show "—".
    void acidComparisonWithoutSulfurAndAfterAFailure() {
        child<QLineEdit>("Text7")->setText("0");
        calculate();
        const QList<QStringList> noSulfur = readAcid();
        for (const char* method : {"Verhoff–Banchero", "ZareNezhad", "Okkes"})
            QCOMPARE(dewPoint(noSulfur, method), QString("—"));
        QVERIFY(dewPoint(noSulfur, "水蒸气露点（IAPWS-IF97）") != "—");

        child<QLineEdit>("Text7")->setText("0.33");
        child<QLineEdit>("Text2")->setText("0");
        QString message;
        expectMessage(&message);
        calculate();
        const QList<QStringList> failed = readAcid();
        for (const char* method : {"公式一（主窗口）", "公式二（主窗口）", "公式三（主窗口）"})
            QCOMPARE(dewPoint(failed, method), QString("—"));
        QCOMPARE(dewPoint(failed, "Verhoff–Banchero").left(6), QString("122.13"));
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

    // 多煤种对比: a fuel study pasted from a spreadsheet (labels in another order, units in
    // them, rows the program does not use, a row of coal names, one bad cell), every
    // column computed by the core, the bad one marked and selected; "用此煤种" puts a coal
    // into the window; closed and opened again, the table is as it was.
    void coalsPastedComputedAndKept() {
        QGuiApplication::clipboard()->setText(
            "项目\t设计煤种\t校核煤种1\t校核煤种2\n"
            "Qnet,ar (kJ/kg)\t23570\t21000\t19500\nMad,%\t2.1\t1.8\t3.0\n"
            "Car,%\t60.88\t55.2\t50.1\nHar,%\t3.49\t3.2\t3.0\nOar,%\t9.46\t8.1\t7.9\n"
            "Nar,%\t0.7\t0.9\t0.8\nSt,ar,%\t0.33\t0.8\t1.2x\nMt,%\t18.4\t20.5\t24\n"
            "Aar,%\t6.79\t11.3\t13.0\nVdaf,%\t35.2\t33.0\t30.1\n");
        QList<QStringList> cells;
        QString note, current, copied;
        bool marked = false;
        openCoals([&](QWidget* w) {
            auto* table = w->findChild<QTableWidget*>("Coals");
            QCOMPARE(table->columnCount(), 1); // the window's entries
            QTest::mouseClick(w->findChild<QPushButton*>("Paste"), Qt::LeftButton);
            QTest::mouseClick(w->findChild<QPushButton*>("Calculate"), Qt::LeftButton);
            for (int c = 0; c < table->columnCount(); ++c) {
                QStringList column;
                for (int r = 0; r < table->rowCount(); ++r)
                    column << table->item(r, c)->text();
                cells << column;
            }
            note = w->findChild<QLabel*>("Note")->text();
            current = QString("%1,%2").arg(table->currentRow()).arg(table->currentColumn());
            marked = table->item(7, 3)->font().bold();
            table->setCurrentCell(1, 2);
            QTest::mouseClick(w->findChild<QPushButton*>("Use"), Qt::LeftButton);
            QTest::mouseClick(w->findChild<QPushButton*>("Copy"), Qt::LeftButton);
            copied = QGuiApplication::clipboard()->text();
        });
        QCOMPARE(cells.size(), 4);
        QCOMPARE(cells[2][0], QString("校核煤种1"));
        QVERIFY2(note.contains("Mad,%") && note.contains("Vdaf,%"), qPrintable(note));
        for (int c = 0; c < 3; ++c) {
            DewPointInputs in;
            for (std::size_t k = 0; k < ::entries.size(); ++k)
                in.*::entries[k].field = cells[c][1 + static_cast<int>(k)].toDouble();
            const DewPointResults r = computeDewPoints(in);
            const double expected[] = {r.steps[Step::x], r.steps[Step::ts], r.t1, r.t2, r.t3};
            for (int k = 0; k < 5; ++k)
                QCOMPARE(cells[c][12 + k], qs(formatNumber(expected[k], u'.')));
        }
        QCOMPARE(cells[3][14], QString("数字转换：收到基硫（St,ar）"));
        QCOMPARE(current, QString("7,3")); // the bad cell, selected
        QVERIFY(marked);
        QCOMPARE(entries()[0], QString("20.5")); // 用此煤种: 校核煤种1 into the window
        QCOMPARE(entries()[7], QString("21000"));
        QCOMPARE(copied.split('\n').first(),
                 QString("煤种\t设计煤种\t设计煤种\t校核煤种1\t校核煤种2"));

        int columns = 0;
        openCoals([&columns](QWidget* w) {
            columns = w->findChild<QTableWidget*>("Coals")->columnCount();
        });
        QCOMPARE(columns, 4);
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
