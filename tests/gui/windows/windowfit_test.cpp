// How the windows fit their user: Qt's own texts in Chinese, module windows that open at their
// design size yet may be resized (and fit a short screen), and table columns wide enough for the
// widest texts they hold.

#include "engine/charts/capacitycurve.h"
#include "gui/charts/chartwindow.h"
#include "engine/core/text.h"
#include "gui/frame/filedialoglocale.h"
#include "gui/frame/translations.h"
#include "guitest.h"
#include "engine/module2/rocklayergrid.h"
#include "gui/solve/solvedialog.h"
#include "gui/windows/module1window.h"
#include "gui/windows/module2window.h"
#include "gui/windows/module3window.h"
#include "gui/windows/sitedrawingdialog.h"
#include "gui/windows/sitewindow.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>
#include <memory>

using namespace sp;

namespace {

std::unique_ptr<gui::frame::ModuleWindow> makeModule(int module) {
    switch (module) {
    case 1:
        return std::make_unique<gui::windows::Module1Window>();
    case 2:
        return std::make_unique<gui::windows::Module2Window>();
    default:
        return std::make_unique<gui::windows::Module3Window>();
    }
}

// The room a cell's text has in a view: the column less the item view's text margins.
int textRoom(const QAbstractItemView& view, int width) {
    // Each side loses the focus-frame margin plus one pixel, so the margin is taken off twice: a
    // margin of 2 leaves a 100-pixel column 100 − 2 × 3 = 94 pixels for the text.
    return width - 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
}

// The widget is shown whole: inside the window and not clipped by a scrolling parent.
bool wholeInView(const QWidget* widget, const QWidget& window) {
    // A missing or hidden widget counts as not whole, so verifyWhole fails for a name that never
    // showed instead of passing on a null pointer.
    if (!widget || !widget->isVisible())
        return false;
    // The widget's own rectangle moved into the window's coordinates, so it can be tested against
    // the window's rectangle.
    const QRect inWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    // Both tests are needed: a field can lie inside the window yet be cut by a scroll area's
    // viewport or covered by a sibling, and then its visible region is smaller than its rectangle.
    return window.rect().contains(inWindow) && widget->visibleRegion() == QRegion(widget->rect());
}

// The controls a layer must show whole, by their names.
void verifyWhole(const QWidget& window, const QStringList& names) {
    for (const QString& name : names) {
        // findChild searches all descendants, so a control inside a scroll area or a hidden layer
        // is still found.
        const auto* widget = window.findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        // Retried rather than checked once, because a resize or a layer switch settles its layout
        // only after the event loop has run.
        QTRY_VERIFY2(wholeInView(widget, window), qPrintable(name));
    }
}

// The design heights of the module windows.
int designHeight(int module) {
    // Module 1 is designed 764 high and the others 800, the heights the opening-size rows below
    // start from.
    return module == 1 ? 764 : 800;
}

QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

} // namespace

class WindowFitTest : public QObject {
    Q_OBJECT
private slots:
    void toolkitTextsAreChinese_data() {
        // The button is held as an int so that the data row can carry it, and it is cast back to
        // the enum where the box is built.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("ok") << int(QDialogButtonBox::Ok) << QStringLiteral("确定");
        QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("取消");
        QTest::newRow("yes") << int(QDialogButtonBox::Yes) << QStringLiteral("是");
        QTest::newRow("no") << int(QDialogButtonBox::No) << QStringLiteral("否");
    }
    void toolkitTextsAreChinese() {
        QFETCH(int, button);
        QFETCH(QString, text);
        // Loaded again for each row; the check also makes sure the translation files are found,
        // since otherwise the buttons would still read in English.
        QVERIFY(gui::frame::loadToolkitTranslations(*qApp));
        QDialogButtonBox box(static_cast<QDialogButtonBox::StandardButton>(button));
        const QString shown = box.button(static_cast<QDialogButtonBox::StandardButton>(button))->text();
        // Only the first text.size() characters are compared, so anything the translation adds
        // after the expected words does not fail the row.
        QCOMPARE(shown.left(text.size()), text);
    }

