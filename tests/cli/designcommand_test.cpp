// socketpile-cli design, run in the process over a site and designs built in code: the JSON line
// of each way a pile ends, the exit status of unusable files (nothing written) and of files that
// cannot be written, and the files themselves read back: the GBK page, the workbook, the CSV.

#include "designcommand.h"
#include "tableoutput.h"
#include "usageerror.h"

#include "engine/core/textfile.h"
#include "engine/project/sitelines.h"
#include "engine/site/designedsite.h"
#include "engine/site/sitereader.h"
#include "engine/site/sitetables.h"
#include "testsupport.h"
#include "xlsxreader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using sp::cli::DesignRequest;
using sp::cli::DesignSteps;

namespace {

// The steps of a run with the designed site in place of the files, or the error a step throws.
DesignSteps fakeSteps(const sp::test::DesignedSite& d, std::function<void()> readSiteFails = {},
                      std::function<void()> readSettingsFails = {}) {
    return {
        [d, readSettingsFails](const fs::path&) {
            if (readSettingsFails)
                readSettingsFails();
            return d.settings;
        },
        [d, readSiteFails](const fs::path&, const fs::path&, const sp::site::Settings&) {
            if (readSiteFails)
                readSiteFails();
            return d.site;
        },
        [d](const sp::site::Site&, const sp::site::Settings&) { return d.designs; },
    };
}

std::vector<std::string> linesOf(const std::string& text, const char* end = "\n") {
    std::vector<std::string> lines;
    std::size_t from = 0;
    const std::string separator = end;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        lines.push_back(text.substr(from, at - from));
    if (from < text.size())
        lines.push_back(text.substr(from));
    return lines;
}

class DesignCommand : public ::testing::Test {
protected:
    DesignCommand() : m_dir(m_folder.path()) {
        m_options.outDir = (m_dir / "out").string();
        m_options.now = sp::core::Moment{2026, 12, 10, 9, 30, 0};
    }

    int run(const DesignSteps& steps, const DesignRequest& request = {"boreholes.csv", "piles.csv", ""}) {
        m_out.str("");
        m_err.str("");
        return sp::cli::runDesign(request, m_options, m_out, m_err, steps);
    }
    std::vector<std::string> filesWritten() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_dir))
            if (entry.is_regular_file())
                names.push_back(fs::relative(entry.path(), m_dir).string());
        return names;
    }

    sp::test::TemporaryFolder m_folder{"socketpile-design"};
    fs::path m_dir;
    sp::cli::CommandOptions m_options;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

} // namespace

// Every way a pile ends, as its line has it: m from the whole mm, kN unrounded, and without an
// answer only the reason, the message and what the design found on the way.
TEST(DesignLine, KeysAndFiguresOfEachEnd) {
    const sp::test::DesignedSite d = sp::test::designedSite();
    const char* expected[] = {
        R"({"pile":"ZH1","hole":"ZK1","ok":true,"rockHead":1043.455,"toe":1038.105,"socket":5.35,"soundLength":3.15,)"
        R"("length":11.9,"ra":8612.3456789,"rc":10234.987654,"toeStratum":"中风化灰岩","passes":["溶洞","破碎灰岩"]})",
        R"({"pile":"ZH2","hole":"ZK2","ok":true,"rockHead":1045.6,"toe":1044.994,"socket":4.606,"soundLength":4.606,)"
        R"("length":3.006,"ra":6000.5,"rc":8000.25,"toeStratum":"微风化白云岩","passes":[]})",
        R"({"pile":"ZH3","hole":"ZK1","ok":false,"reason":"norock","message":"桩顶以下没有完整基岩"})",
        R"({"pile":"ZH4","hole":"ZK1","ok":false,"reason":"rc","message":"桩身强度Rc小于N","rc":6738.654})",
        R"({"pile":"ZH5","hole":"ZK2","ok":false,"reason":"layers","message":"嵌岩段超过9层"})",
        R"({"pile":"ZH6","hole":"ZK1","ok":false,"reason":"unreachable","message":"孔内任何桩底的承载力都不足",)"
        R"("maxRa":6543.21,"maxToe":1030.125})",
        R"({"pile":"ZH7","hole":"ZK2","ok":false,"reason":"hole","message":"钻孔深度不足","leastToe":1040.005,)"
        R"("holeMustReach":1034.995})",
    };
    ASSERT_EQ(d.designs.size(), std::size(expected));
    for (std::size_t k = 0; k < d.designs.size(); ++k)
        EXPECT_EQ(sp::project::designLine(d.site, k, d.designs[k]).dump(), expected[k]) << k;
}

