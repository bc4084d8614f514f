// The site window over the example karst site: the files imported, pasted and edited, every fault
// listed before anything is designed, the design on its worker thread (progress, 取消), the
// pile-length table sorted by its figures and filtered, the pile's and the section's drawings, the
// files it writes, and the site kept by the project.

#include "engine/site/sitedrawings.h"
#include "engine/core/textfile.h"
#include "engine/export/sheetfiles.h"
#include "engine/project/sitesettings.h"
#include "engine/site/sitedesign.h"
#include "engine/site/sitebook.h"
#include "engine/site/sitereader.h"
#include "engine/site/sitetables.h"
#include "gui/charts/drawingview.h"
#include "gui/frame/booknames.h"
#include "gui/frame/qttext.h"
#include "gui/windows/sitedrawingdialog.h"
#include "gui/windows/sitegrid.h"
#include "gui/windows/sitetablemodel.h"
#include "gui/windows/sitewindow.h"
#include "pdfreading.h"
#include "windows/launcherfixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTableView>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace sp;
using gui::windows::SiteGridModel;
using gui::windows::SiteTableModel;
using gui::windows::SiteWindow;

namespace {

QString example(const char* file) { return QStringLiteral(SOCKETPILE_EXAMPLES "/site/") + QString::fromLatin1(file); }

std::filesystem::path examplePath(const char* file) { return gui::frame::pathOf(example(file)); }

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What `socketpile-cli design` works from: the example files read and designed by the engine.
struct Reference {
    Reference() {
        settings = project::readSiteSettings(examplePath("settings.json"));
        site = site::readSite(examplePath("boreholes.csv"), examplePath("piles.csv"), settings);
        designs = site::designSite(site, settings);
    }
    site::Settings settings;
    site::Site site;
    std::vector<site::Design> designs;
};

const Reference& reference() {
    static const Reference made;
    return made;
}

struct SiteFixture {
    SiteFixture() {
        window.setMessageSink(&messages);
        window.setFileChooser(&files);
        window.setDocumentsFolder(folder.path() + QStringLiteral("/Documents"));
        window.setClock([] { return test::kFixedMoment; });
        window.show();
    }
    template <class T> T* get(const char* name) { return window.findChild<T*>(QString::fromLatin1(name)); }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    void open(const char* button, const QString& path) {
        files.openAnswer = path;
        click(button);
    }
    void importExample() {
        open("cbt_daoruzuankong", example("boreholes.csv"));
        open("cbt_daoruzhuangwei", example("piles.csv"));
        open("cbt_daorushezhi", example("settings.json"));
    }
    // "设计", and the design to its end.
    bool designed() {
        click("cbt_sheji");
        return QTest::qWaitFor([this] { return !window.designing(); }, 60000) && window.designed();
    }
    QTableView* results() { return get<QTableView>("tv_zhuangchangbiao"); }
    // A column of the result view as it shows it now, by the column's title.
    int column(const char* title) {
        const auto& columns = site::tableColumns();
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].title == title)
                return static_cast<int>(c);
        return -1;
    }
    QVariantList shown(int column, int role = SiteTableModel::kSortRole) {
        QVariantList values;
        QAbstractItemModel* model = results()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            values << model->index(r, column).data(role);
        return values;
    }
    QString path(const QString& name) const { return folder.path() + QLatin1Char('/') + name; }

    QTemporaryDir folder;
    test::RecordingMessages messages;
    test::FakeFiles files;
    SiteWindow window;
};

bool isNumber(const QVariant& v) { return v.typeId() == QMetaType::Double; }

class FakeNames : public gui::frame::BookNames {
public:
    std::optional<handin::TitleBlock> askNames(QWidget*, const handin::TitleBlock&) override { return answer; }
    std::optional<handin::TitleBlock> answer = handin::TitleBlock{"贵阳某商业综合体", "1#楼桩基", "张三", "李四", "王五", ""};
};

} // namespace

class SiteWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The three files imported, designed: the table holds the rows the command line's table holds,
    // text for text, the piles without an answer red; it sorts by the figures (桩长's numbers, not
    // their texts; 桩号 naturally), keeps the piles without a length after the others either way,
    // and shows only the piles without an answer on demand.
    void importsDesignsSortsAndFilters() {
        SiteFixture f;
        // A new window's grids start from the header rows the example files have.
        QCOMPARE(f.window.boreholesGrid()->rows().at(0),
                 site::readTable(examplePath("boreholes.csv")).rows.at(0).cells);
        QCOMPARE(f.window.pilesGrid()->rows().at(0), site::readTable(examplePath("piles.csv")).rows.at(0).cells);

        f.importExample();
        QCOMPARE(f.get<QLabel>("lb_zkwenjian")->text(), QStringLiteral("boreholes.csv"));
        QVERIFY(f.messages.messages.isEmpty());
        QVERIFY(f.designed());
        const Reference& ref = reference();
        QCOMPARE(f.window.designs(), ref.designs);
        const handin::Sheet expected = site::tableSheet(ref.site, ref.designs);
        QAbstractItemModel* view = f.results()->model();
        QCOMPARE(view->rowCount(), 30);
        QCOMPARE(view->columnCount(), static_cast<int>(expected.sheetColumns.size()));
        int failed = 0;
        for (int r = 0; r < view->rowCount(); ++r) {
            for (int c = 0; c < view->columnCount(); ++c)
                QCOMPARE(view->index(r, c).data().toString(), gui::frame::q(expected.rows[r][c].text));
            const bool red = view->index(r, 0).data(Qt::ForegroundRole).value<QBrush>().color() == Qt::red;
            QCOMPARE(red, expected.flagged(r));
            failed += red;
        }
        QVERIFY(failed > 0);
        QVERIFY(f.get<QLabel>("lb_xingxi")->text().contains(QStringLiteral("无解 %1 根").arg(failed)));

        QHeaderView* header = f.results()->horizontalHeader();
        const int length = f.column("桩长");
        header->setSortIndicator(length, Qt::AscendingOrder);
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            header->setSortIndicator(length, order);
            const QVariantList values = f.shown(length);
            const auto firstBlank = std::find_if(values.begin(), values.end(), [](const QVariant& v) { return !isNumber(v); });
            QCOMPARE(std::count_if(firstBlank, values.end(), isNumber), 0); // no figure after a blank
            QCOMPARE(static_cast<int>(values.end() - firstBlank), failed);
            for (auto it = values.begin(); it + 1 < firstBlank; ++it)
                QVERIFY(order == Qt::AscendingOrder ? it->toDouble() <= (it + 1)->toDouble()
                                                    : it->toDouble() >= (it + 1)->toDouble());
        }
        // Ra by its numbers: by their texts "12337" would come before "6739".
        const int ra = f.column("Ra");
        header->setSortIndicator(ra, Qt::AscendingOrder);
        const QVariantList raValues = f.shown(ra);
        QVERIFY(std::is_sorted(raValues.begin(), raValues.end(), [](const QVariant& a, const QVariant& b) {
            return isNumber(a) && isNumber(b) ? a.toDouble() < b.toDouble() : isNumber(a) && !isNumber(b);
        }));
        QStringList raTexts;
        for (const QVariant& v : f.shown(ra, Qt::DisplayRole))
            raTexts << v.toString();
        QStringList byText = raTexts;
        byText.sort();
        QVERIFY(raTexts != byText);
        header->setSortIndicator(0, Qt::AscendingOrder);
        const QVariantList names = f.shown(0, Qt::DisplayRole);
        QCOMPARE(names.mid(0, 3), (QVariantList{QStringLiteral("ZH1"), QStringLiteral("ZH2"), QStringLiteral("ZH3")}));
        QCOMPARE(names.at(9).toString(), QStringLiteral("ZH10"));

        f.get<QCheckBox>("ckb_wujie")->setChecked(true);
        QCOMPARE(view->rowCount(), failed);
        for (int r = 0; r < failed; ++r)
            QVERIFY(view->index(r, 0).data(SiteTableModel::kFlaggedRole).toBool());
        f.get<QCheckBox>("ckb_wujie")->setChecked(false);
        QCOMPARE(view->rowCount(), 30);
    }

    // A fault in either grid or in the settings is listed with its grid, row and column (each hole
    // once, its piles not blamed for it) and nothing is designed until all are mended; a
    // double-click on a fault goes to its cell. A file that does not read is listed and leaves the
    // grid as it was.
    void listsEveryFaultAndDesignsNothingUntilMended() {
        SiteFixture f;
        f.importExample();
        QVERIFY(f.designed());
        SiteGridModel* holes = f.window.boreholesGrid();
        SiteGridModel* piles = f.window.pilesGrid();
        const QModelIndex bottom = holes->index(6, 4);  // row 7, 层底深度 of ZK2
        const QModelIndex bottom2 = holes->index(8, 4); // row 9, ZK2 again
        const QModelIndex d = piles->index(2, 5);       // row 3, d of ZH2
        const QString bottomText = bottom.data().toString(), bottom2Text = bottom2.data().toString(),
                      dText = d.data().toString();
        holes->setData(bottom, QStringLiteral("x"), Qt::EditRole);
        QVERIFY(!f.window.designed()); // a change puts the design aside
        QCOMPARE(f.results()->model()->rowCount(), 0);
        holes->setData(bottom2, QStringLiteral("1"), Qt::EditRole);
        piles->setData(d, QStringLiteral("0"), Qt::EditRole);
        f.get<QLineEdit>("edt_buchang")->setText(QStringLiteral("0"));
        f.click("cbt_sheji");
        QVERIFY(!f.window.designing());
        QVERIFY(!f.window.designed());
        const QStringList faults = f.window.faults();
        QCOMPARE(faults.size(), 3);
        QVERIFY2(faults[0].startsWith(QStringLiteral("boreholes.csv 第 7 行，“层底深度”列：")), qPrintable(faults[0]));
        QVERIFY2(faults[1].startsWith(QStringLiteral("piles.csv 第 3 行，“d”列：")), qPrintable(faults[1]));
        QCOMPARE(faults[2], QStringLiteral("设计参数：step: must be at least 1 mm, not 0"));
        QVERIFY(f.get<QListWidget>("lst_cuowu")->isVisible());
        QCOMPARE(f.results()->model()->rowCount(), 0);
        QVERIFY(f.get<QLabel>("lb_xingxi")->text().contains(QStringLiteral("3 处错误")));

        auto* list = f.get<QListWidget>("lst_cuowu");
        emit list->itemDoubleClicked(list->item(1));
        QCOMPARE(f.get<QTableView>("tv_zhuangwei")->currentIndex(), d);

        holes->setData(bottom, bottomText, Qt::EditRole);
        holes->setData(bottom2, bottom2Text, Qt::EditRole);
        piles->setData(d, dText, Qt::EditRole);
        f.get<QLineEdit>("edt_buchang")->setText(QStringLiteral("50"));
        QVERIFY(f.designed());
        QCOMPARE(f.window.designs(), reference().designs);
        QVERIFY(!f.get<QListWidget>("lst_cuowu")->isVisible());

        // A file that does not read: listed with its row, the grid kept.
        const QString broken = f.path(QStringLiteral("broken.csv"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("桩号,d\nZH1,\"1000\n");
        file.close();
        const SiteGridModel::Rows before = piles->rows();
        f.open("cbt_daoruzhuangwei", broken);
        QCOMPARE(piles->rows(), before);
        QCOMPARE(f.window.faults().size(), 1);
        QVERIFY2(f.window.faults()[0].startsWith(QStringLiteral("broken.csv 第 2 行")), qPrintable(f.window.faults()[0]));
    }

    // Rows copied from a spreadsheet paste at the current cell, the grid growing as needed, in
    // pieces and over what is there; a quoted cell keeps its tab. The pasted site designs as the
    // imported one.
    void pastesRowsFromASpreadsheet() {
        SiteFixture f;
        const auto tabbed = [](const char* file, int from, int to) {
            const site::Table table = site::readTable(examplePath(file));
            QString text;
            for (int r = from; r < to && r < static_cast<int>(table.rows.size()); ++r) {
                QStringList cells;
                for (const std::string& cell : table.rows[r].cells)
                    cells << gui::frame::q(cell);
                text += cells.join(u'\t') + QStringLiteral("\r\n");
            }
            return text;
        };
        auto* holesView = f.get<QTableView>("tv_zuankong");
        auto* pilesView = f.get<QTableView>("tv_zhuangwei");
        const auto paste = [](QTableView* view, int row, int column, const QString& text) {
            view->setCurrentIndex(view->model()->index(row, column));
            QApplication::clipboard()->setText(text);
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        };
        paste(holesView, 0, 0, tabbed("boreholes.csv", 0, 1000));
        paste(pilesView, 0, 0, tabbed("piles.csv", 0, 11));
        paste(pilesView, 11, 0, tabbed("piles.csv", 11, 1000));
        QCOMPARE(f.window.boreholesGrid()->rows(), SiteGridModel::rowsOf(site::readTable(examplePath("boreholes.csv"))));
        QCOMPARE(f.window.pilesGrid()->rows(), SiteGridModel::rowsOf(site::readTable(examplePath("piles.csv"))));
        f.open("cbt_daorushezhi", example("settings.json"));
        QVERIFY(f.designed());
        QCOMPARE(f.window.designs(), reference().designs);

        // Over what is there, a block in the middle; a quoted cell with a tab and a doubled quote.
        paste(pilesView, 30, 0, QStringLiteral("ZH31\t\"ZK\t1\"\"\"\r\nZH32\tZK1\r\n"));
        const SiteGridModel::Rows& rows = f.window.pilesGrid()->rows();
        QCOMPARE(rows.size(), 32u);
        QCOMPARE(rows[30].at(0), std::string("ZH31"));
        QCOMPARE(rows[30].at(1), std::string("ZK\t1\""));
        QCOMPARE(rows[30].at(5), std::string("1000")); // ZH30's d, where nothing was pasted
        QCOMPARE(rows[31].at(0), std::string("ZH32"));
        QVERIFY(!f.window.designed());
    }

    // Three thousand piles design on the worker thread: "设计" returns at once and "取消" stops
    // it with nothing designed; run to its end, the window goes on taking events while it works
    // (its progress bar shows the piles designed so far) and gives the engine's design.
    void designsThreeThousandPilesOffTheWindowAndCancels() {
        SiteFixture f;
        f.importExample();
        SiteGridModel::Rows piles = {site::pileColumnNames()};
        const site::Table example = site::readTable(examplePath("piles.csv"));
        for (int k = 0; k < 3000; ++k) {
            std::vector<std::string> row = example.rows[1 + k % 30].cells;
            row[0] = "P" + std::to_string(k + 1);
            piles.push_back(row);
        }
        f.window.pilesGrid()->setRows(piles);
        f.window.setDesignThreads(1);
        f.get<QLineEdit>("edt_buchang")->setText(QStringLiteral("1")); // a toe every mm: a second of work
        f.click("cbt_sheji");
        QVERIFY(f.window.designing());
        QVERIFY(f.get<QPushButton>("cbt_quxiao")->isVisible());
        QVERIFY(!f.get<QPushButton>("cbt_sheji")->isEnabled());
        QVERIFY(!f.get<QTableView>("tv_zhuangwei")->isEnabled());
        f.click("cbt_quxiao");
        QTRY_VERIFY(!f.window.designing());
        QVERIFY(!f.window.designed());
        QCOMPARE(f.results()->model()->rowCount(), 0);
        QVERIFY(f.get<QLabel>("lb_xingxi")->text().contains(QStringLiteral("已取消")));
        QVERIFY(!f.get<QPushButton>("cbt_quxiao")->isVisible());
        QVERIFY(f.get<QTableView>("tv_zhuangwei")->isEnabled());

        auto* progress = f.get<QProgressBar>("pb_sheji");
        QList<int> shown;
        connect(progress, &QProgressBar::valueChanged, this, [&shown](int value) { shown << value; });
        QVERIFY(f.designed());
        QCOMPARE(progress->maximum(), 3000);
        QVERIFY2(std::any_of(shown.begin(), shown.end(), [](int v) { return v > 0 && v < 3000; }),
                 "no progress shown while designing");
        QVERIFY(std::is_sorted(shown.begin(), shown.end()));
        QCOMPARE(f.results()->model()->rowCount(), 3000);
        site::Settings settings = reference().settings;
        settings.step = 1;
        QCOMPARE(f.window.designs(), site::designSite(f.window.site(), settings));
    }

    // The table as .xlsx and .csv and the text page are the files `socketpile-cli design` writes
    // from the same site, byte for byte where the bytes do not hold a time of writing; the book
    // carries the names asked for, the table and every pile.
    void writesTheCommandLinesFilesAndTheBook() {
        SiteFixture f;
        f.importExample();
        QVERIFY(f.designed());
        const Reference& ref = reference();

        f.files.saveAnswer = f.path(QStringLiteral("桩长表.csv"));
        f.click("cbt_daochubiao");
        const QString engineCsv = f.path(QStringLiteral("engine.csv"));
        QVERIFY(sheets::writeCsv(site::tableSheet(ref.site, ref.designs, true), gui::frame::pathOf(engineCsv)).ok);
        QCOMPARE(bytesOf(*f.files.saveAnswer), bytesOf(engineCsv));
        QVERIFY(f.messages.messages.last().startsWith(QStringLiteral("桩长表已导出")));

        f.files.saveAnswer = f.path(QStringLiteral("桩长表"));
        f.files.saveFilter = QStringLiteral("Excel 工作簿 (*.xlsx)");
        f.click("cbt_daochubiao");
        QVERIFY(bytesOf(f.path(QStringLiteral("桩长表.xlsx"))).startsWith("PK"));

        f.files.saveAnswer = f.path(QStringLiteral("page.txt"));
        f.click("cbt_baocunwenben");
        const std::string page = core::encodePage(site::tablePage(ref.site, ref.designs, ref.settings, test::kFixedMoment));
        QCOMPARE(bytesOf(f.path(QStringLiteral("page.txt"))), QByteArray::fromStdString(page));

        FakeNames names;
        f.window.setBookNames(&names);
        f.files.saveAnswer = f.path(QStringLiteral("book"));
        f.files.saveFilter.clear();
        f.click("cbt_daochupdf");
        const QString pdf = f.path(QStringLiteral("book.pdf"));
        QVERIFY(bytesOf(pdf).startsWith("%PDF"));
        QVERIFY(f.messages.messages.last().startsWith(QStringLiteral("计算书已导出")));
        const std::string text = test::withoutBlanks(test::pdfText(pdf.toStdString()));
        for (const char* piece : {"贵阳某商业综合体", "桩长表", "ZH1", "ZH30", "钻孔深度不足"})
            QVERIFY2(text.find(piece) != std::string::npos, piece);
        names.answer.reset(); // 取消 of the names: nothing written
        QFile::remove(pdf);
        f.click("cbt_daochupdf");
        QVERIFY(!QFile::exists(pdf));
    }

    // A double-click opens the pile's profile and figures; the section runs through the rows
    // chosen, in the order the table shows them, and saves as a picture.
    void showsAPileAndASection() {
        SiteFixture f;
        f.importExample();
        QVERIFY(f.designed());
        QTableView* view = f.results();
        view->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
        const QString last = view->model()->index(0, 0).data().toString();
        QWidget* pile = f.window.showPile(0);
        QVERIFY(pile);
        QVERIFY(pile->windowTitle().contains(last));
        auto* dialog = qobject_cast<gui::windows::SiteDrawingDialog*>(pile);
        // The profile drawn from the pile's hole and design, the calculation worked as the book works it.
        const Reference& ref = reference();
        const auto at = std::find_if(ref.site.piles.begin(), ref.site.piles.end(),
                                     [&](const site::Pile& p) { return gui::frame::q(p.name) == last; });
        const std::size_t k = static_cast<std::size_t>(at - ref.site.piles.begin());
        auto* drawing = qobject_cast<gui::charts::DrawingView*>(dialog->drawing());
        QVERIFY(drawing);
        QCOMPARE(drawing->drawing(), site::pileProfile(ref.site.holes[at->hole], *at, ref.designs[k], ref.settings));
        const handin::HandInBook book = site::siteBook(ref.site, ref.designs, ref.settings, {}, test::kFixedMoment);
        const handin::PileSection& worked = book.piles.at(k);
        QCOMPARE(gui::frame::q(worked.pileName), last);
        const QString calculation = dialog->calculation();
        QVERIFY(!worked.conclusions.empty());
        for (const std::string& line : worked.conclusions)
            QVERIFY2(calculation.contains(gui::frame::q(handin::plainText(line))), line.c_str());
        for (const handin::Step& step : worked.steps)
            QVERIFY2(calculation.contains(gui::frame::q(handin::plainText(step.title))), step.title.c_str());

        QVERIFY(!f.window.showSection());
        QVERIFY(f.messages.messages.last().contains(QStringLiteral("选择")));
        QItemSelectionModel* selection = view->selectionModel();
        for (const int row : {4, 1, 2})
            selection->select(view->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QWidget* section = f.window.showSection();
        QVERIFY(section);
        const QStringList names = {view->model()->index(1, 0).data().toString(), view->model()->index(2, 0).data().toString(),
                                   view->model()->index(4, 0).data().toString()};
        QVERIFY2(section->windowTitle().endsWith(names.join(QStringLiteral("—"))), qPrintable(section->windowTitle()));
        std::vector<std::size_t> line;
        for (const QString& name : names)
            line.push_back(static_cast<std::size_t>(name.mid(2).toInt() - 1)); // ZHn is the n-th pile
        auto* sectionDrawing = qobject_cast<gui::charts::DrawingView*>(
            qobject_cast<gui::windows::SiteDrawingDialog*>(section)->drawing());
        QCOMPARE(sectionDrawing->drawing(), site::siteSection(ref.site, ref.designs, line, ref.settings));
        f.files.saveAnswer = f.path(QStringLiteral("section.png"));
        QTest::mouseClick(section->findChild<QPushButton*>(QStringLiteral("cbt_SaveChart")), Qt::LeftButton);
        QVERIFY(bytesOf(f.path(QStringLiteral("section.png"))).startsWith("\x89PNG"));
    }

    // The project keeps the site like a module window's state: taken when the window closes,
    // given back (and designed again) when it opens from the launcher, saved in the project's
    // file and opened from it. A window left as it opened is not in the project.
    void theProjectKeepsTheSite() {
        test::LauncherFixture l;
        auto* button = l.launcher.findChild<QPushButton*>(QStringLiteral("cbt_zhuzhuangsheji"));
        const auto siteWindow = [&l] {
            return qobject_cast<SiteWindow*>(l.launcher.moduleWindow(gui::app::LauncherWindow::kSiteEntry));
        };
        QTest::mouseClick(button, Qt::LeftButton);
        SiteWindow* window = siteWindow();
        QVERIFY(window);
        l.settle();
        QVERIFY(!l.project().current().site);
        QVERIFY(!l.project().modified());

        l.files.openAnswer = example("boreholes.csv");
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cbt_daoruzuankong")), Qt::LeftButton);
        l.files.openAnswer = example("piles.csv");
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cbt_daoruzhuangwei")), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cbt_sheji")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window->designed(), 30000);
        l.settle();
        QVERIFY(l.project().modified());
        const std::optional<project::SiteState> held = l.project().current().site;
        QVERIFY(held);
        QVERIFY(held->designed);
        QCOMPARE(held->designedAt, std::string("2026-12-10 09:30:00"));
        QCOMPARE(held->boreholesFile, std::string("boreholes.csv"));
        QCOMPARE(held->results, window->designs());
        QCOMPARE(held->piles, window->pilesGrid()->rows());

        window->close();
        QTRY_VERIFY(!siteWindow());
        QCOMPARE(l.project().current().site, held);
        QTest::mouseClick(button, Qt::LeftButton);
        window = siteWindow();
        QVERIFY(window);
        // While it designs again the project holds what it held.
        QCOMPARE(l.project().current().site, held);
        QTRY_VERIFY_WITH_TIMEOUT(window->designed(), 30000);
        QCOMPARE(l.project().current().site, held);
        QCOMPARE(window->resultView()->model()->rowCount(), 30);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lb_zkwenjian"))->text(), QStringLiteral("boreholes.csv"));

        // Saved, replaced by a new project, and opened again: the window comes back designed.
        const QString file = l.file(QStringLiteral("site.sppile"));
        l.files.saveAnswer = file;
        QVERIFY(l.project().saveAs());
        QVERIFY(!l.project().modified());
        QVERIFY(l.project().newProject());
        QTRY_VERIFY(!siteWindow());
        QVERIFY(!l.project().current().site);
        QVERIFY(l.project().openProject(file));
        window = siteWindow();
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(window->designed(), 30000);
        l.settle();
        QCOMPARE(l.project().current().site, held);
        QVERIFY(!l.project().modified());
        QCOMPARE(window->designs(), reference().designs);

        // A change puts the design aside, and the project holds the grid as it stands.
        window->pilesGrid()->setData(window->pilesGrid()->index(1, 9), QStringLiteral("100"), Qt::EditRole);
        const std::optional<project::SiteState> changed = l.project().current().site;
        QVERIFY(changed && !changed->designed && changed->results.empty());
        QCOMPARE(changed->piles.at(1).at(9), std::string("100"));
        l.settle();
        QVERIFY(l.project().modified());
    }
};

SOCKETPILE_QTEST_MAIN(SiteWindowTest)
#include "sitewindow_test.moc"