    void editMenusAreChinese() {
        QVERIFY(gui::frame::loadToolkitTranslations(*qApp));
        // The field holds text, so the menu's copy and select-all entries are built for a
        // non-empty line.
        QLineEdit field(QStringLiteral("8456"));
        // The caller owns the menu that createStandardContextMenu returns, so the unique_ptr
        // deletes it at the end of the test.
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        const QStringList texts = actionTexts(*menu);
        // Matched by prefix, so a shortcut or an accelerator written after the word still counts.
        auto has = [&texts](const QString& start) {
            return std::any_of(texts.begin(), texts.end(), [&start](const QString& t) { return t.startsWith(start); });
        };
        QVERIFY2(has(QStringLiteral("复制")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(has(QStringLiteral("全选")), qPrintable(texts.join(QLatin1Char('|'))));
    }

    // The program's locale is Chinese whatever the system's: the default locale, and the sizes
    // and dates of the toolkit's file dialog, which would otherwise follow the system's ("11 Dec",
    // "0 bytes").
    void fileDialogsWriteSizesAndDatesInChinese() {
        // The default locale is kept here and put back at the end, so the later tests run under
        // the locale they started with.
        const QLocale before;
        QVERIFY(gui::frame::useProgramLocale(*qApp));
        QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("site.sppile")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Five bytes, so the size column must read as the Chinese locale writes a size of 5.
        file.write("12345");
        file.close();
        // The folder gives a row whose size column must stay empty.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));

        QFileDialog dialog(nullptr, QStringLiteral("打开项目"), folder.path());
        // The toolkit's own dialog is needed: a native dialog has no proxy model to check.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        auto* model = dynamic_cast<QAbstractProxyModel*>(dialog.proxyModel());
        // The proxy must be the program's own model, the one that rewrites sizes and dates in the
        // program's locale.
        QVERIFY(dynamic_cast<gui::frame::FileDialogLocale::Model*>(model));
        auto* files = qobject_cast<QFileSystemModel*>(model->sourceModel());
        QVERIFY(files);
        // Indices from the file system model must pass through the proxy, because the proxy holds
        // the texts the dialog shows.
        const QModelIndex site = model->mapFromSource(files->index(file.fileName()));
        const QModelIndex sub = model->mapFromSource(files->index(folder.filePath(QStringLiteral("sub"))));
        QVERIFY(site.isValid() && sub.isValid());
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        // Retried because QFileSystemModel reads the folder in the background and its rows fill in
        // later; column 1 is the size and column 3 the date modified.
        QTRY_COMPARE(site.siblingAtColumn(1).data().toString(), chinese.formattedDataSize(5));
        QCOMPARE(site.siblingAtColumn(3).data().toString(),
                 chinese.toString(QFileInfo(file.fileName()).lastModified(), QLocale::ShortFormat));
        // Makes sure the Chinese text differs from the C locale's, so the comparison above cannot
        // pass by the two being alike.
        QVERIFY(site.siblingAtColumn(1).data().toString() != QLocale::c().formattedDataSize(5));
        QCOMPARE(sub.siblingAtColumn(1).data().toString(), QString()); // a folder has no size
        QCOMPARE(site.data().toString(), QStringLiteral("site.sppile"));
        dialog.close();
        // Restores only the default locale; other things useProgramLocale may have set stay as
        // they are.
        QLocale::setDefault(before);
    }

    // Each module window says which module it is: its name after the title all three share, and
    // under the heading; module 3 says in words that it is for research.
    void eachModuleNamesItself_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("name");
        // The three names must appear both after the shared title and in the heading label.
        QTest::newRow("module 1") << 1 << QStringLiteral("侧阻端阻综合计算(单层基岩)");
        QTest::newRow("module 2") << 2 << QStringLiteral("侧阻端阻分解计算(多层基岩)");
        QTest::newRow("module 3") << 3 << QStringLiteral("侧阻端阻综合计算(拓展研究，仅供研究)");
    }
    void eachModuleNamesItself() {
        QFETCH(int, module);
        QFETCH(QString, name);
        test::AnyWindowFixture f(makeModule(module));
        // Module 3 opens on a notice; "cbt_tongyi" takes the window past it to the page with the
        // heading.
        if (module == 3)
            f.click("cbt_tongyi");
        // The shared title, an em dash with a space on each side, then the module's name.
        QCOMPARE(f.window.windowTitle(), QStringLiteral("嵌岩桩承载力计算 (DBJ52/T088-2018) — ") + name);
        QCOMPARE(f.get<QLabel>("lb_cxm")->text(), QStringLiteral("嵌岩桩承载力计算"));
        auto* heading = f.get<QLabel>("lb_mokuai");
        QCOMPARE(heading->text(), name);
        QVERIFY(heading->isVisible());
    }

    void opensAtTheDesignSizeWhereTheScreenHoldsIt_data() {
        QTest::addColumn<QSize>("design");
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("opening");
        // The rows bear out one rule: the width stays at the design width and the height is the
        // design height capped at the available height less 40; "large screen": 764 < 1040 − 40,
        // so 764 stays.
        QTest::newRow("large screen") << QSize(370, 764) << QSize(1920, 1040) << QSize(370, 764);
        // 840 − 40 = 800 equals the design height, so the whole 800 is kept.
        QTest::newRow("just enough") << QSize(370, 800) << QSize(1366, 840) << QSize(370, 800);
        // 728 − 40 = 688 < 800, so the window opens 688 high.
        QTest::newRow("laptop with a panel") << QSize(370, 800) << QSize(1366, 728) << QSize(370, 688);
        QTest::newRow("720 high") << QSize(370, 764) << QSize(1280, 720) << QSize(370, 680);
        // The width stays 370 although only 360 is available; the height is 600 − 40 = 560.
        QTest::newRow("narrow and short") << QSize(370, 764) << QSize(360, 600) << QSize(370, 560);
    }
    void opensAtTheDesignSizeWhereTheScreenHoldsIt() {
        QFETCH(QSize, design);
        QFETCH(QSize, available);
        QFETCH(QSize, opening);
        // openingSize is static, so the rule is checked with no window built.
        QCOMPARE(gui::frame::ModuleWindow::openingSize(design, available), opening);
    }

    void windowsResizeAndFitAShortScreen_data() {
        QTest::addColumn<int>("module");
        QTest::newRow("module 1") << 1;
        QTest::newRow("module 2") << 2;
        QTest::newRow("module 3") << 3;
    }
    void windowsResizeAndFitAShortScreen() {
        QFETCH(int, module);
        test::AnyWindowFixture f(makeModule(module));
        if (module == 3)
            f.click("cbt_tongyi"); // past the warning to the inputs
        // A 720-pixel screen less a title bar of 40.
        const int shortHeight = 680;
        // A minimum different from the maximum means the window can be resized at all.
        QVERIFY(f.window.minimumSize() != f.window.maximumSize());
        // Both the set minimum and the layout's minimum hint must allow 680, or the resize below
        // would be refused or grown.
        QVERIFY2(f.window.minimumHeight() <= shortHeight, qPrintable(QString::number(f.window.minimumHeight())));
        QVERIFY2(f.window.minimumSizeHint().height() <= shortHeight,
                 qPrintable(QString::number(f.window.minimumSizeHint().height())));
        f.window.resize(370, shortHeight);
        // Retried because the window manager may apply the new size only after events are
        // processed.
        QTRY_COMPARE(f.window.size(), QSize(370, shortHeight));
        // The inputs stay reachable: the input layer scrolls within the shorter window.
        auto* compute = f.button("cbt_compute");
        QVERIFY(compute);
        auto* scroll = f.get<QScrollArea>("MainFormScroll");
        QVERIFY(scroll);
        // Scrolls the input layer until the compute button is inside the viewport.
        scroll->ensureWidgetVisible(compute);
        // No horizontal scrolling: the inputs must fit the window's width.
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        // The button's bottom edge, in the window's coordinates, must lie within the 680 pixels.
        const QPoint at = compute->mapTo(&f.window, QPoint(0, compute->height()));
        QVERIFY2(at.y() <= shortHeight, qPrintable(QString::number(at.y())));
    }

    // A laptop's screen: every layer of every module window opens with its buttons and its status
    // line whole, the inputs scrolling above them when they must; after "计算" the results are in view.
    void layersKeepTheirButtonsInViewOnALaptop_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<QSize>("screen");
        // Six rows, each module on each of the two laptop screens.
        for (int module = 1; module <= 3; ++module)
            for (const QSize screen : {QSize(1366, 768), QSize(1280, 720)})
                QTest::addRow("module %d, %dx%d", module, screen.width(), screen.height())
                    << module << screen;
    }
    void layersKeepTheirButtonsInViewOnALaptop() {
        QFETCH(int, module);
        QFETCH(QSize, screen);
        // The room a desktop's title bar and panel take.
        const int allowance = 40;
        // For module 1 on 1280×720 this gives 370×680, exactly the screen less the 40-pixel
        // allowance, which the next line checks.
        const QSize opening = gui::frame::ModuleWindow::openingSize({370, designHeight(module)}, screen);
        QVERIFY(opening.height() <= screen.height() - allowance);
        test::AnyWindowFixture f(makeModule(module));
        f.window.resize(opening);
        QTRY_COMPARE(f.window.size(), opening);
        // Module 3 first shows its notice, whose two buttons must be whole before the inputs are
        // reached.
        if (module == 3) {
            verifyWhole(f.window, {QStringLiteral("cbt_tongyi"), QStringLiteral("cbt_butongyi")});
            f.click("cbt_tongyi");
        }
        verifyWhole(f.window, {QStringLiteral("cbt_compute"), QStringLiteral("cbt_YouHua"),
                               QStringLiteral("cbt_tuichu"), QStringLiteral("img_logo")});
        // Nothing of the inputs is cut at the right beside the scroll bar: the layer, its groups
        // and their fields are as wide as the room the scroll area has, or narrower.
        auto* scroll = f.get<QScrollArea>("MainFormScroll");
        // Retried because the scroll area sets its content width only after the layout has run.
        QTRY_VERIFY2(
            scroll->widget()->width() <= scroll->viewport()->width(),
            qPrintable(
                QStringLiteral("%1 > %2").arg(scroll->widget()->width()).arg(scroll->viewport()->width())));
        // Only visible combo boxes, line edits and group boxes are checked; labels and hidden
        // fields are passed over.
        for (QWidget* field : scroll->widget()->findChildren<QWidget*>()) {
            if (!field->isVisible() || !(qobject_cast<QComboBox*>(field) || qobject_cast<QLineEdit*>(field) ||
                                         qobject_cast<QGroupBox*>(field)))
                continue;
            // geometry().right() is x + width − 1, so being less than the parent's width means the
            // field's last pixel lies inside its parent.
            QVERIFY2(field->geometry().right() < field->parentWidget()->width(),
                     qPrintable(field->objectName()));
            // The field's right edge in the viewport's coordinates, which catches a field that
            // fits its group while the group itself is cut.
            const int right = field->mapTo(scroll->viewport(), QPoint(field->width(), 0)).x();
            QVERIFY2(right <= scroll->viewport()->width(), qPrintable(field->objectName()));
        }
        // A value of "0" makes the calculation stop at a check, which is what brings the status
        // line into view.
        f.type("cbe_dd", QStringLiteral("0")); // a check that stops: the status line shows
        f.click("cbt_compute");
        verifyWhole(f.window, {QStringLiteral("lb_shuoming")});
        // A valid value lets the next compute produce the results group and its view button.
        f.type("cbe_dd", QStringLiteral("1000"));
        f.click("cbt_compute");
        verifyWhole(f.window, {QStringLiteral("cbt_View"), QStringLiteral("gpb_jisuanjieguo")});

        // The view button opens the result layer; "cbt_Exit" leaves it again before the
        // optimisation layer is tried.
        f.click("cbt_View");
        verifyWhole(f.window,
                    {QStringLiteral("cbt_Exit"), QStringLiteral("cbt_Save"), QStringLiteral("cbt_SaveAs"),
                     QStringLiteral("cbt_sanchu"), QStringLiteral("cbt_ExportPdf"),
                     QStringLiteral("cbt_Print"), QStringLiteral("cbt_ExportExcel"),
                     QStringLiteral("tcb_meoFontSize"), QStringLiteral("cbt_PageBook")});
        f.click("cbt_Exit");

        // The optimisation layer's buttons and its status line, in turn, must be whole in the same
        // window size.
        f.click("cbt_YouHua");
        verifyWhole(f.window, {QStringLiteral("cbt_YHchart"), QStringLiteral("cbt_zhangkai"),
                               QStringLiteral("cbt_YHexportExcel"), QStringLiteral("cbt_YHcompute"),
                               QStringLiteral("cbt_YHsaixuan"), QStringLiteral("cbt_YHsave"),
                               QStringLiteral("cbt_YHfanhui"), QStringLiteral("lb_YHxingxi")});
    }

