// Reading a site: CSV in its encodings and quotes, the first sheet of an .xlsx, the boreholes and
// piles by their columns, and each refusal with the row and the column it names.

#include "engine/site/sitereader.h"

#include "engine/core/textfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#ifdef SOCKETPILE_TEST_XLSX
#include <xlsxwriter.h>
#include <zip.h>
#endif

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace sp::site {
namespace {

using Cells = std::vector<std::string>;

// Pairs a row's number with its cells, so one EXPECT_EQ compares a whole table. The defaulted ==
// compares the number and then the cells element by element.
struct RowSeen {
    int number;
    Cells cells;
    bool operator==(const RowSeen&) const = default;
};

// Copies only the number and the cells of each Table::Row, in table order, so the tests compare
// just these two.
std::vector<RowSeen> rowsOf(const Table& table) {
    std::vector<RowSeen> rows;
    for (const Table::Row& row : table.rows)
        rows.push_back({row.number, row.cells});
    return rows;
}

// gtest finds this by argument-dependent lookup in the same namespace and uses it to print a
// RowSeen in a failure. Each cell is bracketed so that empty cells and trailing spaces stay
// visible.
void PrintTo(const RowSeen& row, std::ostream* out) {
    *out << "row " << row.number << ":";
    for (const std::string& cell : row.cells)
        *out << " [" << cell << "]";
}

// A refusal that must come: the row and the column it names, and a piece of its message.
struct Refusal {
    // The test's own label for the case, shown through SCOPED_TRACE.
    std::string name;
    // In the cases below, 0 with an empty column stands for a refusal of the file as a whole, and
    // 1 for a fault in the header row.
    int row;
    std::string column;
    // Only a piece of the text: it must appear somewhere in what(), not match it whole.
    std::string message;
};

// Runs read and requires a SiteError from it. If nothing is thrown, a non-fatal failure is
// recorded. An exception of another type is not caught here, so gtest reports it as unexpected.
void expectRefusal(const std::function<void()>& read, const Refusal& expected, const std::string& file) {
    // The cases run in loops, so every failure inside is labelled with the case's name.
    SCOPED_TRACE(expected.name);
    try {
        read();
        // Reached only when read returned normally. ADD_FAILURE is non-fatal, so the calling loop
        // goes on with its next case.
        ADD_FAILURE() << "read without a refusal";
    } catch (const SiteError& e) {
        // The file must be the name passed to the reader, as given, not a form rewritten by it.
        EXPECT_EQ(e.file(), file);
        EXPECT_EQ(e.row(), expected.row) << e.what();
        EXPECT_EQ(e.column(), expected.column) << e.what();
        // A substring search, so wording around the expected piece may change without breaking the
        // case.
        EXPECT_NE(std::string(e.what()).find(expected.message), std::string::npos) << e.what();
        // The whole message must fit on one line: no newline byte may appear anywhere in it.
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << "one line: " << e.what();
    }
}

// ---------------------------------------------------------------- CSV

// The same little file in every way a spreadsheet program may save it reads the same.
TEST(SiteCsv, EveryEncodingAndLineEndReadsTheSame) {
    // A header and two data rows. The third row's second cell is quoted because it holds a comma.
    const std::string utf8 = "钻孔编号,岩土名称,层底深度\nZK1,中风化灰岩,12.5\nZK2,\"溶洞, 半充填\",3\n";
    std::string crlf;
    // Turns each LF into CR LF byte by byte. UTF-8 multi-byte sequences use only bytes of 0x80 and
    // above, so no LF hides inside a character and they are copied unchanged.
    for (const char c : utf8)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // If the conversion left the bytes as they were, the GBK cases would only test UTF-8 again;
    // the ASSERT_NE below rules that out.
    const std::string gbk = core::toGbk(utf8);
    ASSERT_NE(gbk, utf8);
    // The last case drops the final two bytes, the closing CR LF, so the last row ends at the end
    // of the file.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", utf8},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8},
        {"GBK", gbk},
        {"GBK with CR LF", core::toGbk(crlf)},
        {"UTF-8 with CR LF and no line end at the end", crlf.substr(0, crlf.size() - 2)},
    };
    // Rows are numbered from 1, and the header counts as row 1.
    const std::vector<RowSeen> expected = {
        {1, {"钻孔编号", "岩土名称", "层底深度"}},
        {2, {"ZK1", "中风化灰岩", "12.5"}},
        {3, {"ZK2", "溶洞, 半充填", "3"}},
    };
    // Every encoding and line-end variant must give exactly the same rows; the case name is
    // streamed into any failure.
    for (const auto& c : cases)
        EXPECT_EQ(rowsOf(parseCsv(c.bytes, "holes.csv")), expected) << c.name;
}

// Quotes as RFC 4180 has them; rows numbered as a spreadsheet shows the file: a line break in
// quotes stays in its cell and starts no row, blank lines (and rows of empty cells) are dropped
// but counted.
TEST(SiteCsv, QuotesBlankLinesAndRowNumbers) {
    // Records are: 1 a,b,c; 2 the quoted row, which spans two physical lines but is one record; 3
    // blank; 4 ",,"; 5 two spaces; 6 the row with inner quotes; 7 "last", with no line end. So the
    // rows kept are numbered 1, 2, 6 and 7.
    const std::string text = "a,b,c\n"
                             "\"x, y\",\"say \"\"hi\"\"\",\"two\nlines\"\n"
                             "\n"
                             ",,\n"
                             "  \n"
                             "5\"5,\"q\"r,\"\"\n"
                             "last";
    // Here "5\"5" keeps a quote that sits inside an unquoted cell, "\"q\"r" joins the quoted part
    // and the text after it into qr, and "\"\"" is one empty cell. Row 6 is kept because its other
    // cells are not empty.
    const std::vector<RowSeen> expected = {
        {1, {"a", "b", "c"}},
        {2, {"x, y", "say \"hi\"", "two\nlines"}},
        {6, {"5\"5", "qr", ""}},
        {7, {"last"}},
    };
    EXPECT_EQ(rowsOf(parseCsv(text, "f.csv")), expected);
    // An empty input gives no rows and no refusal.
    EXPECT_TRUE(parseCsv("", "f.csv").rows.empty());
    // A byte-order mark followed only by two blank CR LF lines also gives no rows.
    EXPECT_TRUE(parseCsv("\xEF\xBB\xBF\r\n\r\n", "f.csv").rows.empty());
}

// Files that are not CSV are refused at row 0. An unclosed quote is refused at the row where the
// quote opens: in the first case that is row 3, although the file goes on to row 4.
TEST(SiteCsv, RefusesUnclosedQuotesAndFilesThatAreNotCsv) {
    const struct {
        Refusal refusal;
        // The UTF-16 literal is split after "\xFE" so that the following a is not read as another
        // hex digit. Its length 6 is given explicitly because the bytes hold NULs that would
        // otherwise end the std::string early.
        std::string bytes;
    } cases[] = {
        {{"a quote never closed", 3, "", "never closed"}, "a,b\n1,2\n3,\"four\n5,6\n"},
        {{"a workbook named .csv", 0, "", "name it .xlsx"}, std::string("PK\x03\x04rest", 8)},
        {{"an old .xls", 0, "", ".xls"}, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest"},
        {{"UTF-16", 0, "", "UTF-16"}, std::string("\xFF\xFE" "a\0,\0", 6)},
    };
    // Each case is read under the same name, and the refusal must name that file.
    for (const auto& c : cases)
        expectRefusal([&] { parseCsv(c.bytes, "f.csv"); }, c.refusal, "f.csv");
}

// ---------------------------------------------------------------- boreholes

Table csv(const std::string& text) { return parseCsv(text, "holes.csv"); }

// Two holes whose rows interleave, the columns by English keys in another order, units in the
// header, an extra column, and every value rounded to whole millimetres.
TEST(SiteBoreholes, ReadsHolesInFileOrderWithTheirStrata) {
    // Columns are matched by English keys: " bottom (m) " has spaces and a unit, "collar（m）" has
    // full-width brackets, and note is extra. The rows of ZK2 and ZK1 interleave.
    const Table table = csv("note, bottom (m) ,hole,name,kind,collar（m）,weathering,integrity,Kv,FRK(MPa),x,y\n"
                            "n1,2.5,ZK2,粉质黏土,土,1234.5678,,,,,10,20\n"
                            "n2,1.2,ZK1,填土,soil,1000,,,,,,\n"
                            "n3,4.0004,ZK2,溶洞,洞,,,,,,,\n"
                            "n4,12.3456,ZK2,中风化灰岩,岩,1234.568,中风化,较完整,0.6,30,10,20\n"
                            "n5,6,ZK1,强风化灰岩,Rock,,强风化,破碎,,,,\n");
    // Holes come out in the order their first row appears, so ZK2, whose first row is row 2, is
    // first. Strata stay in file order within each hole.
    const std::vector<Borehole> holes = readBoreholes(table, "holes.csv");
    ASSERT_EQ(holes.size(), 2u);
    const Borehole& zk2 = holes[0];
    EXPECT_EQ(zk2.name, "ZK2");
    // 1234.5678 m is 1234567.8 mm, which rounds to 1234568. Row 5's 1234.568 rounds to the same
    // value, so its repeated collar is accepted as equal.
    EXPECT_EQ(zk2.collar, 1234568);
    EXPECT_EQ(zk2.x, 10.0);
    EXPECT_EQ(zk2.y, 20.0);
    ASSERT_EQ(zk2.strata.size(), 3u);
    // 2.5 m and 4.0004 m become 2500 mm and 4000 mm, since the extra 0.4 mm rounds away.
    EXPECT_EQ(zk2.strata[0].bottom, 2500);
    EXPECT_EQ(zk2.strata[1].bottom, 4000);
    EXPECT_EQ(zk2.strata[1].kind, Kind::Cave);
    // Strata keep the file row they came from, counted with the header as row 1.
    EXPECT_EQ(zk2.strata[1].row, 4);
    const Stratum& rock = zk2.strata[2];
    // 12.3456 m is 12345.6 mm, which rounds to 12346.
    EXPECT_EQ(rock.bottom, 12346);
    EXPECT_EQ(rock.name, "中风化灰岩");
    EXPECT_EQ(rock.kind, Kind::Rock);
    EXPECT_EQ(rock.weathering, Weathering::Moderate);
    EXPECT_EQ(rock.integrity, Integrity::FairlyIntact);
    EXPECT_EQ(rock.kv, 0.6);
    EXPECT_EQ(rock.frk, 30.0);
    EXPECT_EQ(rock.row, 5);
    // Here depth() equals the last stratum's bottom, and topOf(2) equals the bottom of stratum 1,
    // 4000.
    EXPECT_EQ(zk2.depth(), 12346);
    EXPECT_EQ(zk2.topOf(2), 4000);

    const Borehole& zk1 = holes[1];
    EXPECT_EQ(zk1.name, "ZK1");
    // 1000 m becomes 1000000 mm. ZK1's X and Y cells are all empty, so it has no position.
    EXPECT_EQ(zk1.collar, 1000000);
    EXPECT_FALSE(zk1.x.has_value());
    ASSERT_EQ(zk1.strata.size(), 2u);
    // The kind is read from "soil" and "Rock" as well as from the Chinese words, and the
    // mixed-case Rock is accepted.
    EXPECT_EQ(zk1.strata[0].kind, Kind::Soil);
    EXPECT_FALSE(zk1.strata[0].weathering.has_value());
    EXPECT_EQ(zk1.strata[1].weathering, Weathering::Strong);
    EXPECT_EQ(zk1.strata[1].integrity, Integrity::Broken);
    EXPECT_FALSE(zk1.strata[1].frk.has_value()); // not needed on 强风化 rock
    EXPECT_EQ(zk1.strata[1].row, 6);
}

// The boreholes header shared by the tests below: Chinese names for every column but frk, and no X
// or Y.
constexpr const char* kHoleHeader = "钻孔编号,孔口标高,层底深度,岩土名称,类别,风化程度,完整程度,完整性指数,frk\n";

TEST(SiteBoreholes, RefusesWhatTheDesignCannotUse) {
    const std::string h = kHoleHeader;
    // A valid first soil stratum of ZK1, bottom 2 m, that cases append further rows after.
    const std::string soil = "ZK1,100,2,黏土,土,,,,\n";
    const struct {
        Refusal refusal;
        std::string text;
        // Copied into Settings::integrityByIndex for that case; only the Kv case sets it.
        bool byIndex = false;
    } cases[] = {
        {{"an empty file", 0, "", "empty"}, ""},
        {{"a header alone", 1, "", "no rows"}, h},
        {{"a needed column missing", 1, "层底深度", "层底深度 (bottom) is missing"}, "钻孔编号,孔口标高,岩土名称,类别\nZK1,1,a,土\n"},
        {{"a column given twice", 1, "hole", "given twice"}, "钻孔编号,hole,孔口标高,层底深度,岩土名称,类别\nZ,Z,1,2,a,土\n"},
        {{"a unit not the column's", 1, "层底深度(mm)", "is read in m"}, "钻孔编号,孔口标高,层底深度(mm),岩土名称,类别\nZ,1,2,a,土\n"},
        {{"a hole without a name", 3, "钻孔编号", "the hole's name is missing"}, h + soil + " ,100,3,黏土,土,,,,\n"},
        {{"an empty bottom", 2, "层底深度", "bottom depth (m below the collar) is missing"}, h + "ZK1,100,,黏土,土,,,,\n"},
        {{"a bottom that does not read", 2, "层底深度", "\"2m\" is not a number"}, h + "ZK1,100,2m,黏土,土,,,,\n"},
        {{"NaN", 2, "层底深度", "\"nan\" is not a number"}, h + "ZK1,100,nan,黏土,土,,,,\n"},
        {{"infinity", 2, "孔口标高", "\"inf\" is not a number"}, h + "ZK1,inf,1,黏土,土,,,,\n"},
        {{"a bottom out of range", 2, "层底深度", "out of range"}, h + "ZK1,100,1e300,黏土,土,,,,\n"},
        {{"a first bottom at the collar", 2, "层底深度", "below the collar"}, h + "ZK1,100,0.0004,黏土,土,,,,\n"},
        {{"a bottom not below the one above", 4, "层底深度", "not below the stratum above it (2.000 m, row 2)"},
         h + soil + "ZK2,90,1,黏土,土,,,,\nZK1,,1.9996,黏土,土,,,,\n"},
        {{"a collar missing on a hole's first row", 2, "孔口标高", "first row of each hole"}, h + "ZK1,,2,黏土,土,,,,\n"},
        {{"a collar that differs", 3, "孔口标高", "differs from the hole's first row (row 2: 100.000 m)"},
         h + soil + "ZK1,100.002,3,黏土,土,,,,\n"},
        {{"a stratum without a name", 2, "岩土名称", "name is missing"}, h + "ZK1,100,2,,土,,,,\n"},
        {{"an unknown kind", 2, "类别", "\"石\" is not one of 土, 岩, 洞, soil, rock or cave"}, h + "ZK1,100,2,a,石,,,,\n"},
        {{"rock without weathering", 2, "风化程度", "rock strata need it"}, h + "ZK1,100,2,a,岩,,完整,,30\n"},
        {{"an unknown weathering", 2, "风化程度", "\"弱风化\" is not one of"}, h + "ZK1,100,2,a,岩,弱风化,完整,,30\n"},
        {{"an unknown integrity", 2, "完整程度", "\"较好\" is not one of"}, h + "ZK1,100,2,a,岩,中风化,较好,,30\n"},
        {{"frk missing on 中风化", 2, "frk", "中风化 and 微风化 rock need it"}, h + "ZK1,100,2,a,岩,中风化,完整,,\n"},
        {{"no frk column with 微风化 rock", 1, "frk", "frk (frk) is missing; 中风化 and 微风化 rock need it"},
         "钻孔编号,孔口标高,层底深度,岩土名称,类别,风化程度,完整程度\nZK1,100,2,a,岩,微风化,完整\n"},
        {{"frk negative", 2, "frk", "must not be negative"}, h + "ZK1,100,2,a,岩,强风化,完整,,-1\n"},
        {{"Kv above 1", 2, "完整性指数", "at most 1"}, h + "ZK1,100,2,a,岩,中风化,完整,1.2,30\n"},
        {{"Kv missing with the index basis", 2, "完整性指数", "岩体完整性指数"}, h + "ZK1,100,2,a,岩,中风化,完整,,30\n", true},
        {{"X without Y", 2, "Y", "Y is missing"}, "钻孔编号,孔口标高,层底深度,岩土名称,类别,X,Y\nZK1,100,2,a,土,5,\n"},
        {{"X and Y on a later row only", 3, "X", "first row of each hole (row 2)"},
         "钻孔编号,孔口标高,层底深度,岩土名称,类别,X,Y\nZK1,100,2,a,土,,\nZK1,,3,b,土,5,6\n"},
    };
    // Each case gets fresh Settings, so the index basis does not leak from one case into the next.
    for (const auto& c : cases) {
        Settings settings;
        settings.integrityByIndex = c.byIndex;
        expectRefusal([&] { readBoreholes(csv(c.text), "holes.csv", settings); }, c.refusal, "holes.csv");
    }
    // The index basis takes Kv where it is given, and soil needs none.
    Settings byIndex;
    byIndex.integrityByIndex = true;
    // Only the rock row carries Kv. The soil row above it has none and is still accepted, and the
    // rock's 0.8 is kept as given.
    EXPECT_EQ(readBoreholes(csv(h + soil + "ZK1,,3,a,岩,微风化,完整,0.8,60\n"), "holes.csv", byIndex)[0].strata[1].kv, 0.8);
}

// ---------------------------------------------------------------- piles

// Three holes: ZK1 and ZK3 are the same distance from (3, 4); ZK2 has no position.
std::vector<Borehole> threeHoles() {
    // ZK1 is at (0, 0) and ZK3 at (6, 8). Both are sqrt(3² + 4²) = 5 m from (3, 4). Holes are
    // indexed 0, 1, 2 in file order.
    return readBoreholes(csv("钻孔编号,孔口标高,层底深度,岩土名称,类别,X,Y\n"
                             "ZK1,100,10,黏土,土,0,0\n"
                             "ZK2,100,10,黏土,土,,\n"
                             "ZK3,100,10,黏土,土,6,8\n"),
                         "holes.csv");
}

TEST(SitePiles, ReadsPilesByHoleOrByTheNearestHole) {
    const std::vector<Borehole> holes = threeHoles();
    // P1 names its hole, P2 and P3 are placed by X and Y, and P4 gives both a hole and a position.
    const Table table = parseCsv("桩号,钻孔编号,X,Y,截面,d,c,桩顶标高,Ra,N\n"
                                 "P1,ZK2,,,,1200,,98.7654,5000,\n"
                                 "P2,,3,4,椭圆桩,1000,600,99,6000.5,7000\n"
                                 "P3,,5.9,7.9,矩形桩,1200,800,99,6000,0\n"
                                 "P4,ZK3,100,100,圆桩,800,999,99,4000,\n",
                                 "piles.csv");
    Settings settings;
    settings.maxDistance = 5.0; // (3, 4) is exactly 5 m from ZK1 and from ZK3: within
    const std::vector<Pile> piles = readPiles(table, "piles.csv", holes, settings);
    ASSERT_EQ(piles.size(), 4u);
    EXPECT_EQ(piles[0].name, "P1");
    // P1 names ZK2, the hole at index 1. An empty section reads as a round pile, an empty c as 0,
    // and an empty N as no value.
    EXPECT_EQ(piles[0].hole, 1u);
    EXPECT_EQ(piles[0].section, core::SectionType::Round);
    EXPECT_EQ(piles[0].d, 1200.0);
    EXPECT_EQ(piles[0].c, 0.0);
    // 98.7654 m is 98765.4 mm, which rounds to 98765.
    EXPECT_EQ(piles[0].top, 98765);
    EXPECT_EQ(piles[0].raRequired, 5000.0);
    EXPECT_FALSE(piles[0].n.has_value());
    EXPECT_EQ(piles[0].row, 2);
    EXPECT_EQ(piles[1].hole, 0u) << "5 m from ZK1 and from ZK3: the first in the file";
    EXPECT_EQ(piles[1].section, core::SectionType::Oblong);
    EXPECT_EQ(piles[1].c, 600.0);
    EXPECT_EQ(piles[1].raRequired, 6000.5);
    EXPECT_EQ(piles[1].n, 7000.0);
    // P3 at (5.9, 7.9) is about 0.14 m from ZK3 and about 9.9 m from ZK1, so ZK3, index 2, is
    // chosen.
    EXPECT_EQ(piles[2].hole, 2u);
    EXPECT_EQ(piles[2].section, core::SectionType::Rectangular);
    EXPECT_EQ(piles[2].n, 0.0);
    // P4 at (100, 100) is far beyond maxDistance, but because the hole is named no distance is
    // checked.
    EXPECT_EQ(piles[3].hole, 2u) << "a named hole wins over X and Y";
    EXPECT_EQ(piles[3].c, 0.0) << "a round pile has no c";
}

TEST(SitePiles, RefusesWhatTheDesignCannotUse) {
    const std::vector<Borehole> holes = threeHoles();
    const std::string h = "桩号,钻孔编号,X,Y,截面,d,c,桩顶标高,Ra,N\n";
    const std::string p1 = "P1,ZK1,,,,1000,,99,5000,\n";
    const struct {
        Refusal refusal;
        std::string text;
        // Each case carries its own boreholes, so one case can use a list in which no hole has a
        // position.
        std::vector<Borehole> holes;
    } cases[] = {
        {{"an empty file", 0, "", "empty"}, "", holes},
        {{"no Ra column", 1, "Ra", "Ra (ra) is missing"}, "桩号,钻孔编号,d,桩顶标高\nP1,ZK1,1000,99\n", holes},
        {{"neither a hole nor X, Y columns", 1, "钻孔编号", "without it the piles need X and Y"},
         "桩号,d,桩顶标高,Ra\nP1,1000,99,10\n", holes},
        {{"a pile twice", 3, "桩号", "\"P1\" is given twice (first on row 2)"}, h + p1 + "P1,ZK2,,,,1000,,99,5000,\n", holes},
        {{"a pile without a name", 2, "桩号", "name is missing"}, h + ",ZK1,,,,1000,,99,5000,\n", holes},
        {{"a hole not in the boreholes", 3, "钻孔编号", "no hole \"ZK9\""}, h + p1 + "P2,ZK9,,,,1000,,99,5000,\n", holes},
        {{"neither a hole nor X and Y", 2, "X", "neither a hole nor X and Y"}, h + "P1,,,,,1000,,99,5000,\n", holes},
        {{"X without Y", 2, "Y", "Y is missing"}, h + "P1,,1,,,1000,,99,5000,\n", holes},
        {{"no hole within maxDistance", 2, "X", "the nearest hole, ZK3, is 3.01 m away, beyond maxDistance 3 m"},
         h + "P1,,6,11.01,,1000,,99,5000,\n", holes},
        {{"no hole with X and Y", 2, "X", "no hole in the boreholes file has X and Y"}, h + "P1,,1,1,,1000,,99,5000,\n",
         std::vector<Borehole>{holes[1]}},
        {{"an unknown section", 2, "截面", "\"方桩\" is not one of 圆桩, 椭圆桩 or 矩形桩"}, h + "P1,ZK1,,,方桩,1000,,99,5000,\n",
         holes},
        {{"d of 0", 2, "d", "must be more than 0"}, h + "P1,ZK1,,,,0,,99,5000,\n", holes},
        {{"d missing", 2, "d", "d (mm) is missing"}, h + "P1,ZK1,,,,,,99,5000,\n", holes},
        {{"d too small for a section", 2, "d", "makes no section"}, h + "P1,ZK1,,,,1e-200,,99,5000,\n", holes},
        {{"c missing on an oblong pile", 2, "c", "椭圆桩 and 矩形桩 need it"}, h + "P1,ZK1,,,椭圆桩,1000,,99,5000,\n", holes},
        {{"c negative on a rectangle", 2, "c", "must be more than 0"}, h + "P1,ZK1,,,矩形桩,1000,-5,99,5000,\n", holes},
        {{"no pile top", 2, "桩顶标高", "pile top elevation (m) is missing"}, h + "P1,ZK1,,,,1000,,,5000,\n", holes},
        {{"Ra missing", 2, "Ra", "Ra,req (kN) is missing"}, h + "P1,ZK1,,,,1000,,99,,\n", holes},
        {{"Ra of 0", 2, "Ra", "must be more than 0"}, h + "P1,ZK1,,,,1000,,99,0,\n", holes},
        {{"N negative", 2, "N", "must not be negative"}, h + "P1,ZK1,,,,1000,,99,10,-1\n", holes},
        {{"N not a number", 2, "N", "\"1,000\" is not a number"}, h + "P1,ZK1,,,,1000,,99,10,\"1,000\"\n", holes},
    };
    // Every case is read with default Settings and must be refused as piles.csv.
    for (const auto& c : cases)
        expectRefusal([&] { readPiles(parseCsv(c.text, "piles.csv"), "piles.csv", c.holes, Settings{}); }, c.refusal,
                      "piles.csv");
}

// ---------------------------------------------------------------- files

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // Opened in binary, so the bytes land exactly as given: GBK stays GBK and CR LF is not
    // translated.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Both files read from the disk and tied together; a refusal names the file as given.
TEST(SiteFiles, ReadsASiteFromItsFiles) {
    const test::TemporaryFolder folder;
    // The boreholes file has a Chinese name and GBK content. ZK1's second row leaves the collar
    // empty, and the value from its first row stands.
    writeFile(folder / "孔.csv", core::toGbk(std::string(kHoleHeader) + "ZK1,100,2,黏土,土,,,,\nZK1,,9,中风化灰岩,岩,中风化,完整,,40\n"));
    // The piles file has a byte-order mark and no X or Y columns, so each pile names its hole.
    writeFile(folder / "piles.csv", "\xEF\xBB\xBF桩号,钻孔编号,d,桩顶标高,Ra\nP1,ZK1,1000,99.5,3000\n");
    const Site site = readSite(folder / "孔.csv", folder / "piles.csv", Settings{});
    ASSERT_EQ(site.holes.size(), 1u);
    EXPECT_EQ(site.holes[0].strata[1].name, "中风化灰岩");
    ASSERT_EQ(site.piles.size(), 1u);
    // A top of 99.5 m becomes 99500 mm.
    EXPECT_EQ(site.piles[0].top, 99500);

    writeFile(folder / "bad.csv", "桩号,钻孔编号,d,桩顶标高,Ra\nP1,ZK7,1000,99.5,3000\n");
    // The refusal must name the piles file by the path string passed in, not the boreholes file.
    const std::string bad = (folder / "bad.csv").string();
    expectRefusal([&] { readSite(folder / "孔.csv", folder / "bad.csv", Settings{}); },
                  {"a pile's hole missing", 2, "钻孔编号", "no hole \"ZK7\""}, bad);
    const std::string missing = (folder / "none.csv").string();
    // A file that cannot be opened is refused at row 0 with no column, under its own path.
    expectRefusal([&] { readTable(folder / "none.csv"); }, {"no such file", 0, "", "cannot be read"}, missing);
}

// ---------------------------------------------------------------- every refusal at once

struct Place {
    std::string file;
    int row;
    std::string column;
    bool operator==(const Place&) const = default;
};

// Prints a Place for gtest failures as the file, the row and the bracketed column.
void PrintTo(const Place& p, std::ostream* out) { *out << p.file << " row " << p.row << " [" << p.column << "]"; }

// Keeps only where each collected error points, dropping its message, so the whole list can be
// compared in one go.
std::vector<Place> placesOf(const SiteReading& reading) {
    std::vector<Place> places;
    for (const SiteError& e : reading.errors)
        places.push_back({e.file(), e.row(), e.column()});
    return places;
}

// A window lists every fault of both tables: each refused hole once, however many of its rows are
// wrong, its piles not refused for it; the piles' own faults row by row; and a clean pair of
// tables reads as readBoreholes and readPiles read them.
TEST(SiteTables, ListsEveryRefusalOnceAndReadsACleanSite) {
    // ZK2 is refused on row 3 for "x", and its row 5 adds nothing. ZK3's row 7 has a bottom of 2 m
    // above row 6's 3 m and also an unknown integrity 较好, yet only the bottom is listed.
    const std::string holes = std::string(kHoleHeader) +
                              "ZK1,100,2,黏土,土,,,,\n"                    // 2
                              "ZK2,90,x,黏土,土,,,,\n"                     // 3: ZK2 refused here
                              "ZK1,,9,中风化灰岩,岩,中风化,完整,,40\n"     // 4
                              "ZK2,,1,中风化灰岩,岩,中风化,完整,,40\n"     // 5: ZK2 again, not named
                              "ZK3,80,3,黏土,土,,,,\n"                     // 6
                              "ZK3,,2,中风化灰岩,岩,中风化,较好,,40\n";    // 7: ZK3 refused here
    // P2 names the refused ZK2 and is not listed. P3 has d of 0, P4 names ZK9, which is not in the
    // file, and row 6 repeats P1.
    const std::string piles = "桩号,钻孔编号,d,桩顶标高,Ra\n"
                              "P1,ZK1,1000,99,3000\n"
                              "P2,ZK2,1000,89,3000\n"  // the refused hole: not refused again
                              "P3,ZK1,0,99,3000\n"     // 4
                              "P4,ZK9,1000,99,3000\n"  // 5
                              "P1,ZK1,1000,99,3000\n"; // 6: P1 twice
    const Table h = parseCsv(holes, "holes.csv"), p = parseCsv(piles, "piles.csv");
    const SiteReading reading = readSiteTables(h, "holes.csv", p, "piles.csv", Settings{});
    // With any refusal there is no site, only the list.
    EXPECT_FALSE(reading.site.has_value());
    // The boreholes' refusals come first, then the piles', each in row order.
    EXPECT_EQ(placesOf(reading), (std::vector<Place>{{"holes.csv", 3, "层底深度"},
                                                     {"holes.csv", 7, "层底深度"},
                                                     {"piles.csv", 4, "d"},
                                                     {"piles.csv", 5, "钻孔编号"},
                                                     {"piles.csv", 6, "桩号"}}));
    // The first refusal of each table is the one its reader gives.
    expectRefusal([&] { readBoreholes(h, "holes.csv"); }, {"first", 3, "层底深度", "\"x\" is not a number"}, "holes.csv");
    // Every hole refused: the piles that name them are not refused for them.
    const SiteReading allRefused = readSiteTables(parseCsv(std::string(kHoleHeader) + "ZK2,90,x,黏土,土,,,,\n", "h"),
                                                  "h", parseCsv("桩号,钻孔编号,d,桩顶标高,Ra\nP2,ZK2,1000,89,3000\n", "p"),
                                                  "p", Settings{});
    EXPECT_EQ(placesOf(allRefused), (std::vector<Place>{{"h", 2, "层底深度"}}));
    // A boreholes table refused as a whole ends the list: its holes' names are not known.
    const SiteReading whole = readSiteTables(parseCsv("钻孔编号,孔口标高\nZK1,1\n", "h"), "h", p, "p", Settings{});
    ASSERT_EQ(whole.errors.size(), 1u);
    EXPECT_EQ(whole.errors[0].row(), 1);
    // The limit counts each table's refusals.
    std::string many = "桩号,钻孔编号,d,桩顶标高,Ra\n";
    for (int i = 0; i < 20; ++i)
        many += "Q" + std::to_string(i) + ",ZK1,0,99,3000\n";
    EXPECT_EQ(readSiteTables(h, "h", parseCsv(many, "p"), "p", Settings{}, 5).errors.size(), 2u + 5u);

    const std::string goodHoles = std::string(kHoleHeader) + "ZK1,100,2,黏土,土,,,,\nZK1,,9,中风化灰岩,岩,中风化,完整,,40\n";
    const std::string goodPiles = "桩号,钻孔编号,d,桩顶标高,Ra\nP1,ZK1,1000,99,3000\nP2,ZK1,1200,98,4000\n";
    const Table gh = parseCsv(goodHoles, "h"), gp = parseCsv(goodPiles, "p");
    const SiteReading clean = readSiteTables(gh, "h", gp, "p", Settings{});
    ASSERT_TRUE(clean.site.has_value());
    EXPECT_TRUE(clean.errors.empty());
    // The clean site's holes must match what readBoreholes gives for the same table.
    const std::vector<Borehole> expectedHoles = readBoreholes(gh, "h");
    ASSERT_EQ(clean.site->holes.size(), expectedHoles.size());
    EXPECT_EQ(clean.site->holes[0].strata.size(), 2u);
    EXPECT_EQ(clean.site->holes[0].collar, expectedHoles[0].collar);
    ASSERT_EQ(clean.site->piles.size(), 2u);
    EXPECT_EQ(clean.site->piles[1].d, 1200.0);
    // P2 keeps its file row, 3.
    EXPECT_EQ(clean.site->piles[1].row, 3);
}

#ifdef SOCKETPILE_TEST_XLSX

// A cell as the test writes it into a workbook.
struct XlsxCell {
    // For Rich, text holds two runs split at '|'. For Formula, text is the cached result written
    // with the formula. For Boolean, a non-zero number means true.
    enum Kind { Text, Number, Boolean, Rich, Formula } kind;
    std::string text;
    double number = 0.0;
};

// A workbook of one sheet (and a second that must not be read), rows by their positions from 0.
void writeWorkbook(const std::filesystem::path& path, const std::vector<std::pair<int, std::vector<XlsxCell>>>& rows,
                   bool constantMemory) {
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes strings inline in the sheet rather than in a
    // shared strings table, so the two modes exercise both string forms.
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    // ASSERT in a void function returns only from writeWorkbook; the caller goes on.
    ASSERT_NE(book, nullptr);
    // The sheet written first is the one the reader must take.
    lxw_worksheet* sheet = workbook_add_worksheet(book, "钻孔");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    // Rows are placed at the given zero-based positions; a gap leaves a blank row in the sheet.
    for (const auto& [r, cells] : rows) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const XlsxCell& cell = cells[c];
            const auto row = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(c);
            switch (cell.kind) {
            case XlsxCell::Text:
                // An empty Text cell is not written at all, so the cell is absent from the sheet
                // XML.
                if (!cell.text.empty())
                    worksheet_write_string(sheet, row, col, cell.text.c_str(), nullptr);
                break;
            case XlsxCell::Number:
                worksheet_write_number(sheet, row, col, cell.number, nullptr);
                break;
            case XlsxCell::Boolean:
                worksheet_write_boolean(sheet, row, col, cell.number != 0.0, nullptr);
                break;
            case XlsxCell::Rich: {
                // The text in two runs, the second bold.
                const std::size_t half = cell.text.find('|');
                // The two halves are kept as local strings until the write, since the run tuples
                // point into their data.
                std::string first = cell.text.substr(0, half), second = cell.text.substr(half + 1);
                lxw_rich_string_tuple a{nullptr, first.data()}, b{bold, second.data()};
                // libxlsxwriter takes the runs as an array ended by a null pointer.
                lxw_rich_string_tuple* runs[] = {&a, &b, nullptr};
                worksheet_write_rich_string(sheet, row, col, runs, nullptr);
                break;
            }
            case XlsxCell::Formula:
                // The formula joins "ZK" and "9". The cell's text is stored as its cached value,
                // which the reader is expected to show.
                worksheet_write_formula_str(sheet, row, col, "=\"ZK\"&\"9\"", nullptr, cell.text.c_str());
                break;
            }
        }
    }
    // A second sheet whose text must not appear in what is read.
    lxw_worksheet* other = workbook_add_worksheet(book, "其他");
    worksheet_write_string(other, 0, 0, "not this sheet", nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// The number stays at 0.0 for text cells.
XlsxCell text(const std::string& t) { return {XlsxCell::Text, t}; }
XlsxCell number(double v) { return {XlsxCell::Number, "", v}; }

// Shared strings (and inline ones, which a constant-memory workbook writes), rich text runs,
// numbers as their shortest text, booleans, formula strings, empty cells and a blank row.
TEST(SiteXlsx, ReadsTheFirstSheetAsItShows) {
    // A build with the XLSX libraries must report that it reads workbooks.
    ASSERT_TRUE(readsXlsx());
    // Row 2 (zero-based) is left out, so it is blank and the rows read as 1, 2, 4 and 5
    // (one-based).
    const std::vector<std::pair<int, std::vector<XlsxCell>>> rows = {
        {0, {text("钻孔编号"), text("层底深度"), text("岩土名称"), text("X")}},
        {1, {text("ZK1"), number(12.5), {XlsxCell::Rich, "中风化|灰岩"}, number(100000)}},
        {3, {text(""), number(1234.5678), text("溶洞"), {XlsxCell::Boolean, "", 1}}},
        {4, {{XlsxCell::Formula, "ZK9"}, number(-0.001), text(""), number(1e-9)}},
    };
    // 100000 shows as "100000", not in exponent form, while 1e-9 shows as "1e-09". The boolean
    // shows as TRUE and the rich runs are joined. An absent first cell becomes "", keeping the
    // later cells in their columns.
    const std::vector<RowSeen> expected = {
        {1, {"钻孔编号", "层底深度", "岩土名称", "X"}},
        {2, {"ZK1", "12.5", "中风化灰岩", "100000"}},
        {4, {"", "1234.5678", "溶洞", "TRUE"}},
        {5, {"ZK9", "-0.001", "", "1e-09"}},
    };
    const test::TemporaryFolder folder;
    // Both string storage modes must read the same rows.
    for (const bool constantMemory : {false, true}) {
        SCOPED_TRACE(constantMemory ? "inline strings" : "shared strings");
        const std::filesystem::path file = folder / (constantMemory ? "inline.xlsx" : "shared.xlsx");
        writeWorkbook(file, rows, constantMemory);
        EXPECT_EQ(rowsOf(readTable(file)), expected);
    }
}

// A site read from workbooks: the boreholes' numbers come back as the designer typed them.
TEST(SiteXlsx, ReadsASiteFromWorkbooks) {
    const test::TemporaryFolder folder;
    // The ZK1 soil row stops after five cells, leaving its weathering, integrity and frk absent.
    writeWorkbook(folder / "holes.xlsx",
                  {{0, {text("hole"), text("collar"), text("bottom"), text("name"), text("kind"), text("weathering"),
                        text("integrity"), text("frk")}},
                   {1, {text("ZK1"), number(1234.5), number(3.25), text("黏土"), text("土")}},
                   {2, {text("ZK1"), number(1234.5), number(10.1), text("中风化灰岩"), text("岩"), text("中风化"),
                        text("较破碎"), number(25.6)}}},
                  false);
    // The extension is upper case and must still be read as a workbook.
    writeWorkbook(folder / "piles.XLSX",
                  {{0, {text("pile"), text("hole"), text("d"), text("top"), text("ra")}},
                   {1, {text("P1"), text("ZK1"), number(1000), number(1233.2), number(8000)}}},
                  false);
    const Site site = readSite(folder / "holes.xlsx", folder / "piles.XLSX", Settings{});
    ASSERT_EQ(site.holes.size(), 1u);
    // Collar 1234.5 m becomes 1234500 mm, and bottom 10.1 m becomes 10100 mm.
    EXPECT_EQ(site.holes[0].collar, 1234500);
    ASSERT_EQ(site.holes[0].strata.size(), 2u);
    EXPECT_EQ(site.holes[0].strata[1].bottom, 10100);
    EXPECT_EQ(site.holes[0].strata[1].frk, 25.6);
    // Zero-based sheet row 2 is reported as row 3.
    EXPECT_EQ(site.holes[0].strata[1].row, 3);
    ASSERT_EQ(site.piles.size(), 1u);
    EXPECT_EQ(site.piles[0].top, 1233200);
}

// Workbooks that cannot be read: not a zip, a damaged part, a sheet spread too wide, a part that
// unpacks to more than the limit.
TEST(SiteXlsx, RefusesWorkbooksItCannotRead) {
    const test::TemporaryFolder folder;
    // Plain CSV text given as .xlsx bytes is refused before any XML is read.
    expectRefusal([] { parseXlsx("钻孔编号,层底深度\n", "a.xlsx"); }, {"CSV named .xlsx", 0, "", "not a zip archive"},
                  "a.xlsx");

    // A zip holding the parts of a workbook, written with libzip.
    const auto zipOf = [&](const std::string& name, const std::vector<std::pair<std::string, std::string_view>>& parts) {
        const std::filesystem::path path = folder / name;
        int error = 0;
        zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const auto& [part, bytes] : parts) {
            zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
            const zip_int64_t index = zip_file_add(zip, part.c_str(), source, ZIP_FL_ENC_UTF_8);
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
        }
        EXPECT_EQ(zip_close(zip), 0);
        return test::readFile(path.string());
    };
    // A minimal workbook part with one sheet, reached through relationship rId1.
    const std::string workbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"a\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    // The target is relative to xl/, which points at the xl/worksheets/sheet1.xml part written
    // below.
    const std::string relationships =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const auto sheet = [](const std::string& rows) {
        return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows +
               "</sheetData></worksheet>";
    };
    // One cell at column XFD, the last column (16384), in each of 320 rows: 320 × 16384 =
    // 5,242,880 cells, above the 5 million named in the refusal.
    std::string wide;
    for (int r = 1; r <= 320; ++r)
        wide += "<row r=\"" + std::to_string(r) + "\"><c r=\"XFD" + std::to_string(r) + "\"><v>1</v></c></row>";

    const struct {
        Refusal refusal;
        std::string sheetXml;
    } cases[] = {
        {{"XML that does not close", 0, "", "xl/worksheets/sheet1.xml, line 1"}, sheet("<row r=\"1\"><c><v>1</v></row>")},
        {{"a shared string not there", 0, "", "shared string"}, sheet("<row r=\"1\"><c t=\"s\"><v>3</v></c></row>")},
        {{"a document type", 0, "", "document type"}, "<!DOCTYPE x [<!ENTITY a \"b\">]>" + sheet("")},
        {{"a sheet spread too wide", 0, "", "more than 5 million cells"}, sheet(wide)},
        {{"a part too large unpacked", 0, "", "more than 200 MB"}, ""}, // made below, not copied
    };
    // 200 << 20 is 209,715,200 bytes of spaces, plus one. These deflate to a small entry but
    // unpack past the limit.
    const std::string big((std::size_t{200} << 20) + 1, ' ');
    int k = 0;
    for (const auto& c : cases) {
        // Each case gets its own archive file, case1 to case5; an empty sheetXml takes the
        // oversized part instead.
        const std::string bytes = zipOf("case" + std::to_string(++k) + ".xlsx",
                                        {{"xl/workbook.xml", workbook},
                                         {"xl/_rels/workbook.xml.rels", relationships},
                                         {"xl/worksheets/sheet1.xml", c.sheetXml.empty() ? big : c.sheetXml}});
        expectRefusal([&] { parseXlsx(bytes, "w.xlsx"); }, c.refusal, "w.xlsx");
    }
}

#else

// A build without the zip and XML libraries says in one line that it reads CSV only.
TEST(SiteXlsx, ABuildWithoutThemReadsCsvOnly) {
    // Without the libraries, readsXlsx is false. A file that starts like a zip is refused under
    // its own path, at row 0.
    EXPECT_FALSE(readsXlsx());
    const test::TemporaryFolder folder;
    writeFile(folder / "holes.xlsx", "PK\x03\x04");
    expectRefusal([&] { readTable(folder / "holes.xlsx"); }, {"an .xlsx", 0, "", "this build reads CSV only"},
                  (folder / "holes.xlsx").string());
}

#endif

} // namespace
} // namespace sp::site
