// Runs the real socketpile-cli binary on small documents.

#include "clitestsupport.h"
#include "engine/core/textfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using sp::test::CliRun;
using sp::test::linesOf;

namespace {

// The fixture gives "calc" to CliTest; its tests call run with the document and, optionally, the
// options.
class CalcCli : public sp::test::CliTest {
protected:
    CalcCli() : CliTest("calc") {}
};

} // namespace

TEST_F(CalcCli, DefaultPilePrintsTheWindowsBoxesAndStatus) {
    // An empty pile object takes every default. The whole of standard output is compared, the
    // closing newline included, since each pile prints one line.
    const CliRun r = run(R"({"module": 1, "piles": [{}]})");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, R"({"pile":1,"ok":true,"zh":"ZH1","boxes":{"edt_ddeq":"1000","edt_sjbeq":"1.00",)"
                     R"("edt_kesair":"0.7867","edt_ra":"7723","edt_rc":"6739"},"status":{"text":"较软岩,岩体较完整",)"
                     R"("color":"FF000000"},"fields":{"d":"1000","c":"0"}})"
                     "\n");
}

TEST_F(CalcCli, WritesBothPagesAsGbkWithCrLf) {
    // Pile 4 fails its diameter check, yet the status stays 0 and the pages are still written.
    const std::string json = sp::test::readFile(sp::test::fixturePath("module1/two_piles.json"));
    const CliRun r = run(json, outArgs());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"({"pile":4,"ok":false,"kind":"check","message":"桩身直径数据有错","field":"cbe_dd",)"),
              std::string::npos);
    const struct {
        const char *file, *fixture;
    } pages[] = {{"嵌岩桩计算书(依据DBJ52T088-2018)_文本.txt", "module1/three_piles_book.txt"},
                 {"嵌岩桩计算书(依据DBJ52T088-2018)_表格.txt", "module1/three_piles_table.txt"}};
    for (const auto& p : pages) {
        const std::string bytes = sp::test::readFile((m_dir / "out" / p.file).string());
        // The bytes must equal what encodePage makes of the fixture's lines.
        EXPECT_EQ(bytes, sp::core::encodePage(sp::test::fixtureLines(p.fixture))) << p.file;
        // The page must not start with a UTF-8 byte order mark.
        EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
    }
}

TEST_F(CalcCli, ConversionFailureIsAResultOfThePile) {
    // An hr that cannot be converted fails that pile with kind "conversion" on field cbe_hr. It is
    // not unusable input, so the status stays 0.
    const CliRun r = run(R"({"module": 1, "piles": [{"hr": "xd"}]})");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(R"("ok":false,"kind":"conversion")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("field":"cbe_hr")"), std::string::npos) << r.out;
}

TEST_F(CalcCli, UnusableInputExitsTwoNamingPileAndKeyAndWritesNothing) {
    // mentions must appear in standard error. The cases cover a number written as a number where a
    // string is expected ("d": 1000), a module given as a string, an unknown top-level key, ten
    // layers where 1 to 9 are allowed, 1e999, which lies beyond the range of a double, and a fault
    // in the second pile, which is named "pile 2".
    const struct {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"module": 1, "piles": [{}, )", "not JSON"},
        {R"({"module": 1, "piles": [{"frk": 1e999}]})", "number out of range"},
        {R"({"module": 4, "piles": []})", "module"},
        {R"({"module": 2, "piles": [{"groundwater": "yes"}]})", "pile 1, key \"groundwater\""},
        {R"({"module": 2, "piles": [{"layers": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}]}]})", "1 to 9 layers"},
        {R"({"module": 2, "piles": [{"layers": [{"depth": "1"}]}]})", "layers[1].depth"},
        {R"({"module": 2, "piles": [{"hr": "1.0d"}]})", "pile 1, key \"hr\""},
        {R"({"module": 3, "piles": [{"method": "Z-其他"}]})", "pile 1, key \"method\""},
        {R"({"module": "1", "piles": []})", "module"},
        {R"({"module": 1, "colour": 1, "piles": []})", "colour"},
        {R"({"module": 1, "piles": [{}, {"grade": "C33"}]})", "pile 2, key \"grade\""},
        {R"({"module": 1, "piles": [{"d": 1000}]})", "pile 1, key \"d\""},
        {R"({"module": 1, "piles": [{"section": "方桩"}]})", "pile 1, key \"section\""},
        {R"({"module": 1, "piles": [{"method": "A-面积相等折算"}]})", "pile 1, key \"method\""},
        {R"({"module": 1, "precision": "三位小数", "piles": [{}]})", "precision"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.json, outArgs());
        EXPECT_EQ(r.status, 2) << c.json;
        EXPECT_EQ(r.out, "") << c.json;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        // Exactly one newline, so the message is one line with no usage after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(filesWritten(), 0u) << c.json;
    }
}

