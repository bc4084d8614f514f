// The handed-in book's renderer on a book made by hand: the formula markup as sub- and
// superscripts, line breaking, pages and their orientation, header and footer, and the PDF read
// back by poppler as a reader's viewer would read it.

#include "guitest.h"
#include "pdfreading.h"
#include "samplebook.h"
#include "testsupport.h"

#include "gui/handin/bookrenderer.h"
#include "gui/handin/chartlayout.h"

#include <QPdfWriter>

#include <climits>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

using namespace sp::handin;
using namespace sp::gui::handin;

namespace {

// Joins the runs of one wrapped line without separators, so the line's text can be checked against
// break rules.
QString runsOf(const TextLine& line) {
    QString text;
    for (const LineRun& run : line.runs)
        text += run.text;
    return text;
}

// Every text run of the page, joined.
QString pageText(const PageContent& page) {
    // Each run ends in a newline, so a search for "…\n" only matches text that ends a run.
    QString text;
    for (const TextRun& run : page.texts)
        text += run.text + QLatin1Char('\n');
    return text;
}

// The text as pdftotext gives it: the markup dropped and the digit groups' thin spaces read as blanks.
std::string readable(const std::string& markup) {
    // pdftotext drops the subscript and superscript markup and reads the thin space as a blank.
    // This turns markup into the text expected from the PDF.
    QString text = QString::fromStdString(plainText(markup));
    text.replace(QChar(0x2009), QLatin1Char(' '));
    return text.toStdString();
}

// A capacity chart made by hand: Ra in two pieces around a refused stretch, Rc, the plateau and
// the design.
LineChart sampleChart() {
    // Ra has points up to 1000 and again from 2000, and Rc is flat at 6739 in two pieces. The gap
    // between 1000 and 2000 is the stretch the note says cannot be calculated. The mark stands at
    // h 1000, and the band covers 4000 to 6000.
    LineChart chart;
    chart.caption = "图 1  ZH1 承载力随嵌岩深度变化";
    chart.x = {"嵌岩深度 h_{r} (mm)", 0, 6000};
    chart.y = {"承载力 (kN)", 0, 12000};
    chart.series = {{"R_{a}", SeriesRole::Ra, {{{0, 4900}, {500, 6900}, {1000, 7700}}, {{2000, 8700}, {6000, 10300}}}},
                    {"R_{c}", SeriesRole::Rc, {{{0, 6739}, {1000, 6739}}, {{2000, 6739}, {6000, 6739}}}}};
    chart.band = ChartBand{4000, 6000, "超出表格范围"};
    chart.mark = ChartMark{"当前设计", {{1000, 7700}, {1000, 6739}}};
    chart.notes = {"注：h_{r} 为 1" + sp::test::kThin + "000 ~ 2" + sp::test::kThin + "000 mm 时不能计算"};
    return chart;
}

// Where a text run starting with `start` stands: its page and its baseline; page -1 when none does.
std::pair<int, double> placeOf(const LaidOutBook& book, const QString& start) {
    // Scans pages in order and returns the first match. The result is a pair, so comparing two
    // places with < orders them by page first, then by baseline.
    for (std::size_t p = 0; p < book.pages.size(); ++p)
        for (const TextRun& run : book.pages[p].texts)
            if (run.text.startsWith(start))
                return {static_cast<int>(p), run.origin.y()};
    return {-1, 0};
}

} // namespace

class BookRendererTest : public QObject {
    Q_OBJECT
private slots:
    void markupSetsScriptsSmallerAndOffTheBaseline_data();
    void markupSetsScriptsSmallerAndOffTheBaseline();
    void linesBreakBetweenWordsNeverInsideFiguresOrBeforeClosingMarks();
    void pilesStartTheirPagesAndThePileTableRunsOnLandscapePagesWithItsHeader();
    void everyPageCountsThePagesAndFromTheSecondCarriesTheRunningHeader();
    void aTableTooWideForThePageIsSetSmallerUntilItFits();
    void theWrittenPdfReadsBackWithItsFormulasAndEmbeddedFonts();
    void printersGetTheLandscapePagesTurnedOntoPortraitPaper();
    void aFailedWriteKeepsTheOldFileAndNamesPathAndReason();
    void ticksAreRoundAndCountedFromZero_data();
    void ticksAreRoundAndCountedFromZero();
    void aPileFigureStaysWholeOnOnePageAfterTheStepsWhereverItFalls();
    void theWrittenPdfShowsTheFigureWithItsLegendAndCaption();
    void aBookWithChaptersSetsThemThenItsTableThenItsPilesWithTheirDrawings();
};

