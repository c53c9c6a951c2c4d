// 多煤种对比 in the Qt window: the dialog draws the model's grid (its cells, hover texts,
// marks, note and buttons) and passes edits and buttons back; the grid's rules themselves
// are the model's tests'.

#include "testing/coal_tables.h"
#include "ui/qt/tests/window_test.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

class CoalsDialogTest : public QObject, private WindowTest {
    Q_OBJECT

    // The grid as the dialog's view shows it: text, hover text, bold, background.
    struct Shown {
        QString text, tip;
        bool bold = false;
        QColor background;
    };
    static Shown shown(QTableView* table, int row, int column) {
        const QModelIndex i = table->model()->index(row, column);
        return {i.data(Qt::DisplayRole).toString(), i.data(Qt::ToolTipRole).toString(),
                i.data(Qt::FontRole).value<QFont>().bold(),
                i.data(Qt::BackgroundRole).value<QBrush>().color()};
    }
    static QTableView* grid(QWidget* dialog) { return dialog->findChild<QTableView*>("Coals"); }
    static void press(QWidget* dialog, const char* button) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // A coal as an engineer types it into the window, then 计算: the three results.
    QStringList typedResults(const testing_support::TypedAnalysis& typed) {
        for (std::size_t k = 0; k < typed.size(); ++k) // the analysis, Mt … Qnet,ar
            entryField(::entries[k].input)->setText(qs(typed[k]));
        calculate();
        return results();
    }
    static int rowLabelled(QTableView* table, const QString& label) {
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->headerData(r, Qt::Vertical).toString() == label)
                return r;
        return -1;
    }
    // The row of an entry, found by the label the model gives it.
    static int rowOf(QTableView* table, Input input) {
        return rowLabelled(table, qs(entryRowLabel(indexOf(input))));
    }