// A missing output folder is made, with those above it, as for a project; one that cannot be
// made (a file stands in the way) exits 1 naming it.
TEST_F(CalcCli, MissingOutputFolderIsMadeAndOneThatCannotBeExitsOne) {
    // Neither "新" nor "deeper" exists yet, so both levels must be made.
    const fs::path folder = m_dir / "新" / "deeper";
    CliRun r = run(R"({"module": 1, "piles": [{}]})", "--out '" + folder.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Exactly two entries in the new folder: calc's two pages.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);

    writeText(m_dir / "plain.txt", "a file");
    // plain.txt is a file, so no folder can be made beneath it.
    const fs::path blocked = m_dir / "plain.txt" / "out";
    r = run(R"({"module": 1, "piles": [{}]})", "--out '" + blocked.string() + "'");
    EXPECT_EQ(r.status, 1);
    // rfind at 0 returning 0 means standard error begins with this text, so the reason after the
    // colon is left open.
    EXPECT_EQ(r.err.rfind("socketpile-cli: cannot write " + blocked.string() + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.out.find(R"("pile":1,"ok":true)"), std::string::npos); // the lines are printed all the same
}

TEST_F(CalcCli, NothingIsWrittenWhenNoPileSucceeded) {
    // A diameter of "0" fails the only pile. With no pile succeeding, nothing is written, though
    // --out is given and the status is 0.
    const CliRun r = run(R"({"module": 1, "piles": [{"d": "0"}]})", outArgs());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(filesWritten(), 0u);
}

TEST_F(CalcCli, ModuleThreeReportsTheVerdictAndWritesItsPages) {
    // Two piles: an oblong pile by method C, and a rectangle by method F given d 1000 and c 2000.
    const std::string json = R"J({"module": 3, "piles": [
        {"section": "椭圆桩", "method": "C-最大回转半径折算", "hr": "2.0d", "frk": "10", "integrity": "完整"},
        {"section": "矩形桩", "method": "F-取截面短边尺寸", "d": "1000", "c": "2000", "hr": "1.5b", "frk": "40",
         "integrity": "0.45", "grade": "C40", "process": "干作业成桩(清底干净)", "precision": "两位小数"}]})J";
    const CliRun r = run(json, "--out '" + (m_dir / "out").string() + "' --now '2026-12-10 10:05:07'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"("edt_ra":"6540")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("fields":{"d":"1000","c":"500"},"verdict":"超规"})"), std::string::npos) << r.out;
    // Each pile's verdict in its own line: methods other than equal areas are over the standard;
    // the rectangle's sides come back exchanged.
    const auto lines = linesOf(r.out);
    // One line per pile. ends_with checks that each verdict closes its own pile's line.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_TRUE(lines[0].ends_with(R"(,"fields":{"d":"1000","c":"500"},"verdict":"超规"})")) << lines[0];
    // The rectangle was given d 1000 and c 2000; they come back as d 2000 and c 1000.
    EXPECT_TRUE(lines[1].ends_with(R"(,"fields":{"d":"2000","c":"1000"},"verdict":"超规"})")) << lines[1];
    const struct {
        const char *file, *fixture;
    } pages[] = {{"嵌岩桩计算书(依据DBJ52T088-2018)_文本.txt", "module3/oblong_and_rectangle_book.txt"},
                 {"嵌岩桩计算书(依据DBJ52T088-2018)_表格.txt", "module3/oblong_and_rectangle_table.txt"}};
    for (const auto& p : pages)
        EXPECT_EQ(sp::test::readFile((m_dir / "out" / p.file).string()),
                  sp::core::encodePage(sp::test::fixtureLines(p.fixture)))
            << p.file;
}

