// socketpile-cli design as a user runs it: the mistakes of its command line, a file it cannot
// use, and the example site designed end to end.

#include "clitestsupport.h"
#include "engine/core/textfile.h"
#include "testsupport.h"
#include "xlsxreader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using sp::test::CliRun;
using sp::test::linesOf;

namespace {

class DesignCli : public sp::test::CliTest {
protected:
    DesignCli() : CliTest("") {}

    std::string file(const std::string& name, const std::string& text) {
        writeText(m_dir / name, text);
        return quoted(m_dir / name);
    }
    static std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }
    static std::string example(const std::string& name) {
        return quoted(fs::path(SOCKETPILE_EXAMPLES) / "site" / name);
    }
};

} // namespace

// Each mistake of the command line: exit 2, nothing printed or written, the reason and the usage.
// The other commands still know no --settings.
TEST_F(DesignCli, UnusableCommandLinesExitTwo) {
    const std::string holes = file("holes.csv", "钻孔编号,层底深度\n");
    const std::string piles = file("piles.csv", "桩号\n");
    const std::string calc = file("calc.json", R"({"module": 1, "piles": [{}]})");
    const std::string out = " --out " + quoted(m_dir / "out");
    const struct {
        std::string arguments;
        std::string reason;
    } cases[] = {
        {"design" + out, "socketpile-cli: design needs BOREHOLES and PILES"},
        {"design " + holes + out, "socketpile-cli: design needs BOREHOLES and PILES"},
        {"design " + holes + " " + piles + " " + piles + out,
         "socketpile-cli: unexpected argument \"" + (m_dir / "piles.csv").string() + "\""},
        {"design " + holes + " " + piles + out + " --settings", "socketpile-cli: --settings needs a value"},
        {"design " + holes + " " + piles + out + " --settings ''",
         "socketpile-cli: --settings needs a file, not an empty name"},
        {"design " + holes + " " + piles + out + " --rows",
         "socketpile-cli: design takes --settings, --out, --pdf, --xlsx, --csv and --now"},
        {"design " + holes + " " + piles + out + " --pdf - --csv -",
         "socketpile-cli: only one of --pdf, --xlsx and --csv can go to standard output (-)"},
        {"design - " + piles + out,
         "socketpile-cli: design reads BOREHOLES and PILES by their names; - (standard input) is none"},
        {"design " + holes + " " + piles + out + " --now yesterday",
         "socketpile-cli: --now \"yesterday\" is not a moment of the form YYYY-MM-DD HH:MM:SS"},
        {"design " + holes + " " + piles + " --csv - --xlsx -",
         "socketpile-cli: only one of --pdf, --xlsx and --csv can go to standard output (-)"},
        {"calc " + calc + out + " --settings " + holes, "socketpile-cli: unexpected argument \"--settings\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun r = runArguments(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(filesWritten(), 0u);
        const auto lines = linesOf(r.err);
        ASSERT_GE(lines.size(), 2u) << r.err;
        EXPECT_EQ(lines[0], c.reason);
        EXPECT_EQ(lines[1].rfind("usage: socketpile-cli calc FILE", 0), 0u);
    }
}

// A boreholes file that is not there: one line that names it, exit 2, nothing printed or
// written although every file was asked for.
TEST_F(DesignCli, FileItCannotUseExitsTwoWithOneLine) {
    const fs::path missing = m_dir / "没有这个钻孔表.csv";
    const CliRun r = runArguments("design " + quoted(missing) + " " + example("piles.csv") + " --settings " +
                                  example("settings.json") + " " + outArgs() + " --csv " +
                                  quoted(m_dir / "out" / "t.csv"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(filesWritten(), 0u);
    const auto lines = linesOf(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind("socketpile-cli: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("没有这个钻孔表.csv"), std::string::npos) << lines[0];

    // A settings file with a misspelt key: its name once, then the key.
    const fs::path settings = m_dir / "site.json";
    std::ofstream(settings) << R"({"stepp": 100})";
    const CliRun s = runArguments("design " + example("boreholes.csv") + " " + example("piles.csv") + " --settings " +
                                  quoted(settings) + " " + outArgs());
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(filesWritten(), 0u);
    EXPECT_EQ(s.err.rfind("socketpile-cli: " + settings.string() + ": stepp: not a setting", 0), 0u) << s.err;
}

TEST_F(DesignCli, HelpShowsTheCommand) {
    const CliRun r = runArguments("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("design BOREHOLES PILES [--settings FILE.json] [--out DIR] [--pdf F] [--xlsx F] [--csv F] [--now T]"),
              std::string::npos);
}

// The example site of the README, designed end to end from the CSV files and from the workbook.
TEST_F(DesignCli, ExampleSiteIsDesignedEndToEnd) {
    const std::string settings = " --settings " + example("settings.json");
    const CliRun r = runArguments("design " + example("boreholes.csv") + " " + example("piles.csv") + settings + " " +
                                  outArgs() + " --csv " + quoted(m_dir / "out" / "桩长表.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 30u);
    std::set<std::string> reasons;
    std::set<std::string> passed;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const nlohmann::json line = nlohmann::json::parse(lines[k]);
        EXPECT_EQ(line["pile"], "ZH" + std::to_string(k + 1));
        if (line["ok"].get<bool>()) {
            // The length is the top less the toe, and the toe is below the rock head.
            const double top = line["pile"] == "ZH16" || line["pile"] == "ZH17" || line["pile"] == "ZH30" ? 1049.5
                                                                                                           : 1050.0;
            EXPECT_NEAR(line["length"].get<double>(), top - line["toe"].get<double>(), 1e-9) << lines[k];
            EXPECT_LT(line["toe"].get<double>(), line["rockHead"].get<double>()) << lines[k];
            EXPECT_GE(line["soundLength"].get<double>(), 0.5) << lines[k];
            for (const auto& name : line["passes"])
                passed.insert(name.get<std::string>());
        } else {
            reasons.insert(line["reason"].get<std::string>());
        }
    }
    // The piles of ZK9, a hole too short; the piles placed by X, Y take ZK6 and ZK12.
    EXPECT_EQ(nlohmann::json::parse(lines[20])["reason"], "hole");
    EXPECT_EQ(nlohmann::json::parse(lines[21])["reason"], "hole");
    EXPECT_EQ(nlohmann::json::parse(lines[13])["hole"], "ZK6");
    EXPECT_EQ(nlohmann::json::parse(lines[26])["hole"], "ZK12");
    EXPECT_EQ(reasons, std::set<std::string>{"hole"});
    EXPECT_TRUE(passed.count("溶洞") && passed.count("破碎灰岩夹层") && passed.count("强风化泥灰岩夹层")) << r.out;

    const auto page = linesOf(sp::core::fromGbk(sp::test::readFile((m_dir / "out" / "桩长表.txt").string())));
    ASSERT_GT(page.size(), 30u);
    EXPECT_EQ(page[5], "计算时间：2026/12/10 9:30:00\r");
    const auto csv = linesOf(sp::test::readFile((m_dir / "out" / "桩长表.csv").string()));
    EXPECT_EQ(csv.size(), 31u);

    // The workbook of the boreholes reads as its CSV.
    const CliRun fromWorkbook = runArguments("design " + example("boreholes.xlsx") + " " + example("piles.csv") +
                                             settings);
    ASSERT_EQ(fromWorkbook.status, 0) << fromWorkbook.err;
    EXPECT_EQ(fromWorkbook.out, r.out);
}
