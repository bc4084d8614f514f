/*
 * Drives the launcher window through a fresh LauncherFixture in each test, so the project, the
 * recorded messages, the fake file dialogs and the temporary folder never carry over between
 * tests. The tests check four things: the launcher's layout and File menu; that each module button
 * keeps at most one window per module, with a new one after closing; that a reopened window
 * restores from the project what the closed one held; and that closing the launcher asks one
 * combined save question and then closes every module and site window. Module windows are reached
 * through launcher.moduleWindow or the fixture's open and window helpers, and are driven by object
 * name through WindowDriver.
 */
#include "windows/launcherfixture.h"

#include "engine/project/project.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

using sp::gui::app::LauncherWindow;
using Fixture = sp::test::LauncherFixture;

class LauncherTest : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test-only locations, so nothing the launcher writes under
    // standard paths reaches the user's own. It is set once, before any test function runs.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The menu bar sits on top and the window is taller by its height, so that the title and the
    // buttons keep their places below it and nothing is covered.
    void showsItsButtonsWithTwoLineTexts() {
        Fixture f;
        LauncherWindow& launcher = f.launcher;
        QMenuBar* bar = launcher.menuBar();
        // The bar's height depends on the platform style and font, so every vertical position
        // below is checked relative to it rather than as a constant.
        const int top = bar->height();
        QVERIFY(top > 0);
        QCOMPARE(bar->geometry(), QRect(0, 0, 230, top));
        // The launcher's own area is 230 by 512, and the window grows by exactly the bar's height.
        // With a 21-pixel bar, for example, the window would be 230 by 533.
        QCOMPARE(launcher.size(), QSize(230, 512 + top));
        QCOMPARE(launcher.windowTitle(), QStringLiteral("嵌岩桩承载力计算(DBJ52/T088-2018)"));
        QCOMPARE(launcher.findChild<QLabel*>(QStringLiteral("lb_biaoti"))->geometry(), QRect(0, top, 230, 55));
        // Each button is found by object name, and its text must equal the UTF-8 literal, CR LF
        // line break included.
        const struct {
            const char* name;
            const char* text;
        } buttons[] = {{"cbt_Gongshi1", "侧阻端阻综合计算\r\n(单层基岩)"},
                       {"cbt_Gongshi2", "侧阻端阻分解计算\r\n(多层基岩)"},
                       {"cbt_Gongshi3", "侧阻端阻综合计算\r\n(拓展研究)"},
                       {"cbt_zhuzhuangsheji", "逐桩设计\r\n（一桩一孔）"},
                       {"cbt_guanbi", "退  出"}};
        for (const auto& b : buttons) {
            auto* button = launcher.findChild<QPushButton*>(QString::fromLatin1(b.name));
            QVERIFY(button);
            QCOMPARE(button->text(), QString::fromUtf8(b.text));
            QCOMPARE(button->size(), QSize(150, 80));
            // QRect::bottom() is the bar's last row, top plus height minus one, so a button may
            // begin on that row and still pass.
            QVERIFY(button->geometry().top() >= bar->geometry().bottom());
        }
        // The positions pin the layout: the first button is 54 below the bar, the site button 324
        // below it. The exit button's bottom is top + 414 + 79 because QRect::bottom() is top plus
        // height minus one, so a button at top + 414 with height 80 ends at top + 493.
        QCOMPARE(launcher.findChild<QPushButton*>(QStringLiteral("cbt_Gongshi1"))->geometry().top(), top + 54);
        QCOMPARE(launcher.findChild<QPushButton*>(QStringLiteral("cbt_zhuzhuangsheji"))->geometry().top(), top + 324);
        QCOMPARE(launcher.findChild<QPushButton*>(QStringLiteral("cbt_guanbi"))->geometry().bottom(), top + 414 + 79);

        // The bar holds exactly one top-level menu. Its entries are compared as text|shortcut with
        // separators skipped, so a renamed, reordered, added or missing entry, or a lost shortcut,
        // fails, while separators may move.
        QCOMPARE(bar->actions().size(), 1);
        QMenu* file = bar->actions().front()->menu();
        QCOMPARE(file->title(), QStringLiteral("文件"));
        QStringList texts;
        for (const QAction* action : file->actions())
            if (!action->isSeparator())
                texts << action->text() + QLatin1Char('|') + action->shortcut().toString();
        QCOMPARE(texts, QStringList({QStringLiteral("新建项目|"), QStringLiteral("打开项目…|Ctrl+O"),
                                     QStringLiteral("保存项目|Ctrl+S"), QStringLiteral("项目另存为…|"),
                                     QStringLiteral("最近的项目|"), QStringLiteral("退出|")}));
    }

    // "退出" of the menu closes like the launcher's "退  出": the project's question first.
    void theMenusExitClosesTheLauncher_data() {
        // The answer is stored as an int column and cast back in the test function, so the
        // SaveAnswer enum need not be a registered metatype.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("不保存") << int(sp::gui::frame::SaveAnswer::Discard) << true;
        QTest::newRow("取消") << int(sp::gui::frame::SaveAnswer::Cancel) << false;
    }
    void theMenusExitClosesTheLauncher() {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        Fixture f;
        // projectMessages answers every project question with the row's answer. Discard should let
        // both the launcher and module window 1 close; Cancel should keep both.
        f.projectMessages.answer = static_cast<sp::gui::frame::SaveAnswer>(answer);
        // One calculation in module 1 leaves unsaved pages, which is why exactly one question is
        // expected on exit.
        sp::test::WindowDriver{f.open(1)}.click("cbt_compute");
        f.launcher.findChild<QAction*>(QStringLiteral("act_tuichu"))->trigger();
        QCOMPARE(f.projectMessages.questions.size(), 1);
        QCOMPARE(f.launcher.isVisible(), !closed);
        // Once closed, window 1 may already be deleted or merely hidden, and either counts as
        // closed. In the Cancel row it must still exist and be visible.
        QCOMPARE(f.window(1) != nullptr && f.window(1)->isVisible(), !closed);
    }

    void opensOneWindowPerModuleAndAFreshOneAfterClosing() {
        Fixture f;
        LauncherWindow& launcher = f.launcher;
        auto* open1 = launcher.findChild<QPushButton*>(QStringLiteral("cbt_Gongshi1"));
        // No module window exists before its button is pressed.
        QVERIFY(!launcher.moduleWindow(1));
        QTest::mouseClick(open1, Qt::LeftButton);
        // QPointer becomes null when the window is deleted, which lets the test tell a deleted
        // window from a hidden one.
        QPointer<QWidget> first = launcher.moduleWindow(1);
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QTest::mouseClick(open1, Qt::LeftButton);
        // A second press returns the same window. The findChildren count confirms that only one
        // Module1Window is a child of the launcher.
        QCOMPARE(launcher.moduleWindow(1), first.data());
        QCOMPARE(launcher.findChildren<sp::gui::windows::Module1Window*>().size(), 1);

        first->close();
        // QTRY_VERIFY keeps processing events up to its timeout, so a deletion that happens later
        // in the event loop still passes.
        QTRY_VERIFY(!first); // the closed window is gone, not hidden
        QVERIFY(!launcher.moduleWindow(1));
        QTest::mouseClick(open1, Qt::LeftButton);
        QVERIFY(launcher.moduleWindow(1));
        QVERIFY(launcher.moduleWindow(1)->isVisible());
        QCOMPARE(launcher.findChildren<sp::gui::windows::Module1Window*>().size(), 1);

        // Windows of different modules stand side by side, each with its own pages.
        QTest::mouseClick(launcher.findChild<QPushButton*>(QStringLiteral("cbt_Gongshi2")), Qt::LeftButton);
        // qobject_cast checks that a window exists for module 2 and that it is a Module2Window; a
        // null window fails too.
        QVERIFY(qobject_cast<sp::gui::windows::Module2Window*>(launcher.moduleWindow(2)));
        QTest::mouseClick(launcher.findChild<QPushButton*>(QStringLiteral("cbt_Gongshi3")), Qt::LeftButton);
        QVERIFY(qobject_cast<sp::gui::windows::Module3Window*>(launcher.moduleWindow(3)));
        // Opening modules 2 and 3 does not close or hide module 1's window.
        QVERIFY(launcher.moduleWindow(1)->isVisible());
    }

    // A window closed by its "退出" and opened again is a new one, which brings back from the
    // project what the closed one held: its piles with their numbers and times, its inputs and its
    // pages' save state. Module 3 stands behind its warning again. Only a new project starts the
    // windows from their defaults, numbering from ZH1 again.
    void aReopenedWindowBringsBackWhatItHeld_data() {
        // Each row runs the whole test for one module; module 3 also takes the warning branch
        // below.
        QTest::addColumn<int>("module");
        QTest::newRow("module 1") << 1;
        QTest::newRow("module 2") << 2;
        QTest::newRow("module 3") << 3;
    }
    void aReopenedWindowBringsBackWhatItHeld() {
        QFETCH(int, module);
        Fixture f;
        LauncherWindow& launcher = f.launcher;
        // f.open accepts module 3's warning on the first open, so all three modules start at their
        // main form.
        QPointer<sp::gui::frame::ModuleWindow> first = f.open(module);
        QVERIFY(first);
        sp::test::WindowDriver driver{first.data()};
        // Two calculations with diameters 1100 and 1200 register two piles and fill both pages.
        for (const char* d : {"1100", "1200"}) {
            driver.type("cbe_dd", QString::fromLatin1(d));
            driver.click("cbt_compute");
        }
        // This value stays uncalculated, so the test can check that plain input, not only computed
        // results, survives the reopen.
        driver.type("cbe_dd", QStringLiteral("1300")); // typed, not calculated
        QCOMPARE(first->documents().pileRegister().count(), 2);
        // The page texts are captured before the exit so that the reopened window's pages can be
        // compared with them.
        const QString book = driver.get<QPlainTextEdit>("meo_jisuanjieguo_Doc")->toPlainText();
        const QString table = driver.get<QPlainTextEdit>("meo_jisuanjieguo_Xls")->toPlainText();
        driver.click("cbt_tuichu");
        QCOMPARE(f.windowMessages.questions.size(), 1); // the unsaved pages, answered "不保存"
        QTRY_VERIFY(!first);
        QVERIFY(!launcher.moduleWindow(module));

        QTest::mouseClick(launcher.findChild<QPushButton*>(QStringLiteral("cbt_Gongshi%1").arg(module)),
                          Qt::LeftButton);
        // f.window rather than f.open is used here, so module 3's warning is not accepted
        // automatically and can be checked first.
        sp::gui::frame::ModuleWindow* again = f.window(module);
        QVERIFY(again);
        driver.root = again;
        if (module == 3) {
            QVERIFY(driver.get<QWidget>("AlertLayer")->isVisible());
            QVERIFY(!driver.get<QWidget>("MainFormLayer")->isVisible());
            // Only after the warning is accepted does module 3 show the form whose fields are
            // compared below.
            driver.click("cbt_tongyi");
        }
        QCOMPARE(again->documents().pileRegister().count(), 2);
        QCOMPARE(driver.get<QPlainTextEdit>("meo_jisuanjieguo_Doc")->toPlainText(), book);
        QCOMPARE(driver.get<QPlainTextEdit>("meo_jisuanjieguo_Xls")->toPlainText(), table);
        QCOMPARE(driver.get<QComboBox>("cbe_dd")->currentText(), QStringLiteral("1300"));
        QVERIFY(driver.button("cbt_compute")->isVisible());
        // 3 is the save state of pages that were never saved; in the module 1 test, saving the
        // book gives 2 and saving both pages gives 0.
        QCOMPARE(again->documents().saveState().value(), 3);
        QVERIFY(driver.button("cbt_sanchu")->isEnabled());
        // A third calculation continues the restored numbering, so the book now names ZH3 and the
        // register holds three piles.
        driver.click("cbt_compute");
        QCOMPARE(again->documents().pileRegister().count(), 3);
        QVERIFY(driver.get<QPlainTextEdit>("meo_jisuanjieguo_Doc")->toPlainText().contains(QStringLiteral("1.基桩编号: ZH3")));

        // A new project (its changes not kept) closes the windows; the next one starts afresh.
        QVERIFY(f.project().newProject());
        // newProject closes the module windows, possibly later in the event loop, so QTRY waits
        // for the launcher to drop the window.
        QTRY_VERIFY(!launcher.moduleWindow(module));
        auto* fresh = f.open(module);
        driver.root = fresh;
        // The fresh window has no piles, an empty book, the default diameter 1000 and a hidden
        // view button.
        QCOMPARE(fresh->documents().pileRegister().count(), 0);
        QVERIFY(driver.get<QPlainTextEdit>("meo_jisuanjieguo_Doc")->toPlainText().isEmpty());
        QCOMPARE(driver.get<QComboBox>("cbe_dd")->currentText(), QStringLiteral("1000"));
        QVERIFY(!driver.button("cbt_View")->isVisible());
        driver.click("cbt_compute");
        const QStringList lines =
            driver.get<QPlainTextEdit>("meo_jisuanjieguo_Doc")->toPlainText().split(QLatin1Char('\n'));
        // The book's second line names the pile; the first is the book's heading. The fresh
        // window's first pile is therefore ZH1 again.
        QCOMPARE(lines.value(1), QStringLiteral("1.基桩编号: ZH1"));
    }

    // The site window too, which its button opens once however often it is pressed.
    void closingTheLauncherClosesTheModuleWindows() {
        Fixture f;
        LauncherWindow& launcher = f.launcher;
        QTest::mouseClick(launcher.findChild<QPushButton*>(QStringLiteral("cbt_Gongshi1")), Qt::LeftButton);
        QPointer<QWidget> window = launcher.moduleWindow(1);
        auto* siteButton = launcher.findChild<QPushButton*>(QStringLiteral("cbt_zhuzhuangsheji"));
        QTest::mouseClick(siteButton, Qt::LeftButton);
        // kSiteEntry is the key under which moduleWindow returns the site window, the same key the
        // fixture's factory checks.
        QPointer<QWidget> site = launcher.moduleWindow(LauncherWindow::kSiteEntry);
        QVERIFY(qobject_cast<sp::gui::windows::SiteWindow*>(site.data()));
        // A second press must not create another SiteWindow; the count covers every SiteWindow
        // that is a child of the launcher.
        QTest::mouseClick(siteButton, Qt::LeftButton);
        QCOMPARE(launcher.findChildren<sp::gui::windows::SiteWindow*>().size(), 1);
        QTest::mouseClick(launcher.findChild<QPushButton*>(QStringLiteral("cbt_guanbi")), Qt::LeftButton);
        QVERIFY(!launcher.isVisible());
        // Both windows must end up deleted, not just hidden, after the launcher's exit button
        // hides it.
        QTRY_VERIFY(!window);
        QTRY_VERIFY(!site);
    }

    // Closing the launcher asks one question, listing what is unsaved: the project and each open
    // window whose pages were not saved (a window with nothing calculated is not named); the
    // windows then close without asking. "保存" saves the pages, then the project (through 项目另存为
    // while untitled), which records them as saved; "取消", or a 项目另存为 given up, keeps
    // everything open.
    void closingTheLauncherAsksOnceAboutEverythingUnsaved_data() {
        // The columns are the answer to the one question, whether the project was saved to a file
        // before closing, whether the save-as dialog returns a file, and whether everything
        // closes.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("projectSavedBefore");
        QTest::addColumn<bool>("fileChosen"); // the answer of 项目另存为
        QTest::addColumn<bool>("closed");
        using sp::gui::frame::SaveAnswer;
        const int save = int(SaveAnswer::Save), discard = int(SaveAnswer::Discard),
                  cancel = int(SaveAnswer::Cancel);
        QTest::newRow("不保存") << discard << false << true << true;
        QTest::newRow("保存") << save << false << true << true;
        // Save on an untitled project goes through save-as; a dialog that returns no file leaves
        // the launcher and every window open.
        QTest::newRow("保存, 项目另存为 given up") << save << false << false << false;
        QTest::newRow("取消") << cancel << false << true << false;
        // With the project already saved, the question lists only the pages and no save-as dialog
        // is needed.
        QTest::newRow("project saved, 保存 the pages") << save << true << true << true;
        QTest::newRow("project saved, 不保存") << discard << true << true << true;
    }
    void closingTheLauncherAsksOnceAboutEverythingUnsaved() {
        QFETCH(int, answer);
        QFETCH(bool, projectSavedBefore);
        QFETCH(bool, fileChosen);
        QFETCH(bool, closed);
        Fixture f;
        f.projectMessages.answer = static_cast<sp::gui::frame::SaveAnswer>(answer);
        // The QPointers let each window's deletion be checked afterwards.
        QPointer<sp::gui::frame::ModuleWindow> windows[3];
        for (int module = 1; module <= 3; ++module) {
            windows[module - 1] = f.open(module);
            if (module < 3) // the third window calculates nothing
                sp::test::WindowDriver{windows[module - 1].data()}.click("cbt_compute");
        }
        const QString site = f.file(QStringLiteral("site.sppile"));
        // The fake dialog returns this path both to the optional saveAs before closing and to the
        // save-as on closing. Resetting it below leaves the dialog with no file, as when the user
        // gives up.
        f.files.saveAnswer = site;
        if (projectSavedBefore)
            QVERIFY(f.project().saveAs());
        if (!fileChosen)
            f.files.saveAnswer.reset();
        // These are the dialogs already asked, so that only those raised by the close are counted
        // below.
        const int dialogs = f.files.asked.size();

        QTest::mouseClick(f.launcher.findChild<QPushButton*>(QStringLiteral("cbt_guanbi")), Qt::LeftButton);

        // The expected question names the untitled project first when it was never saved, then one
        // line per window with results; module 3, which calculated nothing, has no line. Recorded
        // questions read as title|text.
        const QString listed = (projectSavedBefore ? QString() : QStringLiteral("项目“未命名项目”\n")) +
                               QStringLiteral("“侧阻端阻综合计算(单层基岩)”的计算结果\n"
                                              "“侧阻端阻分解计算(多层基岩)”的计算结果\n");
        QCOMPARE(f.projectMessages.questions, QStringList({QStringLiteral("退出|以下内容尚未保存：\n") +
                                                           listed + QStringLiteral("是否保存后退出？")}));
        // The windows close without asking a question of their own.
        QVERIFY(f.windowMessages.questions.isEmpty());
        QCOMPARE(f.launcher.isVisible(), !closed);
        for (const QPointer<sp::gui::frame::ModuleWindow>& window : windows)
            QTRY_COMPARE(bool(window), !closed);

        const bool saving = answer == int(sp::gui::frame::SaveAnswer::Save);
        // Only Save writes the two pages into the documents folder, under fixed names; Discard and
        // Cancel write neither.
        QCOMPARE(QFile::exists(f.documents() + QStringLiteral("/嵌岩桩计算书(依据DBJ52T088-2018)_文本.txt")),
                 saving);
        QCOMPARE(QFile::exists(f.documents() + QStringLiteral("/嵌岩桩计算书(依据DBJ52T088-2018)_表格.txt")),
                 saving);
        // An untitled project goes through 项目另存为; a saved one is written where it is.
        QCOMPARE(f.files.asked.size(), dialogs + (saving && !projectSavedBefore ? 1 : 0));
        // The project file exists if it was saved before the close or if Save chose a file.
        // Discard on an untitled project never writes it.
        QCOMPARE(QFile::exists(site), projectSavedBefore || (saving && fileChosen));
        if (QFile::exists(site)) {
            // The file is read back through the engine's loader to check what the project recorded
            // for each module.
            const sp::project::ReadResult read = sp::project::loadProject(site.toStdString());
            QVERIFY(read.project);
            for (int module : {1, 2}) {
                QVERIFY(read.project->module(module));
                // Each calculated module holds its one pile. bookSaved and tableSaved are true
                // only after Save; in the "project saved, 不保存" row, the file written by the
                // earlier saveAs still records them unsaved.
                QCOMPARE(read.project->module(module)->piles.size(), std::size_t(1));
                QCOMPARE(read.project->module(module)->bookSaved, saving);
                QCOMPARE(read.project->module(module)->tableSaved, saving);
            }
        }
    }
};

SOCKETPILE_QTEST_MAIN(LauncherTest)
#include "launcher_test.moc"