// Each script level multiplies the size by 0.7, so the nested superscript is 0.7 × 0.7 = 0.49. An
// underscore or caret without a following brace, and a stray brace, stay plain text.
void BookRendererTest::markupSetsScriptsSmallerAndOffTheBaseline_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<double>>("scales");
    QTest::addColumn<QList<int>>("shifts"); // -1 lowered, 0 on the baseline, 1 raised

    QTest::newRow("subscript") << "A_{p}" << QStringList{"A", "p"} << QList<double>{1, 0.7} << QList<int>{0, -1};
    QTest::newRow("superscript and back")
        << "π·d^{2}/4" << QStringList{"π·d", "2", "/4"} << QList<double>{1, 0.7, 1} << QList<int>{0, 1, 0};
    QTest::newRow("nested") << "x_{a^{2}}" << QStringList{"x", "a", "2"} << QList<double>{1, 0.7, 0.49}
                            << QList<int>{0, -1, 1};
    QTest::newRow("marks without a brace stay text")
        << "a_b {c} }" << QStringList{"a_b {c} }"} << QList<double>{1} << QList<int>{0};
}

void BookRendererTest::markupSetsScriptsSmallerAndOffTheBaseline() {
    QFETCH(QString, markup);
    QFETCH(QStringList, texts);
    QFETCH(QList<double>, scales);
    QFETCH(QList<int>, shifts);
    // Checks the parsed fragments first, then the same markup once it is placed on a page.
    const std::vector<Fragment> fragments = parseMarkup(markup.toStdString());
    QCOMPARE(static_cast<qsizetype>(fragments.size()), texts.size());
    for (qsizetype k = 0; k < texts.size(); ++k) {
        const Fragment& f = fragments[static_cast<std::size_t>(k)];
        QCOMPARE(f.text, texts[k]);
        QVERIFY(qAbs(f.scale - scales[k]) < 1e-9);
        QCOMPARE(f.rise > 0 ? 1 : f.rise < 0 ? -1 : 0, shifts[k]);
    }

    // On the page: the script is drawn smaller, below (or above) the line's baseline.
    const Typesetter type;
    const TextStyle style;
    PageContent page;
    // A 100 mm width holds the whole markup on one line. Its baseline is put at y = 1000, and the
    // runs are then compared against it.
    type.place(type.wrap(markup.toStdString(), style, mm(100)).front(), style, QPointF(0, 1000), Align::Left, page);
    QCOMPARE(static_cast<qsizetype>(page.texts.size()), texts.size());
    for (qsizetype k = 0; k < texts.size(); ++k) {
        const TextRun& run = page.texts[static_cast<std::size_t>(k)];
        // Size is the style's point size times the fragment's scale, rounded. For a subscript that
        // is round(pt(points) × 0.7).
        QCOMPARE(run.font.pixelSize(), qRound(pt(style.points) * scales[k]));
        // Page y grows downward, so a raised script sits above 1000 (smaller y) and a lowered one
        // below it.
        QCOMPARE(run.origin.y() < 1000 ? 1 : run.origin.y() > 1000 ? -1 : 0, shifts[k]);
        if (k > 0) // each piece after the one before it
            QVERIFY(run.origin.x() > page.texts[static_cast<std::size_t>(k - 1)].origin.x());
    }
}

