#pragma once

// What the Qt window's tests share: the real window, made fresh for each test, looked at
// through its children; the guard every modal dialog, message box and popup menu goes
// through; the ways a user reaches each view. A test class derives from WindowTest and
// calls startGuard(), openWindow() and closeWindow() from its initTestCase(), init() and
// cleanup() slots.

#include "testing/memory_view.h"
#include "ui/qt/form1.h"
#include "ui/qt/text.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

class WindowTest {
protected:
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
    // The controls by role, found through the control table.
    QLineEdit* entryField(Input input) { return child<QLineEdit>(qs(entryControl(input).name)); }
    QLineEdit* resultField(Formula formula) {
        return child<QLineEdit>(qs(resultControl(formula).field));
    }
    QPushButton* button(Button b) { return child<QPushButton>(qs(buttonControl(b).name)); }
    QStringList results() {
        QStringList texts;
        for (Formula f : formulas)
            texts << resultField(f)->text();
        return texts;
    }
    QStringList entries() {
        QStringList texts;
        for (const Entry& e : ::entries)
            texts << entryField(e.input)->text();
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
    void rightClickResult(Formula formula = Formula::One) {
        QWidget* field = resultField(formula);
        rightClick(field, field->rect().center());
    }
    void calculate() { QTest::mouseClick(button(Button::Calculate), Qt::LeftButton); }
    // The form model beside the window: the window's entries typed into a window of no
    // toolkit, and 计算 pressed there. What its views hold is what the window must draw.
    struct Model {
        testing_support::MemoryView view;
        Form form{view, u"\n"};
    };
    std::unique_ptr<Model> modelOfWindow(bool calculated = true,
                                         NumberFormat format = {u'.', u','}) {
        auto m = std::make_unique<Model>();
        m->view.format = format;
        for (const Entry& e : ::entries)
            m->view.entry(e.input) = entryField(e.input)->text().toStdU16String();
        if (calculated)
            m->form.calculate();
        return m;
    }
    // The results the model gives for the window's entries as they stand.
    QStringList modelResults(NumberFormat format = {u'.', u','}) {
        const auto m = modelOfWindow(true, format);
        QStringList texts;
        for (Formula f : formulas)
            texts << qs(m->view.result(f));
        return texts;
    }
    // The message the model gives for the window's entries as they stand, if any.
    QString modelMessage(NumberFormat format = {u'.', u','}) {
        const auto m = modelOfWindow(true, format);
        return m->view.messages.empty() ? QString() : qs(m->view.messages.back());
    }
    // The table the model shows for `command`, after `typed` in its entries, if given.
    static Table tableOf(Model& m, MenuCommand command,
                         std::vector<std::vector<TableInput>> typed = {}) {
        m.view.typed = std::move(typed);
        m.form.choose(command, Formula::One);
        return m.view.tables.back();
    }
    // The text of the menu item that runs `command`, as the model names it.
    static QString itemOf(MenuCommand command) {
        testing_support::MemoryView view;
        Form form(view, u"\n");
        for (const MenuItem& item : form.resultsMenu(Formula::One))
            if (item.command == command)
                return qs(item.text);
        return {};
    }
    // Opens the view of `command` through the results' menu; `act` works in the dialog,
    // then Esc closes it.
    void openView(MenuCommand command, const std::function<void(QWidget*)>& act) {
        expectMenu(itemOf(command));
        expect([act](QWidget* w) {
            act(w);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        rightClickResult();
        QTRY_VERIFY(expected.empty());
    }
    // The dialog draws `t`: its title, columns, every cell with its hover text and mark, its
    // entries (texts, choices, units), answer and note; "复制" gives the model's copy.
    static void expectDrawn(QWidget* dialog, const Table& t) {
        QCOMPARE(dialog->objectName(), qs(t.name) + "Dialog");
        QCOMPARE(dialog->windowTitle(), qs(t.title));
        auto* table = dialog->findChild<QTableWidget*>(qs(t.name));
        QVERIFY(table);
        QCOMPARE(table->columnCount(), static_cast<int>(t.columns.size()));
        for (int c = 0; c < table->columnCount(); ++c)
            QCOMPARE(table->horizontalHeaderItem(c)->text(), qs(t.columns[c]));
        QCOMPARE(table->rowCount(), static_cast<int>(t.rows.size()));
        for (int r = 0; r < table->rowCount(); ++r) {
            const TableRow& row = t.rows[r];
            for (int c = 0; c < table->columnCount(); ++c) {
                const QTableWidgetItem* item = table->item(r, c);
                QVERIFY2(item->text() == qs(row.cells[c]),
                         qPrintable(QString("%1 (%2, %3): drawn \"%4\", the model's \"%5\"")
                                        .arg(qs(t.name))
                                        .arg(r)
                                        .arg(c)
                                        .arg(item->text(), qs(row.cells[c]))));
                QCOMPARE(item->toolTip(), qs(row.tip(c)));
                QCOMPARE(item->font().bold(),
                         row.mark == CellMark::Fault || row.mark == CellMark::Emphasis);
            }
        }
        for (int k = 0; k < static_cast<int>(t.entries.size()); ++k) {
            const TableEntry& e = t.entries[k];
            QWidget* field = dialog->findChild<QWidget*>(QString("Entry%1").arg(k));
            QVERIFY(field);
            QCOMPARE(field->toolTip(), qs(e.hint));
            if (auto* box = qobject_cast<QComboBox*>(field)) {
                QCOMPARE(box->count(), static_cast<int>(e.choices.size()));
                QCOMPARE(box->currentText(), qs(e.text));
            } else {
                QCOMPARE(qobject_cast<QLineEdit*>(field)->text(), qs(e.text));
            }
            if (!e.unitChoices.empty())
                QCOMPARE(dialog->findChild<QComboBox*>(QString("Unit%1").arg(k))->currentText(),
                         qs(e.unit));
        }
        if (!t.answer.empty())
            QCOMPARE(dialog->findChild<QLabel*>("Answer")->text(), qs(t.answer));
        if (!t.note.empty())
            QCOMPARE(dialog->findChild<QLabel*>("Note")->text(), qs(t.note));
        QTest::mouseClick(dialog->findChild<QPushButton*>("Copy"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), qs(t.copyText));
    }
    // Types `text` into the dialog's entry `k` and presses its "计算".
    static void recalculate(QWidget* dialog, int k, const QString& text) {
        dialog->findChild<QLineEdit*>(QString("Entry%1").arg(k))->setText(text);
        QTest::mouseClick(dialog->findChild<QPushButton*>("Recalculate"), Qt::LeftButton);
    }
    // `path` chosen in a file dialog: its folder, its name typed into the name field as a user
    // types it, then accepted past the dialog's own checks of a name, as a name the system
    // refuses gets there.
    static void choose(QFileDialog* dialog, const QString& path) {
        dialog->setDirectory(QFileInfo(path).absolutePath());
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(path).fileName());
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    }
    // 保存计算书 through the results' menu: the title block (its fields as shown kept in
    // `shown`, `typed` typed over them where given), then the save dialog, as a user saves to
    // `path`; where the dialog started and what it offered, and the message that follows, if
    // asked for.
    void saveReportAs(const QString& path, QString* offered = nullptr, QString* message = nullptr,
                      const QStringList& typed = {}, QStringList* shown = nullptr) {
        expectMenu(itemOf(MenuCommand::Report));
        expect([typed, shown](QWidget* w) {
            QCOMPARE(w->objectName(), QString("TitleDialog"));
            for (int k = 0; k < static_cast<int>(titleFields.size()); ++k) {
                auto* field = w->findChild<QLineEdit*>(QString("Title%1").arg(k));
                if (shown)
                    *shown << field->text();
                if (k < typed.size())
                    field->setText(typed[k]);
            }
            QTest::mouseClick(w->findChild<QPushButton*>("Ok"), Qt::LeftButton);
        });
        expect([path, offered](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY2(dialog, "the save dialog was expected");
            if (offered)
                *offered = dialog->selectedFiles().value(0);
            choose(dialog, path);
        });
        if (message)
            expectMessage(message);
        rightClickResult();
        QTRY_VERIFY(expected.empty());
    }
    // 打开计算书 through the results' menu and the open dialog, choosing `path`; where the
    // dialog started, and the message that follows, if asked for.
    void openReport(const QString& path, QString* started = nullptr, QString* message = nullptr) {
        expectMenu(itemOf(MenuCommand::OpenReport));
        expect([path, started](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY2(dialog, "the open dialog was expected");
            if (started)
                *started = dialog->directory().absolutePath();
            choose(dialog, path);
        });
        if (message)
            expectMessage(message);
        rightClickResult();
        QTRY_VERIFY(expected.empty());
    }
    // 多煤种对比, opened through the results' menu; `act` works in it, then it is closed.
    void openCoals(const std::function<void(QWidget*)>& act) {
        expectMenu(itemOf(MenuCommand::Coals));
        expect([act](QWidget* w) {
            QCOMPARE(w->objectName(), QString("CoalsDialog"));
            QCOMPARE(w->windowTitle(), qs(coalsTitle));
            act(w);
            QTest::mouseClick(w->findChild<QPushButton*>("Close"), Qt::LeftButton);
        });
        rightClickResult();
        QTRY_VERIFY(expected.empty());
    }

    void startGuard() {
        // The settings of this run's own (XDG_CONFIG_HOME), from nothing: a test never
        // meets what another left, nor the user's.
        QVERIFY(!qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"));
        QSettings(QStringLiteral("Tarnovel"), QStringLiteral("Tarnovel")).clear();
        guard.setInterval(20);
        QObject::connect(&guard, &QTimer::timeout, &guard, [this] {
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

    void openWindow() {
        form = std::make_unique<Form1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void closeWindow() {
        form.reset();
        const bool allAppeared = expected.empty();
        const QStringList seen = std::exchange(strays, {});
        expected.clear();
        QVERIFY2(allAppeared, "an expected dialog or menu never appeared");
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(" | ")));
    }
};
