// socketpile-cli design --pdf: the site's book over the example site, read back with poppler, and
// the exit status when it cannot be written or the input cannot be used.

#include "clitestsupport.h"
#include "pdfreading.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using sp::test::CliRun;
using sp::test::linesOf;
using sp::test::withoutBlanks;

namespace {

class DesignPdfCli : public sp::test::CliTest {
protected:
    DesignPdfCli() : CliTest("") {}
    void SetUp() override {
        CliTest::SetUp();
        // The book is written without a display.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
    }
    static std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }
    static std::string example(const std::string& name) {
        return quoted(fs::path(SOCKETPILE_EXAMPLES) / "site" / name);
    }
    static std::string site() {
        return "design " + example("boreholes.csv") + " " + example("piles.csv") + " --settings " +
               example("settings.json");
    }
};

// The cells of a CSV line (the table's cells hold no commas or quotes).
std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == ',')
            cells.emplace_back();
        else if (c != '\r')
            cells.back() += c;
    }
    return cells;
}

} // namespace

// The book beside the unchanged lines and table: A4 with the table on landscape pages, the fonts
// embedded, the basis, and every pile's toe and length as the table prints them, in its table row
// and in its section.
TEST_F(DesignPdfCli, ExampleSiteBookHoldsEveryPilesToeAndLength) {
    const fs::path csv = m_dir / "table.csv";
    const CliRun plain = runArguments(site() + " " + outArgs() + " --csv " + quoted(csv));
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string page = sp::test::readFile((m_dir / "out" / "桩长表.txt").string());

    const fs::path pdf = m_dir / "out" / "桩长计算书.pdf";
    const CliRun r = runArguments(site() + " " + outArgs() + " --pdf " + quoted(pdf));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, plain.out);
    EXPECT_EQ(sp::test::readFile((m_dir / "out" / "桩长表.txt").string()), page);

    const std::string text = sp::test::pdfText(pdf.string());
    const std::string flat = withoutBlanks(text);
    for (const char* expected :
         {"嵌岩桩桩长计算书", "2026年12月10日", "一、设计依据", "《贵州省建筑桩基设计与施工技术规程》",
          "计算时间2026/12/10 9:30:00", "二、桩长表", "三、单桩计算", "（二）计算过程", "第1页共"})
        EXPECT_NE(flat.find(withoutBlanks(expected)), std::string::npos) << expected;

    const std::vector<std::pair<int, int>> sizes = sp::test::pdfPageSizes(pdf.string());
    ASSERT_GT(sizes.size(), 32u);
    // Portrait pages but for the table's, which follow the basis together.
    const std::pair<int, int> portrait{595, 842}, landscape{842, 595};
    std::size_t first = 0;
    while (first < sizes.size() && sizes[first] == portrait)
        ++first;
    std::size_t end = first;
    while (end < sizes.size() && sizes[end] == landscape)
        ++end;
    EXPECT_TRUE(first >= 1 && first <= 2 && end > first) << first << " " << end;
    for (std::size_t k = end; k < sizes.size(); ++k)
        EXPECT_EQ(sizes[k], portrait) << k;
    for (const sp::test::PdfFont& font : sp::test::pdfFonts(pdf.string()))
        EXPECT_TRUE(font.embedded) << font.name;

    const std::vector<std::string> textLines = linesOf(text);
    const std::vector<std::string> rows = linesOf(sp::test::readFile(csv.string()));
    ASSERT_EQ(rows.size(), 31u);
    int answered = 0;
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const std::vector<std::string> cells = cellsOf(rows[k]);
        const std::string& pile = cells[0];
        const std::string& toe = cells[7];
        const std::string& length = cells[10];
        const std::string& result = cells[17];
        SCOPED_TRACE(pile);
        // Its row of the table: the pile's name with its figures on one line.
        bool row = false;
        for (const std::string& line : textLines)
            if (line.find(pile + " ") != std::string::npos &&
                (toe.empty() || line.find(" " + toe + " ") != std::string::npos) &&
                (length.empty() || line.find(" " + length + " ") != std::string::npos) &&
                line.find(result) != std::string::npos)
                row = true;
        EXPECT_TRUE(row);
        if (result == "满足") {
            ++answered;
            EXPECT_NE(flat.find("桩底标高" + toe + "m，桩长" + length + "m"), std::string::npos);
        } else {
            EXPECT_NE(flat.find("未得出桩长（" + result + "）"), std::string::npos);
        }
    }
    EXPECT_GT(answered, 20);
}

// A book that cannot be written exits 1 with its path, the rest written; an unusable input exits
// 2 with no book; "-" sends the book to standard output in place of the lines.
TEST_F(DesignPdfCli, ExitStatusOfTheBook) {
    const fs::path blocked = m_dir / "a-file";
    writeText(blocked, "not a folder");
    const CliRun unwritable =
        runArguments(site() + " " + outArgs() + " --pdf " + quoted(blocked / "book.pdf"));
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find((blocked / "book.pdf").string()), std::string::npos) << unwritable.err;
    EXPECT_EQ(linesOf(unwritable.out).size(), 30u);
    EXPECT_TRUE(fs::exists(m_dir / "out" / "桩长表.txt"));

    const fs::path pdf = m_dir / "out" / "book.pdf";
    const CliRun unusable = runArguments("design " + example("boreholes.csv") + " " +
                                         quoted(m_dir / "missing.csv") + " --pdf " + quoted(pdf));
    EXPECT_EQ(unusable.status, 2);
    EXPECT_FALSE(fs::exists(pdf));

    const CliRun piped = runArguments(site() + " --pdf - --now '2026-12-10 09:30:00'");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(piped.out.find("{\"pile\""), std::string::npos);
}