void BookRendererTest::linesBreakBetweenWordsNeverInsideFiguresOrBeforeClosingMarks() {
    const Typesetter type;
    const TextStyle style;
    // The thin spaces join digit groups, so "785 398.16" must never be split across lines.
    const std::string text = "泥浆护壁成桩，工艺系数 1.00，ζ_{r} = 0.786" + sp::test::kThin + "666" + sp::test::kThin +
                             "7 × 25 × 785" + sp::test::kThin + "398.16 / 1000 = 15" + sp::test::kThin +
                             "446.16 kN（取 0.7867）。";
    // Blanks are removed from both sides, so the joined lines can be compared with the whole text
    // wherever a break dropped a blank.
    QString whole = QString::fromStdString(plainText(text));
    whole.remove(QLatin1Char(' '));
    const QString figure = QString::fromUtf8("785\u2009398.16");
    // From 15 mm, narrower than some pieces, up to 200 mm, where the text fits on one line; that
    // is checked at the end of each pass.
    for (double width : {mm(15), mm(30), mm(45), mm(80), mm(200)}) {
        const std::vector<TextLine> lines = type.wrap(text, style, width);
        QString joined;
        bool figureWhole = false;
        for (const TextLine& line : lines) {
            const QString s = runsOf(line);
            joined += s;
            // No line starts or ends with a blank, starts with a closing mark ，。）, or ends with an
            // opening （.
            QVERIFY2(!s.startsWith(QLatin1Char(' ')) && !s.endsWith(QLatin1Char(' ')), qPrintable(s));
            for (const QChar mark : QStringLiteral("，。）"))
                QVERIFY2(!s.startsWith(mark), qPrintable(s));
            QVERIFY2(!s.endsWith(QStringLiteral("（")), qPrintable(s));
            figureWhole = figureWhole || s.contains(figure);
            // A line may be wider than its width only when it is one unbreakable piece with no
            // blank. Such a piece holds at most one character more than the ten-character figure.
            if (line.width > width) // only a piece that cannot be broken stands wider than the line
                QVERIFY2(!s.contains(QLatin1Char(' ')) && s.size() <= figure.size() + 1, qPrintable(s));
        }
        QVERIFY2(figureWhole, qPrintable(QString::number(width)));
        joined.remove(QLatin1Char(' '));
        QCOMPARE(joined, whole);
        QCOMPARE(lines.size() == 1, width == mm(200));
    }
}

void BookRendererTest::pilesStartTheirPagesAndThePileTableRunsOnLandscapePagesWithItsHeader() {
    // Sixty piles fill both many portrait pages and more than one landscape table page.
    const int piles = 60;
    const Typesetter type;
    const LaidOutBook book = layOutBook(sp::test::sampleBook(piles), type);

    // Pile k's heading opens the body of a page of its own, after pile k-1's.
    int lastPage = -1;
    // Starts at pile 2, because pile 1 shares the first page with the title block. Each later
    // heading must stand within 1.6 lines of 13 pt of the body top. Each must also fall on a later
    // page than the one before, so no two share a page.
    for (int k = 2; k <= piles; ++k) {
        const QString name = QStringLiteral("ZH%1  ").arg(k);
        int found = -1;
        for (std::size_t p = 0; p < book.pages.size() && found < 0; ++p)
            for (const TextRun& run : book.pages[p].texts)
                if (!book.pages[p].landscape && run.text.startsWith(name)) {
                    found = static_cast<int>(p);
                    QVERIFY(run.origin.y() < portraitFrame().body.top() + pt(13) * 1.6);
                }
        QVERIFY2(found > lastPage, qPrintable(name));
        lastPage = found;
    }

    // Then landscape pages only, each starting with the header row, every pile in one row.
    std::size_t first = 0;
    // The first landscape page marks the start of the table. Every page from there on must be
    // landscape, and there must be at least two of them.
    while (first < book.pages.size() && !book.pages[first].landscape)
        ++first;
    QVERIFY(book.pages.size() - first >= 2);
    std::map<QString, int> rows;
    for (std::size_t p = first; p < book.pages.size(); ++p) {
        QVERIFY(book.pages[p].landscape);
        int headers = 0;
        for (const TextRun& run : book.pages[p].texts) {
            // Each table page repeats the header exactly once. Across all table pages each pile
            // name appears once, so no row is lost or repeated at a page break.
            headers += run.text == QStringLiteral("桩号");
            if (run.text.startsWith(QStringLiteral("ZH")))
                ++rows[run.text];
        }
        QCOMPARE(headers, 1);
    }
    QCOMPARE(static_cast<int>(rows.size()), piles);
    for (const auto& [name, count] : rows)
        QVERIFY2(count == 1, qPrintable(name));
}