    // The windows a module window opens beside it fit the smaller laptop's screen too.
    void dialogsFitALaptop() {
        // The 1280×720 screen less the same 40 pixels for the title bar and panel.
        const QSize room(1280, 720 - 40);
        gui::solve::SolveDialog depth(gui::solve::SolveDialog::Form::SocketDepth, true);
        gui::solve::SolveDialog layer(gui::solve::SolveDialog::Form::BottomLayer, false);
        // Built with an empty argument, then given a capacity curve worked from default module-1
        // inputs so that it shows a real chart.
        gui::charts::ChartWindow chart({});
        chart.showCapacity(charts::capacityCurve(module1::Inputs{}));
        // The site window's pile: its profile beside its calculation.
        gui::windows::SiteDrawingDialog pile(QStringLiteral("桩"), new QWidget, QStringLiteral("<p>计算</p>"), {});
        // The dialog lives on the stack, so it must not delete itself when closed, whatever its
        // constructor set.
        pile.setAttribute(Qt::WA_DeleteOnClose, false);
        for (QWidget* window : std::initializer_list<QWidget*>{&depth, &layer, &chart, &pile}) {
            window->show();
            // expandedTo returns the room unchanged only when the window is no wider and no
            // taller; a 1300×600 window would give 1300×680 and fail.
            QVERIFY2(room.expandedTo(window->size()) == room, window->metaObject()->className());
            // The minimum hint must fit too, so the layout could not later insist on more than the
            // room.
            QVERIFY(room.expandedTo(window->minimumSizeHint()) == room);
        }
    }

