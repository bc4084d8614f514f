// The documents layer's "导出PDF…" and "打印…" in the windows of all three modules: the names asked
// for and remembered, the file dialog's start, the book written and read back, cancelling, a
// failed write, the buttons offered only while piles stand, and the print preview of the same book.

#include "guitest.h"
#include "pdfreading.h"

#include "gui/frame/booknames.h"
#include "gui/frame/documentexport.h"
#include "gui/frame/bookprint.h"
#include "gui/frame/filechooser.h"
#include "engine/charts/capacityfigure.h"
#include "gui/handin/bookrenderer.h"
#include "engine/report/handinassembly.h"
#include "frame/modulewindows.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace sp;

namespace {

// Reads a UTF-8 source literal as a QString, so the Chinese texts expected below compare correctly
// with the window's strings.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Stands in for the file dialog: it records what the export proposes and answers with a reply set
// by the test, so no real dialog opens.
class FakeChooser : public gui::frame::FileChooser {
public:
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString& suggested,
                                        const QString& filters) override {
        // Each call appends the suggested path, so a test can count the calls and see the proposed
        // name; `filters` keeps only the last call's string.
        offered << suggested;
        this->filters = filters;
        // An empty `answer` plays a cancelled dialog.
        return answer;
    }
    std::optional<QString> openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt; // nothing here opens a file
    }
    std::optional<QString> answer;
    QStringList offered;
    QString filters;
};

// Same pattern for the names dialog: each title block it is shown is stored whole, and it answers
// with `answer`, where empty means cancelled.
class FakeNames : public gui::frame::BookNames {
public:
    std::optional<handin::TitleBlock> askNames(QWidget*, const handin::TitleBlock& remembered) override {
        offered.push_back(remembered);
        return answer;
    }
    std::optional<handin::TitleBlock> answer;
    std::vector<handin::TitleBlock> offered;
};

// The names the engineer is taken to type; the last field is left empty.
const handin::TitleBlock kNames{"贵阳某商业综合体", "1#楼桩基", "张三", "李四", "王五", ""};

// A fresh window of the module, its default pile calculated, the result layer on view, and the
// export's dialogs answered by the test.
struct Fixture : test::AnyWindowFixture {
    // For module 3, `cbt_tongyi` is clicked first. The fakes are installed before any export.
    // Passing calculate = false leaves the window without a result, which the enable-state test
    // needs.
    explicit Fixture(int module, bool calculate = true) : AnyWindowFixture(test::makeModuleWindow(module)) {
        if (module == 3)
            click("cbt_tongyi");
        window.setFileChooser(&files);
        window.setBookNames(&names);
        names.answer = kNames;
        if (calculate) {
            click("cbt_compute");
            click("cbt_View");
        }
    }
    // Folder where the export's file dialog starts, inside the fixture's temporary folder.
    QString documents() { return folder.path() + QStringLiteral("/Documents"); }
    // The file the tests choose; it differs from the suggested name, so the two can be told apart.
    QString target() { return documents() + QStringLiteral("/计算书.pdf"); }
    // What the window shows and holds, to see that a failed or cancelled export changed nothing.
    QString state() {
        // Joins the result text, the save state and the register's pile count into one string; a
        // change to any of them makes two snapshots differ.
        return get<QPlainTextEdit>("meo_jisuanjieguo_Doc")->toPlainText() + QString::number(window.documents().saveState().value()) +
               QString::number(window.documents().pileRegister().count());
    }

    FakeChooser files;
    FakeNames names;
};

// Data rows for tests run once per module, numbered as makeModuleWindow takes them.
void addModuleRows() {
    QTest::addColumn<int>("module");
    QTest::newRow("module 1") << 1;
    QTest::newRow("module 2") << 2;
    QTest::newRow("module 3") << 3;
}