void BookRendererTest::everyPageCountsThePagesAndFromTheSecondCarriesTheRunningHeader() {
    const Typesetter type;
    const LaidOutBook book = layOutBook(sp::test::sampleBook(4), type);
    const int count = static_cast<int>(book.pages.size());
    // The six pages are counted out in the trailing comment.
    QCOMPARE(count, 6); // the first pile under the title block and over a page, three more, the table
    for (int k = 0; k < count; ++k) {
        const PageContent& page = book.pages[static_cast<std::size_t>(k)];
        const PageFrame frame = frameOf(page.landscape);
        // The footer is one whole run with the page's number and the total, for example "第 1 页 共 6
        // 页".
        QVERIFY(pageText(page).contains(QStringLiteral("第 %1 页 共 %2 页\n").arg(k + 1).arg(count)));
        bool header = false;
        for (const TextRun& run : page.texts) {
            // The running header is the book title on the header baseline, within one unit. It
            // must be missing from the first page and present on every other page.
            if (qAbs(run.origin.y() - frame.headerBaseline) < 1 && run.text == QString::fromUtf8(kBookTitle))
                header = true;
            // Nothing of the body runs into the margins' header and footer.
            if (run.origin.y() > frame.headerBaseline + 1 && run.origin.y() < frame.footerBaseline - 1)
                QVERIFY2(run.origin.y() <= frame.body.bottom() && run.origin.y() >= frame.body.top(),
                         qPrintable(run.text));
        }
        QCOMPARE(header, k > 0);
    }
}

void BookRendererTest::aTableTooWideForThePageIsSetSmallerUntilItFits() {
    const Typesetter type;
    // Eight columns fit the landscape body at the table size; thirty do not and must be set
    // smaller.
    for (int columns : {8, 30}) {
        HandInBook book;
        for (int c = 1; c <= columns; ++c)
            book.pileTable.sheetColumns.push_back({"嵌岩深度 h_{r" + std::to_string(c) + "}", "mm"});
        for (int r = 0; r < 3; ++r) {
            SheetRow row;
            for (int c = 0; c < columns; ++c)
                row.push_back({"12" + sp::test::kThin + "345.67", 12345.67});
            book.pileTable.rows.push_back(row);
        }
        const LaidOutBook laidOut = layOutBook(book, type);
        // The table comes last in the book, on a landscape page.
        const PageContent& page = laidOut.pages.back();
        QVERIFY(page.landscape);
        const QRectF body = frameOf(true).body;
        int smallest = INT_MAX;
        for (const TextRun& run : page.texts) {
            if (!run.text.contains(QStringLiteral("345.67")))
                continue;
            // Keeps the smallest cell font, which shows whether the table was shrunk. Each cell,
            // measured with its own font, must lie inside the body, allowing one unit.
            smallest = std::min(smallest, run.font.pixelSize());
            const double width = QFontMetricsF(run.font).horizontalAdvance(run.text);
            QVERIFY2(run.origin.x() >= body.left() && run.origin.x() + width <= body.right() + 1, qPrintable(run.text));
        }
        for (const Rule& rule : page.rules)
            QVERIFY(rule.line.x1() <= body.right() + 1 && rule.line.x2() <= body.right() + 1);
        // A table that fits keeps the table size, 9 pt; a wider one is set smaller.
        QCOMPARE(smallest == qRound(pt(9)), columns == 8);
    }
}