private slots:
    void initTestCase() { startGuard(); }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    // Every coal table as engineers lay it out, pasted: each coal read gives the figures of
    // the same coal typed into the window (whole, on hover), a coal with a bad cell is marked,
    // and the note names every row not read.
    void everyCoalTableReadsAsTheCoalsTyped() {
        for (const testing_support::TableReading& reading : testing_support::coalTableReadings()) {
            std::string_view text;
            for (const EmbeddedText& t : coalTableFiles)
                if (t.name == reading.file)
                    text = t.text;
            QGuiApplication::clipboard()->setText(
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            QList<QStringList> tips; // per coal, the three formulas' hover texts
            QList<bool> faults;
            QString note;
            openCoals([&](QWidget* w) {
                press(w, "Paste");
                press(w, "Calculate");
                QTableView* table = grid(w);
                const int columns = table->model()->columnCount();
                for (int c = columns - static_cast<int>(reading.coals.size()); c < columns; ++c) {
                    QStringList column;
                    bool fault = false;
                    for (int r = 0; r < table->model()->rowCount(); ++r)
                        fault = fault || shown(table, r, c).bold;
                    for (const char* formula : {"公式一，℃", "公式二，℃", "公式三，℃"})
                        column << shown(table, rowLabelled(table, formula), c).tip;
                    tips << column;
                    faults << fault;
                }
                note = w->findChild<QLabel*>("Note")->text();
                // The next table starts from a grid of the window's coal alone.
                while (w->findChild<QPushButton*>("Remove")->isEnabled()) {
                    table->setCurrentIndex(table->model()->index(1, columns - 1));
                    press(w, "Remove");
                }
            });
            for (int k = 0; k < static_cast<int>(reading.coals.size()); ++k) {
                const testing_support::ReadCoal& coal = reading.coals[k];
                QCOMPARE(faults[k], coal.typed[0].empty());
                if (coal.typed[0].empty())
                    continue;
                const QStringList typed = typedResults(coal.typed);
                for (int f = 0; f < 3; ++f)
                    QVERIFY2(tips[k][f].endsWith(typed[f]),
                             qPrintable(QString::fromUtf8(reading.file.data()) + ": " + tips[k][f] +
                                        " against " + typed[f]));
            }
            for (std::u16string_view label : reading.notRead)
                QVERIFY2(note.contains("“" + qs(label) + "”"), qPrintable(note));
        }
    }

    // The view draws the model: a marked cell bold in dark red, a caution tinted, each with
    // its reason on hover; the row labels stay put while the coals scroll; a refused paste
    // says why over the dialog and leaves the grid.
    void theViewDrawsTheGridAndItsMarks() {
        QGuiApplication::clipboard()->setText(
            "煤种\t甲\t乙\nMt\t18.4\t18.4\nAar\t6.79\t6.79\nCar %\t60.88\t6o\nHar\t3.49\t3.49\n"
            "Oar\t9.46\t9.46\nNar\t0.7\t0.7\nSt,ar\t0.33\t0.33\nQnet,ar kJ/kg\t22.35\t23570\n");
        QString refused;
        openCoals([&](QWidget* w) {
            press(w, "Paste");
            press(w, "Calculate");
            QTableView* table = grid(w);
            const int carbon = rowOf(table, Input::Car);
            const int heat = rowOf(table, Input::Qnet);
            const Shown bad = shown(table, carbon, 2);
            QVERIFY(bad.bold);
            QCOMPARE(table->model()->index(carbon, 2).data(Qt::ForegroundRole).value<QColor>(),
                     QColor::fromRgb(markedRowColour));
            QVERIFY2(bad.tip.contains("“6o”不是数字"), qPrintable(bad.tip));
            QCOMPARE(table->currentIndex(), table->model()->index(carbon, 2));
            const Shown caution = shown(table, heat, 1);
            QCOMPARE(caution.background, QColor::fromRgb(cautionColour));
            QVERIFY2(caution.tip.contains("像是 MJ/kg？"), qPrintable(caution.tip));

            // The bold cell whole: its column is as wide as its text needs.
            QFont bold = table->font();
            bold.setBold(true);
            QVERIFY(table->columnWidth(2) >= QFontMetrics(bold).horizontalAdvance(bad.text));

            // Scrolled to the last coal, the row labels are still at the left.
            for (int k = 0; k < 8; ++k)
                press(w, "Add");
            table->scrollTo(table->model()->index(0, table->model()->columnCount() - 1));
            QVERIFY(table->horizontalScrollBar()->value() > 0);
            QVERIFY(table->verticalHeader()->isVisible());
            QCOMPARE(table->verticalHeader()->mapTo(w, QPoint(0, 0)).x(),
                     table->mapTo(w, QPoint(table->frameWidth(), 0)).x());

            const int columns = table->model()->columnCount();
            QGuiApplication::clipboard()->setText("项目\t甲\n重量\t1\n");
            expectMessage(&refused);
            press(w, "Paste");
            QTRY_VERIFY(!refused.isEmpty());
            QCOMPARE(table->model()->columnCount(), columns);
        });
        QVERIFY2(refused.contains("没有读入"), qPrintable(refused));
    }

    // A cell typed and left with Tab or Enter is the model's; one value pasted sets the
    // current cell; "用此煤种" puts the coal into the window and calculates it there.
    void editsPastesAndUseReachTheModel() {
        QString use;
        openCoals([&](QWidget* w) {
            QTableView* table = grid(w);
            const int sulfur = rowOf(table, Input::Sar);
            press(w, "Add");
            // Enter commits and stays; Tab commits and goes on to edit the next cell.
            for (const auto& [key, text] :
                 {std::pair{Qt::Key_Tab, "0.9"}, {Qt::Key_Return, "1.1"}}) {
                table->setCurrentIndex(table->model()->index(sulfur, 1));
                table->setFocus();
                QTest::keyClick(table, Qt::Key_F2);
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                QVERIFY(editor);
                editor->setText(text);
                QTest::keyClick(editor, key);
                QTRY_COMPARE(shown(table, sulfur, 1).text,
                             QString(text)); // Enter's commit is queued
                if (QWidget* next = QApplication::focusWidget(); next && next != table)
                    QTest::keyClick(next, Qt::Key_Escape);
                QCoreApplication::processEvents(); // the closed editor goes
            }
            table->setCurrentIndex(table->model()->index(rowOf(table, Input::Nar), 1));
            QGuiApplication::clipboard()->setText("0.66\r\n");
            QTest::keySequence(table, QKeySequence::Paste);
            QCOMPARE(shown(table, rowOf(table, Input::Nar), 1).text, QString("0.66"));
            QCOMPARE(table->model()->columnCount(), 2);
            press(w, "Use");
        });
        QCOMPARE(entryField(Input::Sar)->text(), QString("1.1"));
        QCOMPARE(entryField(Input::Nar)->text(), QString("0.66"));
        const QStringList used = results();
        QVERIFY(!used[0].isEmpty());
        QCOMPARE(used, typedResults({u"18.4", u"6.79", u"60.88", u"3.49", u"9.46", u"0.66", u"1.1",
                                     u"23570.0"}));
    }

    // At any scaling (this test runs at 100 % and at 200 %) the dialog stays within the
    // screen's free area, its grid scrolling inside it.
    void theDialogFitsTheScreen() {
        QString names = "煤种", carbon = "Car";
        for (int k = 0; k < 60; ++k) {
            names += QString("\t煤%1").arg(k);
            carbon += "\t60";
        }
        QGuiApplication::clipboard()->setText(names + "\n" + carbon + "\n");
        QRect frame, free;
        openCoals([&](QWidget* w) {
            press(w, "Paste");
            press(w, "Calculate");
            frame = w->frameGeometry();
            free = w->screen()->availableGeometry();
        });
        QVERIFY2(free.contains(frame.adjusted(0, 8, 0, 0)),
                 qPrintable(QString("%1,%2 %3x%4 in %5x%6")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(free.width())
                                .arg(free.height())));
    }
};

QTEST_MAIN(CoalsDialogTest)
#include "coals_dialog_test.moc"