// A file the reader cannot use, or settings that are not usable: one line naming the file and the
// place in it, and nothing printed or written, although every file was asked for.
TEST_F(DesignCommand, UnusableFilesWriteNothing) {
    const sp::test::DesignedSite d = sp::test::designedSite();
    m_options.xlsxPath = sp::cli::kHasXlsx ? (m_dir / "t.xlsx").string() : "";
    m_options.csvPath = (m_dir / "t.csv").string();
    using sp::site::SiteError;
    const struct {
        DesignSteps steps;
        std::string settings;
        std::string message;
    } cases[] = {
        {fakeSteps(d, [] { throw SiteError("boreholes.csv", 7, "层底深度", "不大于上一层的层底深度"); }), "",
         "boreholes.csv: row 7, column 层底深度: 不大于上一层的层底深度"},
        {fakeSteps(d, [] { throw SiteError("piles.csv", 3, "", "桩号 ZH1 重复"); }), "", "piles.csv: row 3: 桩号 ZH1 重复"},
        {fakeSteps(d, [] { throw SiteError("piles.csv", 0, "d", "没有这一列"); }), "", "piles.csv: column d: 没有这一列"},
        {fakeSteps(d, [] { throw SiteError("钻孔.csv", 0, "", "cannot read: No such file or directory"); }), "",
         "钻孔.csv: cannot read: No such file or directory"},
        {fakeSteps(d, {}, [] { throw std::runtime_error("site.json: \"step\": expected a whole number of mm above 0, got 0"); }),
         "site.json", "site.json: \"step\": expected a whole number of mm above 0, got 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            run(c.steps, {"boreholes.csv", "piles.csv", c.settings});
            ADD_FAILURE() << "no UsageError";
        } catch (const sp::cli::UsageError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(m_out.str(), "");
        EXPECT_EQ(m_err.str(), "");
        EXPECT_EQ(filesWritten(), std::vector<std::string>{});
    }
}

// A file that cannot be written exits 1 with its path and reason; the others are written all the same.
TEST_F(DesignCommand, FileThatCannotBeWrittenExitsOne) {
    const sp::test::DesignedSite d = sp::test::designedSite();
    sp::test::TemporaryFolder scratch;
    const fs::path blocker = scratch / "a-file";
    std::ofstream(blocker) << "not a folder";
    const std::string xlsx = sp::cli::kHasXlsx ? (m_dir / "t.xlsx").string() : "";
    const struct {
        std::string outDir, xlsxPath, csvPath, failed;
        std::vector<std::string> written;
    } cases[] = {
        {(m_dir / "out").string(), sp::cli::kHasXlsx ? (blocker / "t.xlsx").string() : "", (m_dir / "t.csv").string(),
         sp::cli::kHasXlsx ? (blocker / "t.xlsx").string() : "", {"out/桩长表.txt", "t.csv"}},
        {(m_dir / "out").string(), xlsx, (blocker / "t.csv").string(), (blocker / "t.csv").string(),
         sp::cli::kHasXlsx ? std::vector<std::string>{"out/桩长表.txt", "t.xlsx"}
                           : std::vector<std::string>{"out/桩长表.txt"}},
        {blocker.string(), xlsx, (m_dir / "t.csv").string(), blocker.string(),
         sp::cli::kHasXlsx ? std::vector<std::string>{"t.csv", "t.xlsx"} : std::vector<std::string>{"t.csv"}},
    };
    for (const auto& c : cases) {
        if (c.failed.empty())
            continue;
        SCOPED_TRACE(c.failed);
        fs::remove_all(m_dir / "out");
        fs::remove(m_dir / "t.xlsx");
        fs::remove(m_dir / "t.csv");
        m_options.outDir = c.outDir;
        m_options.xlsxPath = c.xlsxPath;
        m_options.csvPath = c.csvPath;
        EXPECT_EQ(run(fakeSteps(d)), 1);
        EXPECT_EQ(linesOf(m_out.str()).size(), d.designs.size());
        EXPECT_EQ(m_err.str().rfind("socketpile-cli: cannot write " + c.failed + ": ", 0), 0u) << m_err.str();
        EXPECT_EQ(linesOf(m_err.str()).size(), 1u) << m_err.str();
        std::vector<std::string> written = filesWritten();
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, c.written);
    }
}