void BookRendererTest::theWrittenPdfReadsBackWithItsFormulasAndEmbeddedFonts() {
    sp::test::TemporaryFolder folder;
    // The file name is not ASCII, so the write must also cope with such a path.
    const std::filesystem::path path = folder / "计算书.pdf";
    const HandInBook book = sp::test::sampleBook(4);
    const sp::core::WriteResult written = writePdf(book, path);
    QVERIFY2(written.ok, written.reason.c_str());

    const std::string text = sp::test::pdfText(path.string());
    // An empty text means pdftotext is not installed or could not read the file, which is told
    // apart from missing content.
    QVERIFY2(!text.empty(), "pdftotext (poppler-utils) read nothing");
    for (const Step& step : book.piles[0].steps)
        for (const FormulaLine& line : step.lines)
            QVERIFY2(text.find(readable(line.text)) != std::string::npos, readable(line.text).c_str());
    // The first line is a formula as pdftotext renders it: subscripts run on ("ζr"), and thin
    // spaces are read as blanks in "0.786 666 7". The pile warning is matched only on its first 30
    // bytes.
    for (const std::string& expected :
         {std::string("Qrk = ζr·frk·Ap = 0.786 666 7 × 25 × 785 398.16 / 1000 = 15 446.16 kN"),
          std::string("(5.3.3-3)"), std::string("嵌岩桩竖向承载力计算书"),
          std::string("《贵州省建筑桩基设计与施工技术规程》DBJ 52/T088-2018"), std::string("贵阳某商业综合体"),
          std::string("1#楼桩基"), std::string("张三"), std::string("2026年12月10日"),
          readable(*book.piles[2].warning).substr(0, 30)})
        QVERIFY2(text.find(expected) != std::string::npos, expected.c_str());
    // pdftotext may space these out, so the blanks are removed before searching.
    for (const char* expected : {"附表桩表", "第1页共6页", "第6页共6页"})
        QVERIFY2(sp::test::withoutBlanks(text).find(expected) != std::string::npos, expected);

    const std::vector<sp::test::PdfFont> fonts = sp::test::pdfFonts(path.string());
    QVERIFY(!fonts.empty());
    // Every font must be embedded, so the file reads the same without the fonts installed. The
    // first font reported must be the one named in the check.
    for (const sp::test::PdfFont& font : fonts)
        QVERIFY2(font.embedded, font.name.c_str());
    QVERIFY(fonts.front().name.find("WenQuanYi") != std::string::npos);

    // Sizes in points: five A4 portrait pages (595 × 842) and the landscape table page (842 ×
    // 595).
    const std::vector<std::pair<int, int>> sizes = sp::test::pdfPageSizes(path.string());
    const std::vector<std::pair<int, int>> expected{{595, 842}, {595, 842}, {595, 842}, {595, 842}, {595, 842},
                                                    {842, 595}};
    QCOMPARE(sizes, expected);
}

void BookRendererTest::printersGetTheLandscapePagesTurnedOntoPortraitPaper() {
    sp::test::TemporaryFolder folder;
    const std::string path = (folder / "printed.pdf").string();
    const Typesetter type;
    const LaidOutBook book = layOutBook(sp::test::sampleBook(2), type);
    {
        QPdfWriter writer(QString::fromStdString(path));
        writer.setResolution(300); // a printer's resolution: the pages scale, not only the PDF's
        // paintBook returns how many pages it painted. With Rotated, the landscape table goes onto
        // portrait paper, so every page below reads 595 × 842.
        QCOMPARE(paintBook(book, writer, LandscapePages::Rotated), static_cast<int>(book.pages.size()));
    }
    const std::vector<std::pair<int, int>> sizes = sp::test::pdfPageSizes(path);
    QCOMPARE(sizes.size(), book.pages.size());
    for (const auto& size : sizes)
        QCOMPARE(size, std::make_pair(595, 842));
    const std::string text = sp::test::pdfText(path);
    QVERIFY(text.find("附表") != std::string::npos);
    QVERIFY(sp::test::withoutBlanks(text).find("第4页共4页") != std::string::npos);
}

void BookRendererTest::aFailedWriteKeepsTheOldFileAndNamesPathAndReason() {
    sp::test::TemporaryFolder folder;
    const HandInBook book = sp::test::sampleBook(1);
    // Stands for the earlier book that a failed write must leave in place.
    const std::string old = "the book handed in yesterday";

    // A folder that is not there.
    const std::filesystem::path missing = folder / "no such folder" / "book.pdf";
    // The writer reports the target path and the system's text for "not found" rather than
    // throwing.
    sp::core::WriteResult written = writePdf(book, missing);
    QVERIFY(!written.ok);
    QCOMPARE(written.path, missing.string());
    QCOMPARE(written.reason, std::string(std::strerror(ENOENT)));

    // A disk that fills up part-way through the file: the old book stays, and nothing else is left.
    const std::filesystem::path target = folder / "book.pdf";
    {
        std::FILE* f = std::fopen(target.c_str(), "wb");
        std::fwrite(old.data(), 1, old.size(), f);
        std::fclose(f);
    }
    {
        // The limit holds only within this scope, so the write stops with EFBIG once the file
        // exceeds 4096 bytes.
        const sp::test::FileSizeLimit limit(4096);
        written = writePdf(book, target);
    }
    QVERIFY(!written.ok);
    QCOMPARE(written.path, target.string());
    QCOMPARE(written.reason, std::string(std::strerror(EFBIG)));
    QCOMPARE(sp::test::readFile(target.string()), old);
    // The folder holds a single entry, so the failed write left no partial or extra file next to
    // the target.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++files;
    QCOMPARE(files, 1);
}