    // The site window on either laptop: it opens within the room, and its buttons, the settings,
    // the grids, the table and the status line are whole; a pile's window fits beside it.
    void theSiteWindowFitsALaptop_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }
    void theSiteWindowFitsALaptop() {
        QFETCH(QSize, screen);
        // For 1366×768 the room is 1366×728; for 1280×720 it is 1280×680.
        const QSize room = screen - QSize(0, 40);
        gui::windows::SiteWindow window;
        // Checked before showing, so a layout that needs more than the room fails even if the
        // window manager would clip it.
        QVERIFY(room.expandedTo(window.minimumSizeHint()) == room);
        window.show();
        window.resize(room);
        QTRY_COMPARE(window.size(), room);
        verifyWhole(window, {QStringLiteral("cbt_daoruzuankong"), QStringLiteral("cbt_daoruzhuangwei"),
                             QStringLiteral("cbt_daorushezhi"), QStringLiteral("cbt_sheji"),
                             QStringLiteral("ckb_wujie"), QStringLiteral("cbt_poumian"),
                             QStringLiteral("cbt_daochubiao"), QStringLiteral("cbt_baocunwenben"),
                             QStringLiteral("lb_xingxi"), QStringLiteral("ckb_ruanzhiyan"),
                             QStringLiteral("edt_zuidajuli"), QStringLiteral("cbb_chengzhuanggongyi")});
        // Each grid and the result table keep at least 150 pixels of height, so they stay usable
        // beside the controls.
        for (const char* view : {"tv_zuankong", "tv_zhuangwei", "tv_zhuangchangbiao"})
            QVERIFY2(window.findChild<QWidget*>(QString::fromLatin1(view))->height() >= 150, view);
    }

    // The table page lines up: in the views' font a CJK character takes exactly two Latin columns
    // at every size of the slider, so that a row with "完整" is as wide as its columns say, as one
    // with "较完整" is.
    void tablePageColumnsLineUp() {
        test::WindowFixture<gui::windows::Module1Window> f;
        // The first compute runs on the defaults; the second, after the field is set to "完整",
        // gives the page a row with that shorter text.
        f.click("cbt_compute");
        f.type("cbe_yswzcd", QStringLiteral("完整"));
        f.click("cbt_compute");
        f.click("cbt_View");
        f.click("cbt_PageBook");
        auto* table = f.get<QPlainTextEdit>("meo_jisuanjieguo_Xls");
        QVERIFY(table->isVisible());
        const QStringList lines = table->toPlainText().split(QLatin1Char('\n'));
        // Only lines made of characters below 0x80 or from 0x1000 to 0x9FA5 are measured; any line
        // with another character is passed over.
        auto plainColumns = [](const QString& line) {
            return std::all_of(line.begin(), line.end(), [](QChar c) {
                return c.unicode() < 0x80 || (c.unicode() >= 0x1000 && c.unicode() <= 0x9FA5);
            });
        };
        const QFont atStart = table->font();
        // At the starting font, the character 0x5B8C must be exactly two '0' digits wide.
        QCOMPARE(QFontMetrics(atStart).horizontalAdvance(QChar(0x5B8C)),
                 2 * QFontMetrics(atStart).horizontalAdvance(QLatin1Char('0')));
        auto* slider = f.get<QSlider>("tcb_meoFontSize");
        // Every slider position changes the font, and the equal widths must hold at each one, not
        // only at the start.
        for (int size = slider->minimum(); size <= slider->maximum(); ++size) {
            slider->setValue(size);
            // Floating-point metrics, so a half-pixel difference is not lost to rounding.
            const QFontMetricsF metrics(table->font());
            const qreal column = metrics.horizontalAdvance(QLatin1Char('0'));
            QCOMPARE(metrics.horizontalAdvance(QChar(0x5B8C)), 2 * column);
            int rowsWithIntact = 0;
            for (const QString& line : lines) {
                if (!plainColumns(line))
                    continue;
                // The spaces on both sides make a row with "较完整" not count, since 较 stands before
                // the word there; exactly one row must match.
                rowsWithIntact += line.contains(QStringLiteral(" 完整 ")) ? 1 : 0;
                // The line's width in pixels must equal its display width in columns times one
                // digit: a line counted as 12 columns must measure 12 digit widths.
                QVERIFY2(metrics.horizontalAdvance(line) == core::displayWidth(line.toStdString()) * column,
                         qPrintable(QStringLiteral("%1 px: %2").arg(size).arg(line)));
            }
            QCOMPARE(rowsWithIntact, 1);
        }
    }

    void aWiderWindowShowsTheBookWhole() {
        test::WindowFixture<gui::windows::Module1Window> f;
        f.click("cbt_compute");
        f.click("cbt_View");
        auto* book = f.get<QPlainTextEdit>("meo_jisuanjieguo_Doc");
        const int narrow = book->width();
        // 530 pixels wider than the 370 the window opens at; the book must take all of that width
        // and need no horizontal scroll bar.
        f.window.resize(900, 764);
        QTRY_COMPARE(f.window.width(), 900);
        QTRY_VERIFY(book->width() >= narrow + 900 - 370);
        QCOMPARE(book->horizontalScrollBar()->maximum(), 0);
    }

    void resultColumnsHoldTheirWidestTexts_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("widest");
        // The widest text each of the result columns must hold, by column number.
        QTest::newRow("candidate number") << 0 << QStringLiteral("ZH-10000000");
        QTest::newRow("d") << 2 << QStringLiteral("10000.00");
        QTest::newRow("Ra") << 4 << QStringLiteral("128029.99");
        QTest::newRow("Rc") << 5 << QStringLiteral("128029.99");
    }
    void resultColumnsHoldTheirWidestTexts() {
        QFETCH(int, column);
        QFETCH(QString, widest);
        test::WindowFixture<gui::windows::Module1Window> f;
        // Both the result grid and the filtered grid share these columns, so each is checked.
        for (const char* name : {"Grid2_Youhuajieguo", "Grid3_Youhuasaixuan"}) {
            auto* view = f.get<QTableView>(name);
            QVERIFY(view);
            // Measured against the room left after the margins, not against the whole column
            // width.
            QVERIFY2(QFontMetrics(view->font()).horizontalAdvance(widest) <= textRoom(*view, view->columnWidth(column)),
                     name);
        }
    }

    void sortedHeadersFitTheirColumns() {
        test::WindowFixture<gui::windows::Module1Window> f;
        f.click("cbt_YouHua");
        f.click("cbt_YHcompute");
        // Waits for the background optimisation to finish, so that the header has rows to sort.
        QTRY_COMPARE(f.get<QLabel>("lb_YHxingxi")->text(), QStringLiteral("计算完成，桩数：3456 根"));
        auto* view = f.get<QTableView>("Grid2_Youhuajieguo");
        QHeaderView* header = view->horizontalHeader();
        const int raSection = 4;
        // The first click sorts ascending and must add "▲", the second descending and "▼"; the
        // marked header must still fit its column each time.
        for (const QString& mark : {QStringLiteral("▲"), QStringLiteral("▼")}) {
            emit header->sectionClicked(raSection);
            const QString text = view->model()->headerData(raSection, Qt::Horizontal).toString();
            QVERIFY2(text.endsWith(mark), qPrintable(text));
            QVERIFY2(header->sectionSizeHint(raSection) <= view->columnWidth(raSection), qPrintable(text));
        }
        // Afterwards every column's header, marks included, must fit its column.
        for (int column = 0; column < view->model()->columnCount(); ++column)
            QVERIFY2(header->sectionSizeHint(column) <= view->columnWidth(column), qPrintable(QString::number(column)));
    }

    void rockLayerHeadersAndValuesFit() {
        test::WindowFixture<gui::windows::Module2Window> f;
        auto* grid = f.get<QTableWidget>("StringGrid_QB2");
        QVERIFY(grid);
        // Every column as it is when on show, whatever the settings hide.
        for (int column = 0; column < grid->columnCount(); ++column)
            grid->setColumnHidden(column, false);
        QHeaderView* header = grid->horizontalHeader();
        // The header keeps its leading spaces, and it is compared as it is written.
        QCOMPARE(grid->horizontalHeaderItem(module2::kColFrk)->text(), QStringLiteral("   frk(MPa)"));
        for (int column = 0; column < grid->columnCount(); ++column) {
            QVERIFY2(header->sectionSizeHint(column) <= grid->columnWidth(column), qPrintable(QString::number(column)));
        }
        const QFontMetrics metrics(grid->font());
        for (int column : {module2::kColFrk, module2::kColQuk})
            QVERIFY(metrics.horizontalAdvance(QStringLiteral("16912.24")) <= textRoom(*grid, grid->columnWidth(column)));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot in turn.
QTEST_MAIN(WindowFitTest)
#include "windowfit_test.moc"