// The lines in the piles' order, and the page into --out: GBK, CR LF, the page's lines.
TEST_F(DesignCommand, PrintsTheLinesAndWritesTheGbkPage) {
    const sp::test::DesignedSite d = sp::test::designedSite();
    ASSERT_EQ(run(fakeSteps(d)), 0) << m_err.str();
    EXPECT_EQ(m_err.str(), "");
    std::vector<std::string> expected;
    for (std::size_t k = 0; k < d.designs.size(); ++k)
        expected.push_back(sp::project::designLine(d.site, k, d.designs[k]).dump());
    EXPECT_EQ(linesOf(m_out.str()), expected);

    const std::string bytes = sp::test::readFile((m_dir / "out" / "桩长表.txt").string());
    EXPECT_EQ(sp::core::toGbk(sp::core::fromGbk(bytes)), bytes); // GBK all through, no byte-order mark
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<std::string> page = linesOf(sp::core::fromGbk(bytes), "\r\n");
    EXPECT_EQ(page, sp::site::tablePage(d.site, d.designs, d.settings, *m_options.now));
    EXPECT_EQ(page[5], "计算时间：2026/12/10 9:30:00");
    EXPECT_EQ(filesWritten(), std::vector<std::string>{"out/桩长表.txt"});
}

// The workbook as a spreadsheet reads it: the header bold and frozen, the filter over the table,
// figures as numbers holding the unrounded values behind 0.00 and 0, the rows without an answer
// red with their reason, and the columns wide enough for their texts.
TEST_F(DesignCommand, WorkbookHoldsNumbersAndRedRows) {
    if (!sp::cli::kHasXlsx)
        GTEST_SKIP() << "this build writes no .xlsx";
    const sp::test::DesignedSite d = sp::test::designedSite();
    m_options.outDir.clear();
    m_options.xlsxPath = (m_dir / "桩长表.xlsx").string();
    ASSERT_EQ(run(fakeSteps(d)), 0) << m_err.str();
    SP_READ_XLSX_OR_SKIP(book, m_dir / "桩长表.xlsx");
    ASSERT_EQ(book.size(), 1u);
    const nlohmann::json& sheet = book[0];
    EXPECT_EQ(sheet["name"], "桩长表");
    EXPECT_EQ(sheet["freeze"], "A2");
    EXPECT_EQ(sheet["filter"], "A1:S8");
    const nlohmann::json& rows = sheet["rows"];
    ASSERT_EQ(rows.size(), 8u);
    for (const auto& cell : rows[0])
        EXPECT_TRUE(cell["bold"].get<bool>()) << cell;
    EXPECT_EQ(rows[0][7]["value"], "桩底标高 (m)");
    EXPECT_EQ(rows[0][18]["value"], "说明");

    const struct {
        std::size_t row, column;
        nlohmann::json value;
        const char* format;
    } cells[] = {
        {1, 0, "ZH1", "General"},      {1, 3, 1200, "0"},          {1, 5, 1050.005, "0.00"}, {1, 7, 1038.105, "0.00"},
        {1, 10, 11.9, "0.00"},         {1, 11, 8612.3456789, "0"}, {1, 12, 10234.987654, "0"}, {1, 14, 9800.5, "0"},
        {1, 16, "溶洞、破碎灰岩", "General"}, {1, 17, "满足", "General"}, {2, 4, 500, "0"},
        {4, 12, 6738.654, "0"},        {4, 17, "桩身强度不足", "General"}, {7, 17, "钻孔深度不足", "General"},
        {7, 18, "钻孔深度不足；满足承载力的最高桩底标高 1040.01 m，钻孔须钻至标高 1035.00 m", "General"},
    };
    for (const auto& c : cells) {
        const nlohmann::json& cell = rows[c.row][c.column];
        SCOPED_TRACE(cell.dump());
        EXPECT_EQ(cell["kind"], c.value.is_number() ? "number" : "text");
        if (c.value.is_number())
            EXPECT_DOUBLE_EQ(cell["value"].get<double>(), c.value.get<double>());
        else
            EXPECT_EQ(cell["value"], c.value);
        EXPECT_EQ(cell["format"], c.format);
    }
    EXPECT_EQ(rows[3][6]["kind"], "empty"); // no rock head found
    for (std::size_t r = 1; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c]["kind"] != "empty")
                EXPECT_EQ(rows[r][c]["red"].get<bool>(), r >= 3) << r << "," << c;
    EXPECT_GE(sheet["widths"]["S"].get<double>(), 70.0); // the longest 说明
    EXPECT_GE(sheet["widths"]["Q"].get<double>(), 14.0); // 溶洞、破碎灰岩
}