// Ticks start at zero and stay within the range. 11500 gives a step of 2000 ending at 10000, and
// 1.0 gives steps of 0.2 shown with one decimal. A range of 0 gives no ticks.
void BookRendererTest::ticksAreRoundAndCountedFromZero_data() {
    QTest::addColumn<double>("to");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("decimals");
    QTest::newRow("a round end") << 6000.0 << QList<double>{0, 1000, 2000, 3000, 4000, 5000, 6000} << 0;
    QTest::newRow("the samples' own end") << 11500.0 << QList<double>{0, 2000, 4000, 6000, 8000, 10000} << 0;
    QTest::newRow("fractions") << 1.0 << QList<double>{0, 0.2, 0.4, 0.6, 0.8, 1.0} << 1;
    QTest::newRow("nothing to span") << 0.0 << QList<double>{} << 0;
}

void BookRendererTest::ticksAreRoundAndCountedFromZero() {
    QFETCH(double, to);
    QFETCH(QList<double>, values);
    QFETCH(int, decimals);
    const Ticks ticks = roundTicks(0, to);
    QCOMPARE(static_cast<int>(ticks.values.size()), static_cast<int>(values.size()));
    for (int k = 0; k < values.size(); ++k)
        QVERIFY2(qAbs(ticks.values[static_cast<std::size_t>(k)] - values[k]) < 1e-9, qPrintable(QString::number(k)));
    QCOMPARE(ticks.decimals, decimals);
}