// While it lives, runs `act` on the next modal dialog that opens (which `act` then closes); once
// it is gone, it stops looking, so that a dialog of a later test is left alone.
class ModalWatch {
public:
    // The flag is shared with the callback, so the destructor can stop a poll that is already
    // queued.
    explicit ModalWatch(std::function<void(QWidget*)> act) : m_live(std::make_shared<bool>(true)) {
        auto poll = std::make_shared<std::function<void()>>();
        // The callback holds only a weak pointer to itself, since a strong one would form a cycle
        // that never frees it. Queued timers hold strong copies, and `m_poll` holds one for the
        // watch's lifetime.
        std::weak_ptr<std::function<void()>> again = poll;
        *poll = [act, live = m_live, again] {
            if (!*live)
                return;
            // Looks again every 10 ms until a modal widget is active. The flag is cleared before
            // `act` runs, so `seen()` already reports true and any tick still queued returns.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                *live = false;
                act(modal);
            } else if (auto next = again.lock()) {
                QTimer::singleShot(10, [next] { (*next)(); });
            }
        };
        m_poll = poll;
        // With zero delay, the first look runs once events are processed, in practice inside the
        // modal loop started by the click.
        QTimer::singleShot(0, [poll] { (*poll)(); });
    }
    // Clearing the flag makes any pending timer return at once, so a dialog of a later test is
    // left alone.
    ~ModalWatch() { *m_live = false; }
    bool seen() const { return !*m_live; }

private:
    std::shared_ptr<bool> m_live;
    std::shared_ptr<std::function<void()>> m_poll;
};

} // namespace

class BookExportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The remembered names go to a settings folder of the test's own.
        QVERIFY(m_config.isValid());
        // Points the remembered-names settings at the test's own temporary folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // Stores an empty block as the remembered names, so each run starts the same.
        gui::frame::rememberNames(handin::TitleBlock{});
    }

    void exportWritesTheBookWhereTheEngineerChose_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("worked"); // a line of the pile's worked steps
        // Modules 1 and 3 expect the same Qrk line; module 2 expects a Quk sum instead.
        const QString qrk = u("Qrk = ζr·frk·Ap = 0.786 666 7 × 25 × 785 398.16 / 1000 = 15 446.16 kN");
        QTest::newRow("module 1") << 1 << qrk;
        QTest::newRow("module 2") << 2 << u("Quk = Qsk + Qsrk + Qpk = 0 + 5 785.77 + 11 126.47 = 16 912.24 kN");
        QTest::newRow("module 3") << 3 << qrk;
    }
    void exportWritesTheBookWhereTheEngineerChose() {
        QFETCH(int, module);
        QFETCH(QString, worked);
        Fixture f(module);
        const QString before = f.state();
        // The reply lacks ".pdf"; the message and file at `target()` show the extension is added.
        f.files.answer = f.documents() + QStringLiteral("/计算书"); // without its ".pdf"
        f.click("cbt_ExportPdf");

        // The suggested name joins a fixed stem with the project name from kNames.
        QCOMPARE(f.files.offered, QStringList{f.documents() + u("/嵌岩桩计算书_贵阳某商业综合体.pdf")});
        QVERIFY(f.files.filters.contains(QStringLiteral("*.pdf")));
        QCOMPARE(f.messages.messages, QStringList{u("计算书已导出：") + f.target()});
        // A successful export leaves what the window shows and holds unchanged.
        QCOMPARE(f.state(), before);

        const std::string path = QFile::encodeName(f.target()).toStdString();
        const std::string text = test::pdfText(path);
        for (const char* expected : {"嵌岩桩竖向承载力计算书", "贵阳某商业综合体", "1#楼桩基", "张三", "李四", "王五",
                                     "2026年12月10日", "ZH1"})
            QVERIFY2(text.find(expected) != std::string::npos, expected);
        // Compared with blanks removed, so spacing added by text extraction does not matter.
        QVERIFY(sp::test::withoutBlanks(text).find("第1页共") != std::string::npos);
        QVERIFY2(text.find(worked.toStdString()) != std::string::npos, qPrintable(worked));
        // Every font in the PDF must be embedded; a failure names the font.
        for (const test::PdfFont& font : test::pdfFonts(path))
            QVERIFY2(font.embedded, font.name.c_str());

        // The names given are offered again the next time, in this window or another.
        f.click("cbt_ExportPdf");
        // The second export asks again, starting from the block answered the first time.
        QCOMPARE(static_cast<int>(f.names.offered.size()), 2);
        QCOMPARE(f.names.offered[1].project, kNames.project);
        QCOMPARE(f.names.offered[1].calculatedBy, kNames.calculatedBy);
        QCOMPARE(f.names.offered[1].approvedBy, kNames.approvedBy);
    }

    void noProjectSuggestsThePlainNameAndLeavesLinesToSign() {
        Fixture f(1);
        // An empty title block makes the suggestion drop the project part, as the next comparison
        // shows.
        f.names.answer = handin::TitleBlock{};
        f.files.answer = f.target();
        f.click("cbt_ExportPdf");
        QCOMPARE(f.files.offered, QStringList{f.documents() + u("/嵌岩桩计算书.pdf")});
        const std::string text = test::pdfText(QFile::encodeName(f.target()).toStdString());
        // The book still carries the field label while none of kNames' names appears.
        QVERIFY(text.find("工程名称") != std::string::npos);
        QVERIFY(text.find("张三") == std::string::npos);
    }

    void cancellingTheNamesOrTheFileWritesNothing() {
        Fixture f(1);
        const QString before = f.state();
        // Cancelled names: the export stops before the file chooser is asked.
        f.names.answer.reset();
        f.files.answer = f.target();
        f.click("cbt_ExportPdf");
        QVERIFY(f.files.offered.isEmpty());

        f.names.answer = kNames;
        // Cancelled file choice: the chooser is asked once, and nothing is written.
        f.files.answer.reset();
        f.click("cbt_ExportPdf");
        QCOMPARE(f.files.offered.size(), 1);

        QVERIFY(QDir(f.documents()).entryList(QDir::Files).isEmpty());
        QVERIFY(f.messages.messages.isEmpty());
        QCOMPARE(f.state(), before);
    }

    void exportAndPrintAreOfferedOnlyWhilePilesStand() {
        // Without calculate, no pile exists yet, so both buttons start disabled; after
        // `cbt_sanchu` they are disabled again.
        Fixture f(2, false);
        const char* buttons[] = {"cbt_ExportPdf", "cbt_Print"};
        for (const char* name : buttons)
            QVERIFY(!f.button(name)->isEnabled());
        f.click("cbt_compute");
        f.click("cbt_View");
        for (const char* name : buttons)
            QVERIFY(f.button(name)->isEnabled());
        f.click("cbt_sanchu");
        for (const char* name : buttons)
            QVERIFY(!f.button(name)->isEnabled());
        // Even when pressed regardless, nothing is asked.
        gui::frame::ExportContext context;
        // Calls export and print directly with a context, bypassing the disabled buttons.
        context.documents = &f.window.documents();
        context.names = &f.names;
        context.files = &f.files;
        gui::frame::exportBookPdf(context);
        gui::frame::printBook(context);
        QVERIFY(f.names.offered.empty());
    }

    void aFailedWriteWarnsWithPathAndReasonAndKeepsTheOldFile() {
        Fixture f(3);
        const QString before = f.state();
        // Puts an earlier book at the target path, which a failed write must leave intact.
        QDir().mkpath(f.documents());
        QFile old(f.target());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the book handed in yesterday");
        old.close();
        f.files.answer = f.target();
        {
            // A disk that fills up part-way through the new book.
            const test::FileSizeLimit limit(4096);
            f.click("cbt_ExportPdf");
        }
        // The warning holds the path, then on a second line the system's text for EFBIG.
        QCOMPARE(f.messages.messages, QStringList{u("无法导出PDF：") + f.target() + QLatin1Char('\n') +
                                                  QString::fromLocal8Bit(std::strerror(EFBIG))});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the book handed in yesterday"));
        // Only the old file remains; no partial or side file is left in the folder.
        QCOMPARE(QDir(f.documents()).entryList(QDir::Files), QStringList{u("计算书.pdf")});
        QCOMPARE(f.state(), before);
    }

    void printShowsThePreviewOfTheSameBook_data() { addModuleRows(); }
    void printShowsThePreviewOfTheSameBook() {
        QFETCH(int, module);
        Fixture f(module);
        // The fixture already calculated once; this click adds a second pile to the book.
        f.click("cbt_compute"); // a second pile
        handin::TitleBlock title = kNames;
        // Fixing the date to test::kFixedMoment keeps this book in step with the one the window
        // builds.
        title.date = report::bookDate(test::kFixedMoment);
        const gui::handin::Typesetter typesetter;
        // The expected page count, from laying out the same book with the same typesetter.
        const int pages = static_cast<int>(
            gui::handin::layOutBook(charts::bookWithFigures(f.window.documents(), title, "SocketPile"), typesetter).pages.size());

        int previewed = -1;
        {
            // Records the count only for a print preview dialog that holds a preview widget, and
            // closes the modal in every case so the click returns.
            const ModalWatch watch([&previewed](QWidget* modal) {
                auto* preview = modal->findChild<QPrintPreviewWidget*>();
                if (qobject_cast<QPrintPreviewDialog*>(modal) && preview)
                    previewed = preview->pageCount();
                modal->close();
            });
            f.click("cbt_Print");
        }
        QCOMPARE(previewed, pages);
        // The names are asked once for one print.
        QCOMPARE(static_cast<int>(f.names.offered.size()), 1);

        f.names.answer.reset(); // cancelled names: no preview
        // This watch lives to the end of the test; `seen()` stays false because no modal opens.
        const ModalWatch watch([](QWidget* modal) { modal->close(); });
        f.click("cbt_Print");
        QVERIFY(!watch.seen());
        QVERIFY(f.messages.messages.isEmpty());
    }

    void thePreviewTurnsLandscapePagesOntoPortraitPaper() {
        handin::HandInBook book;
        // One pile and 80 two-column rows; the test requires the last page to come out landscape.
        book.piles.resize(1);
        book.pileTable.sheetColumns = {{"桩号", ""}, {"R_{a}", "kN"}};
        for (int k = 1; k <= 80; ++k)
            book.pileTable.rows.push_back({{"ZH" + std::to_string(k), std::nullopt}, {"7723", 7723.0}});
        const gui::handin::Typesetter typesetter;
        const gui::handin::LaidOutBook laidOut = gui::handin::layOutBook(book, typesetter);
        QVERIFY(laidOut.pages.back().landscape);

        QPrinter printer;
        // Prepared as the print action does, then each laid-out page is painted on it.
        gui::frame::prepareBookPrinter(printer);
        QPrintPreviewWidget preview(&printer);
        connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                [&laidOut](QPrinter* target) { gui::frame::paintBookOn(*target, laidOut); });
        preview.updatePreview();
        QCOMPARE(preview.pageCount(), static_cast<int>(laidOut.pages.size()));
        // Even after painting landscape pages, the printer's layout stays portrait A4.
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
        QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    }

    void theNamesDialogStartsFromTheRememberedNames() {
        const handin::TitleBlock remembered{"贵阳某商业综合体", "1#楼桩基", "张三", "", "", ""};
        gui::frame::DialogBookNames dialog;
        QString project;
        std::optional<handin::TitleBlock> given;
        {
            const ModalWatch watch([&project](QWidget* modal) {
                project = modal->findChild<QLineEdit*>(QStringLiteral("edt_project"))->text();
                // The name is typed with spaces around it; it comes back trimmed.
                modal->findChild<QLineEdit*>(QStringLiteral("edt_checkedBy"))->setText(u(" 李四 "));
                qobject_cast<QDialog*>(modal)->accept();
            });
            // Blocks until the watch accepts the dialog from its modal loop.
            given = dialog.askNames(nullptr, remembered);
        }
        QCOMPARE(project, u("贵阳某商业综合体"));
        QVERIFY(given.has_value());
        QCOMPARE(given->part, remembered.part);
        QCOMPARE(given->calculatedBy, remembered.calculatedBy);
        QCOMPARE(given->checkedBy, std::string("李四"));

        // Rejecting the dialog yields no block.
        const ModalWatch watch([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QVERIFY(!dialog.askNames(nullptr, remembered).has_value());
    }

private:
    // Holds the remembered names for the whole test case.
    QTemporaryDir m_config;
};

SOCKETPILE_QTEST_MAIN(BookExportTest)
#include "bookexport_test.moc"