// The CSV: UTF-8 with a byte-order mark, CR LF, the shown figures and then the unrounded ones.
TEST_F(DesignCommand, CsvHasTheShownAndTheUnroundedFigures) {
    const sp::test::DesignedSite d = sp::test::designedSite();
    m_options.outDir.clear();
    m_options.csvPath = (m_dir / "桩长表.csv").string();
    ASSERT_EQ(run(fakeSteps(d)), 0) << m_err.str();
    const std::string bytes = sp::test::readFile(m_options.csvPath);
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<std::string> lines = linesOf(bytes.substr(3), "\r\n");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "桩号,钻孔,截面,d (mm),c (mm),桩顶标高 (m),岩面标高 (m),桩底标高 (m),入岩深度 (m),"
                        "有效嵌岩长度 (m),桩长 (m),Ra (kN),Rc (kN),\"Ra,req (kN)\",N (kN),持力层,穿越,结果,说明,"
                        "桩顶标高 未修约 (m),岩面标高 未修约 (m),桩底标高 未修约 (m),入岩深度 未修约 (m),"
                        "有效嵌岩长度 未修约 (m),桩长 未修约 (m),Ra 未修约 (kN),Rc 未修约 (kN),"
                        "\"Ra,req 未修约 (kN)\",N 未修约 (kN)");
    EXPECT_EQ(lines[1], "ZH1,ZK1,圆桩,1200,,1050.01,1043.46,1038.11,5.35,3.15,11.90,8612,10235,8500,9801,中风化灰岩,"
                        "溶洞、破碎灰岩,满足,,1050.005,1043.455,1038.105,5.350,3.150,11.900,8612.3456789,10234.987654,"
                        "8500,9800.5");
    EXPECT_EQ(lines[6], "ZH6,ZK1,圆桩,1000,,1050.00,1045.60,,,,,,15000,30000,,,,承载力不足,"
                        "孔内任何桩底的承载力都不足；孔内最大Ra 6543 kN（桩底标高 1030.13 m）,1050.000,1045.600,,,,,,"
                        "15000,30000,");
}