// However far down the steps end, the chart and its caption share a page, inside the text area,
// between the last step and the conclusions; Ra and Rc are told apart by their dash patterns.
void BookRendererTest::aPileFigureStaysWholeOnOnePageAfterTheStepsWhereverItFalls() {
    const Typesetter type;
    bool moved = false;
    // Nine books with 0 to 24 extra steps push the chart to different places on the page. In at
    // least one of them it must move to a page of its own.
    for (int extra = 0; extra <= 24; extra += 3) {
        HandInBook book = sp::test::sampleBook(1);
        PileSection& pile = book.piles[0];
        for (int k = 0; k < extra; ++k)
            pile.steps.push_back({"补充步骤 " + std::to_string(k), {{"x = " + std::to_string(k), ""}}, std::nullopt, {}});
        pile.figure = sampleChart();
        const LaidOutBook laidOut = layOutBook(book, type);
        const QString context = QStringLiteral("%1 extra steps").arg(extra);

        const auto caption = placeOf(laidOut, QStringLiteral("图 1"));
        QVERIFY2(caption.first >= 0, qPrintable(context));
        const auto lastStep = placeOf(laidOut, QString::fromStdString(pile.steps.back().title));
        const auto conclusions = placeOf(laidOut, QStringLiteral("四、计算结论"));
        // Places compare as (page, baseline) pairs: the last step comes before the caption, and
        // the caption comes before the conclusions.
        QVERIFY2(lastStep < caption && caption < conclusions, qPrintable(context));

        const PageContent& page = laidOut.pages[static_cast<std::size_t>(caption.first)];
        const QRectF body = frameOf(false).body;
        QVERIFY2(page.strokes.size() > 20, qPrintable(context));
        double top = body.bottom();
        // Every stroke must lie inside the body, allowing one unit, and above the caption's
        // baseline. The highest top is kept to see where the chart starts.
        for (const Stroke& stroke : page.strokes) {
            const QRectF bounds = stroke.points.boundingRect();
            const QRectF area = body.adjusted(-1, -1, 1, 1);
            QVERIFY2(area.contains(bounds.topLeft()) && area.contains(bounds.bottomRight()), qPrintable(context));
            QVERIFY2(bounds.bottom() < caption.second, qPrintable(context));
            top = std::min(top, bounds.top());
        }
        // Only the caption's page has strokes, so no part of the chart is left on another page.
        for (std::size_t p = 0; p < laidOut.pages.size(); ++p)
            QVERIFY2(p == static_cast<std::size_t>(caption.first) || laidOut.pages[p].strokes.empty(), qPrintable(context));
        // When the chart falls on a later page than the last step, it must open that page,
        // starting within 15 mm of the body top.
        if (caption.first > lastStep.first) {
            moved = true;
            QVERIFY2(top < body.top() + mm(15), qPrintable(context)); // at the head of its page
        }

        QString texts;
        for (const TextRun& run : page.texts)
            texts += run.text + QLatin1Char('|');
        // Runs are joined with '|', so each entry must end a run. "嵌岩深度 h|" matches because the
        // subscript r is placed as a separate run. Tick labels group digits with a thin space.
        for (const char* expected : {"超出表格范围|", "当前设计|", "承载力 (kN)|", "嵌岩深度 h|", "12\u2009000|", "6\u2009000|"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
        int ra = 0;
        int rc = 0;
        for (const Stroke& stroke : page.strokes) {
            // Ra is a solid line in one colour and Rc a dashed line in another; a stroke of the
            // wrong style is not counted.
            ra += stroke.colour == QColor(0x1f, 0x5f, 0xbf) && stroke.style == Qt::SolidLine;
            rc += stroke.colour == QColor(0xc0, 0x50, 0x20) && stroke.style == Qt::DashLine;
        }
        QCOMPARE(ra, 3); // two pieces and the legend's sample
        QCOMPARE(rc, 3);
    }
    // Shows the loop really did push the figure onto the next page, and so tested the moved case.
    QVERIFY2(moved, "some number of steps pushes the figure onto the next page");
}

void BookRendererTest::theWrittenPdfShowsTheFigureWithItsLegendAndCaption() {
    sp::test::TemporaryFolder folder;
    const std::filesystem::path path = folder / "figure.pdf";
    HandInBook book = sp::test::sampleBook(1);
    book.piles[0].figure = sampleChart();
    QVERIFY(writePdf(book, path).ok);
    const std::string text = sp::test::withoutBlanks(sp::test::pdfText(path.string()));
    for (const char* expected : {"图1ZH1承载力随嵌岩深度变化", "超出表格范围", "当前设计", "承载力(kN)", "嵌岩深度hr(mm)",
                                 "12000", "注：hr为1000~2000mm时不能计算"})
        QVERIFY2(text.find(expected) != std::string::npos, expected);
    for (const sp::test::PdfFont& font : sp::test::pdfFonts(path.string()))
        QVERIFY2(font.embedded, font.name.c_str());
}

// A site's book: its chapter in the place of the standard's paragraph, the table under its own
// heading before the piles, the piles under theirs with their own part headings, and each pile's
// drawing under its heading, at its size or smaller where the page is, with its caption under it.
void BookRendererTest::aBookWithChaptersSetsThemThenItsTableThenItsPilesWithTheirDrawings() {
    // Setting chapters and headings replaces the default basis paragraph, "附表" and the default
    // part headings. The check below requires that none of these remain.
    HandInBook book = sp::test::sampleBook(2);
    book.bookTitle = "嵌岩桩桩长计算书";
    book.chapters = {{"一、设计依据", {{"设计参数", {"本场地钻孔 2 个"}, {{"计算方法", "多层嵌岩"}}}}}};
    book.tableHeading = "二、桩长表";
    book.pilesHeading = "三、单桩计算";
    book.pileHeadings = {"（一）基本资料", "（二）计算过程", "（三）计算结论"};
    // The first drawing is 400 mm tall, taller than the body, so it must shrink. The 100 × 50 mm
    // one keeps its size.
    const std::pair<double, double> sizes[] = {{160, 400}, {100, 50}}; // mm: taller than a page, and small
    for (std::size_t k = 0; k < 2; ++k) {
        Drawing drawing;
        drawing.caption = "图 " + std::to_string(k + 1) + "  " + book.piles[k].pileName + " 桩身与钻孔剖面";
        drawing.width = sizes[k].first;
        drawing.height = sizes[k].second;
        drawing.shapes.push_back({{{0, 0}, {drawing.width, drawing.height}}});
        book.piles[k].drawing = drawing;
    }
    const Typesetter type;
    const LaidOutBook laidOut = layOutBook(book, type);

    QString all;
    for (const PageContent& page : laidOut.pages)
        all += pageText(page);
    for (const char* absent : {"一、计算依据", "附表", "二、基本资料"})
        QVERIFY2(!all.contains(QString::fromUtf8(absent)), absent);
    const auto [title, titleY] = placeOf(laidOut, QStringLiteral("嵌岩桩桩长计算书"));
    const auto [basis, basisY] = placeOf(laidOut, QStringLiteral("一、设计依据"));
    const auto [entry, entryY] = placeOf(laidOut, QStringLiteral("多层嵌岩"));
    const auto [table, tableY] = placeOf(laidOut, QStringLiteral("二、桩长表"));
    const auto [piles, pilesY] = placeOf(laidOut, QStringLiteral("三、单桩计算"));
    // Title, chapter heading and chapter entry all sit on the first page, in that order down the
    // page.
    QVERIFY(title == 0 && basis == 0 && entry == 0 && titleY < basisY && basisY < entryY);
    QVERIFY(table > 0 && laidOut.pages[static_cast<std::size_t>(table)].landscape);
    QVERIFY(piles > table && !laidOut.pages[static_cast<std::size_t>(piles)].landscape);
    // Every page from the table heading up to the piles heading is landscape, and the piles start
    // on a portrait page with ZH1.
    for (int p = table; p < piles; ++p)
        QVERIFY(laidOut.pages[static_cast<std::size_t>(p)].landscape);
    QVERIFY(pageText(laidOut.pages[static_cast<std::size_t>(piles)]).contains(QStringLiteral("ZH1  ")));
    QVERIFY(all.contains(QStringLiteral("（一）基本资料")) && all.contains(QStringLiteral("（三）计算结论")));
    // The last page carries the running header with the book's own title, not the default one.
    QVERIFY(pageText(laidOut.pages.back()).contains(QStringLiteral("嵌岩桩桩长计算书")));

    for (std::size_t k = 0; k < 2; ++k) {
        const QString caption = QString::fromStdString(*&book.piles[k].drawing->caption);
        const auto [captionPage, captionY] = placeOf(laidOut, caption);
        QVERIFY2(captionPage >= 0, qPrintable(caption));
        const PageContent& page = laidOut.pages[static_cast<std::size_t>(captionPage)];
        QCOMPARE(page.drawings.size(), std::size_t{1});
        // Each drawing lies inside the portrait body, centred within one unit, above its caption
        // and with its aspect ratio kept. For example, 160 × 400 stays 0.4 however far it is
        // scaled.
        const QRectF rect = page.drawings.front().rect;
        const QRectF body = portraitFrame().body;
        QVERIFY(body.contains(rect));
        QVERIFY(rect.bottom() < captionY);
        QVERIFY(qAbs(rect.center().x() - body.center().x()) < 1);
        QVERIFY(qAbs(rect.width() / rect.height() - sizes[k].first / sizes[k].second) < 1e-9);
        if (k == 0)
            QVERIFY(rect.height() < mm(sizes[k].second));
        else
            QCOMPARE(rect.size(), QSizeF(mm(sizes[k].first), mm(sizes[k].second)));
        // Under the pile's heading, before its inputs.
        const auto [heading, headingY] = placeOf(laidOut, QString::fromStdString(book.piles[k].pileName + "  "));
        const auto [inputs, inputsY] = placeOf(laidOut, QStringLiteral("（一）基本资料"));
        // The drawing sits below the pile's heading on the same page. For pile 1 it also comes
        // before "（一）基本资料"; pile 2 is not checked, because placeOf returns only the first
        // occurrence.
        QVERIFY(heading == captionPage && headingY < rect.top());
        if (k == 0)
            QVERIFY(inputs > captionPage || inputsY > captionY);
    }
    // The book with chapters and drawings also renders to a PDF.
    QVERIFY(!pdfOf(book).isEmpty());
}

SOCKETPILE_QTEST_MAIN(BookRendererTest)
#include "bookrenderer_test.moc"