TEST_F(CalcCli, ModuleTwoReportsTheGridAndTheVerdict) {
    // Pile 1 keeps the default layer. Pile 2 sets its coefficients by hand on one layer 1.00 long.
    const CliRun r = run(R"({"module": 2, "piles": [{}, {"coefficientMode": "人工指定系数",
        "layers": [{"lr": "1.00", "frk": "25", "c1": "0.50", "c2": "0.04"}]}]})");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"("boxes":{"edt_Quk":"16912","edt_ra":"8456","edt_percent":"66%"})"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(R"("verdict":"合规","layers":[{"strgrd08_Flo_xishuC1":)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("strgrd16_Str_percent":"34.21%")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("pile":2,"ok":true)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("verdict":"超规")"), std::string::npos) << r.out;

    // Each verdict in the line of its own pile: the automatic coefficients comply, those entered by
    // hand (C1 0.50, C2 0.04 of frk 25: Quk = 9817.48 + 3141.59 = 12959.07 kN) do not.
    const auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // rfind(x, 0) == 0 is a prefix test. In each line edt_ra is Quk halved and rounded: 16912.24 /
    // 2 → 8456, and 12959.07 / 2 = 6479.54 → 6480.
    EXPECT_EQ(lines[0].rfind(R"({"pile":1,"ok":true,"zh":"ZH1","boxes":{"edt_Quk":"16912","edt_ra":"8456",)", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find(R"("verdict":"合规","layers":)"), std::string::npos) << lines[0];
    // Neither verdict may turn up in the other pile's line.
    EXPECT_EQ(lines[0].find("超规"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind(R"({"pile":2,"ok":true,"zh":"ZH2","boxes":{"edt_Quk":"12959","edt_ra":"6480",)", 0), 0u)
        << lines[1];
    EXPECT_NE(lines[1].find(R"("verdict":"超规","layers":)"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find("合规"), std::string::npos) << lines[1];
}

// "softRock" ticks "软化系数≤0.6的软质岩…": 0.8 of the automatic C1 and C2 of a "软岩" or "较软岩"
// layer. The default layer (中风化, 较完整, frk 25): Quk 16912.24 → 13529.79 kN, Ra 6764.90; a layer
// of frk 40 ("较硬岩") keeps C1 0.595 and Quk 28305.75. The book of a ticked pile has its two lines.
TEST_F(CalcCli, SoftRockBoxOfModuleTwoReducesSoftLayers) {
    // Piles 1 and 4 differ only in softRock being absent or false, and must give the same figures.
    // Pile 2 ticks the box on the default layer. Pile 3 ticks it on a frk 40 layer.
    const CliRun r = run(R"({"module": 2, "piles": [{}, {"softRock": true}, {"softRock": true, "layers":
        [{"lr": "1.00", "weathering": "中风化", "integrity": "较完整", "frk": "40"}]}, {"softRock": false}]})",
                         outArgs());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    const char* expected[] = {
        R"({"pile":1,"ok":true,"zh":"ZH1","boxes":{"edt_Quk":"16912","edt_ra":"8456","edt_percent":"66%"},)",
        R"({"pile":2,"ok":true,"zh":"ZH2","boxes":{"edt_Quk":"13530","edt_ra":"6765","edt_percent":"66%"},)",
        R"({"pile":3,"ok":true,"zh":"ZH3","boxes":{"edt_Quk":"28306","edt_ra":"14153","edt_percent":"66%"},)",
        R"({"pile":4,"ok":true,"zh":"ZH4","boxes":{"edt_Quk":"16912","edt_ra":"8456","edt_percent":"66%"},)",
    };
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
    // Pile 2's layer is classed 较软岩, so its coefficients are reduced.
    EXPECT_NE(lines[1].find(R"("strgrd19_Str_Ysjycd":"较软岩")"), std::string::npos) << lines[1];
    // Pile 3's layer is 较硬岩, so C1 keeps its automatic value.
    EXPECT_NE(lines[2].find(R"("strgrd08_Flo_xishuC1":"0.595")"), std::string::npos) << lines[2];

    const auto book = linesOf(sp::core::fromGbk(
        sp::test::readFile((m_dir / "out" / "嵌岩桩计算书(依据DBJ52T088-2018)_文本.txt").string())));
    ASSERT_FALSE(book.empty());
    // The 护壁钻 line appears once for each of the four piles. The two soft-rock lines appear only
    // for piles 2 and 3, so they follow the ticked box even where no layer was reduced.
    EXPECT_EQ(std::count(book.begin(), book.end(), "      护壁钻、冲孔桩：                     是\r"), 4);
    EXPECT_EQ(std::count(book.begin(), book.end(), "      软化系数≤0.6的软质岩，施工时无可靠    \r"), 2);
    EXPECT_EQ(std::count(book.begin(), book.end(), "                措施缩短桩端基岩暴露时间     \r"), 2);
}

// Resistances beyond the range of numbers stop the pile with "数据过大，计算结果溢出" (1e308 kPa over
// 1 m of a 1000 mm pile is 3.1e308 kN); the next pile is computed and numbered as the first.
TEST_F(CalcCli, ModuleTwoOverflowStopsThePile) {
    // Pile 1 takes ultimate values of 1e308 kPa for both resistances on a 1 m layer; pile 2 is the
    // default pile.
    const CliRun r = run(R"({"module": 2, "piles": [{"strengthBasis": "极限侧阻力、端阻力标准值",
        "layers": [{"lr": "1", "qpk": "1e308", "qsrk": "1e308"}]}, {}]})",
                         outArgs());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // The failed pile names no field and turns the status red.
    EXPECT_EQ(lines[0], R"({"pile":1,"ok":false,"kind":"check","message":"数据过大，计算结果溢出","field":null,)"
                        R"("status":{"text":"数据过大，计算结果溢出","color":"FFFF0000"}})");
    // "pile" counts the input position (2), while zh is ZH1.
    EXPECT_EQ(lines[1].rfind(R"({"pile":2,"ok":true,"zh":"ZH1","boxes":{"edt_Quk":"16912","edt_ra":"8456",)", 0), 0u)
        << lines[1];
    // Both pages are written, because the second pile succeeded.
    EXPECT_EQ(filesWritten(), 2u);
}

// Each file is a fresh window: module 2's status line starts red, so a first note of the
// calculation keeps that colour; a note after a pile that left the line black is black.
TEST_F(CalcCli, ModuleTwoFirstNoteOfAFreshWindowIsRed) {
    // Piles 1 and 3 are the same pile: their second layer has no lr. Pile 2's embedment of 0.2 m
    // is below 0.5 m.
    const CliRun r = run(R"({"module": 2, "piles": [
        {"layers": [{"lr": "1", "weathering": "中风化", "integrity": "较完整", "frk": "25"},
                    {"weathering": "中风化", "integrity": "较完整", "frk": "25"}]},
        {"layers": [{"lr": "0.2", "weathering": "中风化", "integrity": "较完整", "frk": "25"}]},
        {"layers": [{"lr": "1", "weathering": "中风化", "integrity": "较完整", "frk": "25"},
                    {"weathering": "中风化", "integrity": "较完整", "frk": "25"}]}]})");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    const char* statuses[] = {
        R"("status":{"text":"第2层岩石嵌岩深度未输入，隐含取0.00","color":"FFFF0000"})",
        R"("status":{"text":"桩身嵌岩深度<0.5m，不计侧阻力","color":"FF000000"})",
        R"("status":{"text":"第2层岩石嵌岩深度未输入，隐含取0.00","color":"FF000000"})",
    };
    // Piles 1 and 3 give the same note in different colours: the colour comes from the previous
    // pile in the same run.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find(statuses[i]), std::string::npos) << lines[i];
}

// A size greater than 0 whose section has no area or an infinite one stops the pile on its field
// in every module, as a size of 0 does: no figure is printed and no page is written.
TEST_F(CalcCli, DegenerateSectionsStopOnTheirFieldInEveryModule) {
    // Worked cases: (1e-320)² underflows to 0; 1e-200 · 1e-200 = 1e-400 also underflows to 0; 1000
    // · 1e308 overflows to infinity. The rectangle's long-side message is tied to cbe_dd and its
    // short-side message to cbe_tyzd.
    const struct {
        const char *pile, *message, *field;
    } cases[] = {
        {R"({"d": "1e-320"})", "桩身直径数据有错", "cbe_dd"},
        {R"({"section": "椭圆桩", "d": "1000", "c": "1e308"})", "椭圆直段长度数据有错", "cbe_tyzd"},
        {R"({"section": "矩形桩", "d": "1e-200", "c": "1e-200"})", "矩形长边尺寸数据有错", "cbe_dd"},
        {R"({"section": "矩形桩", "d": "1000", "c": "1e308"})", "矩形短边尺寸数据有错", "cbe_tyzd"},
    };
    // Every case runs in modules 1, 2 and 3 and must give the same line each time.
    for (int module = 1; module <= 3; ++module) {
        for (const auto& c : cases) {
            const std::string json = R"({"module": )" + std::to_string(module) + R"(, "piles": [)" + c.pile + "]}";
            const CliRun r = run(json, outArgs());
            ASSERT_EQ(r.status, 0) << json << r.err;
            // The whole of standard output is one line: kind "check", with the message repeated as
            // red status text.
            EXPECT_EQ(r.out, std::string(R"({"pile":1,"ok":false,"kind":"check","message":")") + c.message +
                                 R"(","field":")" + c.field + R"(","status":{"text":")" + c.message +
                                 R"(","color":"FFFF0000"}})" + "\n")
                << json;
            // The only pile failed, so no page is written.
            EXPECT_EQ(filesWritten(), 0u) << json;
        }
    }
}
