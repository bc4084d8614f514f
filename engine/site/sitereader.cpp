/*
 * Reads a site from two tables, a boreholes file and a piles file, each either CSV or xlsx, into a
 * Site of holes with their strata and piles tied to a hole. Rows naming the same hole are gathered
 * into one Borehole, each row adding one stratum below the last. Each pile is tied to a hole by
 * name or, failing that, to the nearest hole by X and Y. Boreholes must be read before piles,
 * since piles resolve their holes against them. readSite stops at the first refusal, while
 * readSiteTables drops refused rows and reads again, gathering up to `limit` refusals.
 */
#include "engine/site/sitereader.h"

#include "engine/core/inputfile.h"
#include "engine/core/platform.h"
#include "engine/core/sectioncheck.h"
#include "engine/core/text.h"
#include "engine/site/sitecells.h"
#include "engine/site/sitecolumns.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

namespace sp::site {

namespace {

// The boreholes file's columns, in the order of kHoleColumns.
enum HoleColumn : std::size_t { HHole, HCollar, HX, HY, HBottom, HName, HKind, HWeathering, HIntegrity, HKv, HFrk };
// The entries must stay in the order of HoleColumn, since its values index this array; namesOf
// lists the first field of each entry for the header.
constexpr Column kHoleColumns[] = {
    {"钻孔编号", "hole", "", "the hole's name"},
    {"孔口标高", "collar", "m", "the collar elevation (m)"},
    {"X", "x", "m", "X (m)"},
    {"Y", "y", "m", "Y (m)"},
    {"层底深度", "bottom", "m", "the bottom depth (m below the collar)"},
    {"岩土名称", "name", "", "the stratum's name"},
    {"类别", "kind", "", "the kind (土, 岩 or 洞)"},
    {"风化程度", "weathering", "", "the weathering (全风化, 强风化, 中风化 or 微风化)"},
    {"完整程度", "integrity", "", "the integrity (完整, 较完整, 较破碎, 破碎 or 极破碎)"},
    {"完整性指数", "kv", "", "Kv"},
    {"frk", "frk", "MPa", "frk (MPa)"},
};

// The piles file's columns, in the order of kPileColumns.
enum PileColumn : std::size_t { PPile, PHole, PX, PY, PSection, PD, PC, PTop, PRa, PN };
// Indexed by PileColumn in the same way; readPiles builds its messages from the `what` field of an
// entry.
constexpr Column kPileColumns[] = {
    {"桩号", "pile", "", "the pile's name"},
    {"钻孔编号", "hole", "", "the pile's hole"},
    {"X", "x", "m", "X (m)"},
    {"Y", "y", "m", "Y (m)"},
    {"截面", "section", "", "the section (圆桩, 椭圆桩 or 矩形桩)"},
    {"d", "d", "mm", "d (mm)"},
    {"c", "c", "mm", "c (mm)"},
    {"桩顶标高", "top", "m", "the pile top elevation (m)"},
    {"Ra", "ra", "kN", "Ra,req (kN)"},
    {"N", "n", "kN", "N (kN)"},
};

// Pairs a cell's accepted spelling with the value it names, for wordOf to search.
template <class Value> struct Word {
    const char* text;
    Value value;
};

// Each kind is accepted under its Chinese word or its English word.
constexpr Word<Kind> kKinds[] = {{"土", Kind::Soil}, {"岩", Kind::Rock},  {"洞", Kind::Cave},
                                 {"soil", Kind::Soil}, {"rock", Kind::Rock}, {"cave", Kind::Cave}};
// Built from kWeatheringNames by position, so entry i of that array must name the weathering given
// here at i.
constexpr Word<Weathering> kWeatherings[] = {{kWeatheringNames[0], Weathering::Full},
                                             {kWeatheringNames[1], Weathering::Strong},
                                             {kWeatheringNames[2], Weathering::Moderate},
                                             {kWeatheringNames[3], Weathering::Slight}};
constexpr Word<Integrity> kIntegrities[] = {{kIntegrityNames[0], Integrity::Intact},
                                            {kIntegrityNames[1], Integrity::FairlyIntact},
                                            {kIntegrityNames[2], Integrity::FairlyBroken},
                                            {kIntegrityNames[3], Integrity::Broken},
                                            {kIntegrityNames[4], Integrity::VeryBroken}};
// The accepted words for these are taken from core::sectionItemText when a pile is read.
constexpr core::SectionType kSections[] = {core::SectionType::Round, core::SectionType::Oblong,
                                           core::SectionType::Rectangular};

// The value a cell's word names (English words in either case), refused when it names none.
template <class Value, std::size_t N>
Value wordOf(const RowCells& cells, std::size_t column, const Word<Value> (&words)[N], const std::string& why = "") {
    const std::string text = cells.needText(column, why);
    for (const Word<Value>& word : words) {
        std::string_view known = word.text;
        // Letters are compared one byte at a time through tolower, so "Rock" and "ROCK" both match
        // "rock".
        if (known.size() == text.size() &&
            std::equal(known.begin(), known.end(), text.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return word.value;
    }
    // The list of accepted words joins them with commas and a final "or": for three words a, b, c,
    // the loop adds "" then ", " then " or ", giving "a, b or c".
    std::string message = quotedText(text) + " is not one of ";
    for (std::size_t i = 0; i < N; ++i)
        message += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(words[i].text);
    cells.fail(column, message);
}

// Moderately and slightly weathered rock: the strata that need frk.
bool needsFrk(const Stratum& s) {
    return s.kind == Kind::Rock &&
           (s.weathering == Weathering::Moderate || s.weathering == Weathering::Slight);
}

// A hole's X and Y from one row: both or neither.
std::optional<std::pair<double, double>> position(const RowCells& cells, std::size_t x, std::size_t y) {
    // Both cells are read before anything is refused. With X given and Y blank, the refusal falls
    // on the Y column and says "Y is missing".
    const std::optional<double> vx = cells.number(x), vy = cells.number(y);
    if (vx.has_value() != vy.has_value())
        cells.fail(vx ? y : x, std::string("X and Y go together: ") + (vx ? "Y" : "X") + " is missing");
    if (!vx)
        return std::nullopt;
    for (const auto& [column, value] : {std::pair{x, *vx}, std::pair{y, *vy}})
        cells.millimetres(column, value); // refused beyond a site's size
    return std::pair{*vx, *vy};
}

// Fills in a rock stratum's extra fields. Weathering and integrity columns are demanded of the
// header only once a rock row appears, so a file of soil alone may leave them out.
void readStratumRock(const RowCells& cells, const Header& header, Stratum& s, const Settings& settings) {
    const std::string rockNeeds = "rock strata need it";
    header.require(HWeathering, rockNeeds);
    header.require(HIntegrity, rockNeeds);
    s.weathering = wordOf(cells, HWeathering, kWeatherings, rockNeeds);
    s.integrity = wordOf(cells, HIntegrity, kIntegrities, rockNeeds);
    s.frk = cells.number(HFrk);
    if (needsFrk(s) && !s.frk) {
        const std::string why = "中风化 and 微风化 rock need it";
        header.require(HFrk, why);
        // frk was not read from the cell, so needText raises the refusal for the empty cell, with
        // the reason given.
        cells.needText(HFrk, why);
    }
    if (s.frk && *s.frk < 0.0)
        cells.fail(HFrk, "frk (MPa) must not be negative");
    s.kv = cells.number(HKv);
    // The negated test also refuses a NaN. A Kv of 0 is refused and a Kv of 1 is accepted.
    if (s.kv && !(*s.kv > 0.0 && *s.kv <= 1.0))
        cells.fail(HKv, "Kv must be more than 0 and at most 1, not " + numberText(*s.kv));
    // When settings.integrityByIndex is set, moderately and slightly weathered rock needs Kv as
    // well as frk.
    if (settings.integrityByIndex && needsFrk(s) && !s.kv) {
        const std::string why = "the interpolation basis 岩体完整性指数 needs it on 中风化 and 微风化 rock";
        header.require(HKv, why);
        cells.needText(HKv, why);
    }
}

// Refusals of a whole table before its rows are read.
const Table::Row& headerRow(const Table& table, const std::string& fileName) {
    // These refusals carry row 0 or the header's own row number, and readDropping takes either as
    // a refusal of the whole table.
    if (table.rows.empty())
        throw SiteError(fileName, 0, "", "the file is empty");
    if (table.rows.size() == 1)
        throw SiteError(fileName, table.rows.front().number, "", "there are no rows under the header");
    return table.rows.front();
}

} // namespace

SiteError::SiteError(std::string file, int row, std::string column, const std::string& message)
    : std::runtime_error(message), file_(std::move(file)), row_(row), column_(std::move(column)) {}

namespace {

// Collects the first field of each column, the header text the files use.
template <std::size_t N> std::vector<std::string> namesOf(const Column (&columns)[N]) {
    std::vector<std::string> names;
    for (const Column& column : columns)
        names.emplace_back(column.chinese);
    return names;
}

} // namespace

std::vector<std::string> boreholeColumnNames() { return namesOf(kHoleColumns); }
std::vector<std::string> pileColumnNames() { return namesOf(kPileColumns); }

// Every row of a hole after its first may leave collar and X, Y blank. Where it gives them, they
// must equal the first row's. A hole's rows need not be adjacent, and its strata are appended in
// file order.
std::vector<Borehole> readBoreholes(const Table& table, const std::string& fileName, const Settings& settings) {
    const Header header(headerRow(table, fileName), kHoleColumns, fileName);
    for (const std::size_t column : {HHole, HCollar, HBottom, HName, HKind})
        header.require(column);

    std::vector<Borehole> holes;
    std::vector<int> firstRows; // each hole's first row, for messages
    std::unordered_map<std::string, std::size_t> byName;
    for (std::size_t r = 1; r < table.rows.size(); ++r) {
        const RowCells cells(header, table.rows[r]);
        const std::string name = cells.needText(HHole);
        // `found` indexes the hole in `holes` whether it is new or already seen; `fresh` tells
        // which.
        const auto [found, fresh] = byName.try_emplace(name, holes.size());
        // Read before the branch so that later rows of a known hole can be checked against the
        // first.
        const std::optional<double> collar = cells.number(HCollar);
        const auto xy = position(cells, HX, HY);
        if (fresh) {
            Borehole hole;
            hole.name = name;
            hole.collar = cells.millimetres(HCollar, cells.needNumber(HCollar, "the first row of each hole needs it"));
            if (xy) {
                hole.x = xy->first;
                hole.y = xy->second;
            }
            holes.push_back(std::move(hole));
            // Row numbers are kept beside the holes so that a later mismatch can cite where the
            // hole was first given.
            firstRows.push_back(cells.number());
        }
        Borehole& hole = holes[found->second];
        const std::string firstRow = "row " + std::to_string(firstRows[found->second]);
        if (!fresh && collar && cells.millimetres(HCollar, *collar) != hole.collar)
            cells.fail(HCollar, "the collar differs from the hole's first row (" + firstRow + ": " +
                                    exactMetresText(hole.collar) + " m)");
        // A position on a later row is refused when the first row gave none, or when it differs.
        // The refusal falls on X if X differs or is absent, and on Y otherwise.
        if (!fresh && xy && (!hole.x || *hole.x != xy->first || *hole.y != xy->second))
            cells.fail(!hole.x || *hole.x != xy->first ? HX : HY,
                       hole.x ? "X and Y differ from the hole's first row (" + firstRow + ": " + numberText(*hole.x) +
                                    ", " + numberText(*hole.y) + ")"
                              : "X and Y are given on the first row of each hole (" + firstRow + ")");

        Stratum s;
        s.row = cells.number();
        s.bottom = cells.millimetres(HBottom, cells.needNumber(HBottom));
        // The depth the hole has reached so far. Each new bottom must lie deeper than it.
        const long long top = hole.depth();
        if (s.bottom <= top) {
            // The first stratum has no stratum above it, so its refusal is worded against the
            // collar instead. For example, a bottom of 5 m followed by one of 3 m is refused,
            // citing 5 m and the earlier row.
            if (hole.strata.empty())
                cells.fail(HBottom, "the bottom must lie below the collar, more than 0 m, not " +
                                        exactMetresText(s.bottom) + " m");
            cells.fail(HBottom, "the bottom " + exactMetresText(s.bottom) + " m is not below the stratum above it (" +
                                    exactMetresText(top) + " m, row " + std::to_string(hole.strata.back().row) + ")");
        }
        s.name = cells.needText(HName);
        s.kind = wordOf(cells, HKind, kKinds);
        if (s.kind == Kind::Rock)
            readStratumRock(cells, header, s, settings);
        hole.strata.push_back(std::move(s));
    }
    return holes;
}

// Piles are read against `holes`, whose positions in that vector become each pile's `hole`. Pile
// names must be unique, and each pile needs d, a top, Ra,req, and either a hole or X and Y.
std::vector<Pile> readPiles(const Table& table, const std::string& fileName, const std::vector<Borehole>& holes,
                            const Settings& settings) {
    const Header header(headerRow(table, fileName), kPileColumns, fileName);
    for (const std::size_t column : {PPile, PD, PTop, PRa})
        header.require(column);
    if (!header.has(PHole) && !(header.has(PX) && header.has(PY)))
        header.require(PHole, "without it the piles need X and Y");

    std::unordered_map<std::string, std::size_t> holeByName;
    // try_emplace keeps the first index when two holes share a name.
    for (std::size_t i = 0; i < holes.size(); ++i)
        holeByName.try_emplace(holes[i].name, i);

    std::vector<Pile> piles;
    std::unordered_map<std::string, int> rowOfPile;
    for (std::size_t r = 1; r < table.rows.size(); ++r) {
        const RowCells cells(header, table.rows[r]);
        Pile pile;
        pile.row = cells.number();
        pile.name = cells.needText(PPile);
        if (const auto [first, fresh] = rowOfPile.try_emplace(pile.name, pile.row); !fresh)
            cells.fail(PPile, "the pile " + quotedText(pile.name) + " is given twice (first on row " +
                                  std::to_string(first->second) + ")");

        // A named hole takes precedence, and X and Y are then not used to place the pile.
        if (const std::string_view hole = cells.text(PHole); !hole.empty()) {
            const auto found = holeByName.find(std::string(hole));
            if (found == holeByName.end())
                cells.fail(PHole, "there is no hole " + quotedText(hole) + " in the boreholes file");
            pile.hole = found->second;
        } else {
            if (!header.has(PX) || !header.has(PY))
                cells.fail(PHole, "the pile's hole is missing, and there are no X and Y to place it by");
            const auto xy = position(cells, PX, PY);
            if (!xy)
                cells.fail(PX, "the pile has neither a hole nor X and Y");
            // The nearest hole; of holes as near, the first in the boreholes file.
            std::optional<std::size_t> nearest;
            // With the strict comparison below, ties keep the earlier hole. Holes at 3 m and 3 m
            // give the first of the two.
            double least = 0.0;
            for (std::size_t i = 0; i < holes.size(); ++i) {
                // Holes without a position cannot be measured, so they are skipped.
                if (!holes[i].x || !holes[i].y)
                    continue;
                const double dx = *holes[i].x - xy->first, dy = *holes[i].y - xy->second;
                const double distance = std::sqrt(dx * dx + dy * dy);
                if (!nearest || distance < least) {
                    nearest = i;
                    least = distance;
                }
            }
            if (!nearest)
                cells.fail(PX, "no hole in the boreholes file has X and Y to place the pile by");
            // Only a distance strictly greater than maxDistance is refused, so a hole at exactly
            // maxDistance is accepted.
            if (least > settings.maxDistance)
                cells.fail(PX, "the nearest hole, " + holes[*nearest].name + ", is " + core::fixedText(least, 15, 2) +
                                   " m away, beyond maxDistance " + numberText(settings.maxDistance) + " m");
            pile.hole = *nearest;
        }

        // An empty section cell means a round pile.
        pile.section = core::SectionType::Round;
        if (!cells.empty(PSection)) {
            // The accepted words are those of core::sectionItemText, so they match the names that
            // function gives each section.
            Word<core::SectionType> words[std::size(kSections)];
            for (std::size_t i = 0; i < std::size(kSections); ++i)
                words[i] = {core::sectionItemText(kSections[i]), kSections[i]};
            pile.section = wordOf(cells, PSection, words);
        }
        pile.d = cells.needNumber(PD);
        if (pile.section != core::SectionType::Round)
            pile.c = cells.needNumber(PC, "椭圆桩 and 矩形桩 need it");
        // d is always checked. c is checked only on non-round sections, since a round pile may
        // leave it unset.
        for (const auto& [column, value] : {std::pair{PD, pile.d}, std::pair{PC, pile.c}})
            if (value <= 0.0 && (column == PD || pile.section != core::SectionType::Round))
                cells.fail(column, std::string(kPileColumns[column].what) + " must be more than 0, not " + numberText(value));
        // The refusal goes to the d column when the stop is on the first dimension, and to c
        // otherwise.
        if (const core::SectionStop stop = core::sectionStop(pile.section, pile.d, pile.c); stop.field) {
            const std::size_t column = stop.onFirst() ? PD : PC;
            cells.fail(column, std::string(kPileColumns[column].what) + ": " + numberText(column == PD ? pile.d : pile.c) +
                                   " makes no section the calculation can use");
        }
        pile.top = cells.millimetres(PTop, cells.needNumber(PTop));
        pile.raRequired = cells.needNumber(PRa);
        if (pile.raRequired <= 0.0)
            cells.fail(PRa, "Ra,req (kN) must be more than 0, not " + numberText(pile.raRequired));
        pile.n = cells.number(PN);
        if (pile.n && *pile.n < 0.0)
            cells.fail(PN, "N (kN) must not be negative");
        piles.push_back(std::move(pile));
    }
    return piles;
}

// The extension is lowered before it is compared, so ".XLSX" and ".xlsm" are read as workbooks.
// Every other extension, including none, is parsed as CSV.
Table readTable(const std::filesystem::path& path) {
    const std::string fileName = core::pathToUtf8(path);
    const core::InputText input = core::readInputFile(path);
    if (!input.ok())
        throw SiteError(fileName, 0, "", "cannot be read (" + input.problem + ")");
    std::string extension = core::pathToUtf8(path.extension());
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".xlsx" || extension == ".xlsm") {
        if (!readsXlsx())
            throw SiteError(fileName, 0, "", "this build reads CSV only; save the sheet as CSV (UTF-8 or GBK)");
        return parseXlsx(input.text, fileName);
    }
    return parseCsv(input.text, fileName);
}

// Boreholes are read first because readPiles resolves each pile against them. The first refusal in
// either file ends the read.
Site readSite(const std::filesystem::path& boreholes, const std::filesystem::path& piles, const Settings& settings) {
    Site site;
    site.holes = readBoreholes(readTable(boreholes), core::pathToUtf8(boreholes), settings);
    site.piles = readPiles(readTable(piles), core::pathToUtf8(piles), site.holes, settings);
    return site;
}

namespace {

// How a table read when its refused rows were dropped one after the other.
enum class Dropping { Read, Whole, Emptied, Limit };

// Reads the table with `read` until it reads, recording each refusal and dropping the refused
// row with `drop`. A refusal of the table as a whole (no row, or its header row) ends it, as does
// a table left with its header alone, which has nothing more to say.
template <class Read, class Drop>
Dropping readDropping(Table& table, std::vector<SiteError>& errors, std::size_t limit, Read&& read, Drop&& drop) {
    // `count` is the number of refusals already recorded. Each pass reads the whole table again
    // after one more drop.
    for (std::size_t count = 0;; ++count) {
        try {
            read(table);
            return Dropping::Read;
        } catch (const SiteError& e) {
            // Once a row has been dropped, a table left with only its header yields a refusal that
            // the drops caused. That refusal is not recorded.
            if (count > 0 && table.rows.size() == 1)
                return Dropping::Emptied;
            errors.push_back(e);
            // A refusal with no row, or one on the header, cannot be cured by dropping a row.
            if (e.row() <= 0 || e.row() == table.rows.front().number)
                return Dropping::Whole;
            // At most `limit` refusals are recorded. With a limit of 1, or of 0, the first refusal
            // ends the reading.
            if (count + 1 >= limit)
                return Dropping::Limit;
            drop(table, e.row());
        }
    }
}

// The table without its row numbered `row` and, when that row names a hole in `holeColumn`,
// without every row of that hole; the hole's name, or empty.
std::string dropRefused(Table& table, int row, std::optional<std::size_t> holeColumn) {
    // A row too short to reach the hole column, or a table without one, gives no hole name.
    const auto holeOf = [&](const Table::Row& r) {
        return holeColumn && *holeColumn < r.cells.size() ? std::string(trimmedCell(r.cells[*holeColumn]))
                                                          : std::string();
    };
    std::string hole;
    for (const Table::Row& r : table.rows)
        if (r.number == row)
            hole = holeOf(r);
    // The header row is never erased, so later reads still find their columns.
    const int header = table.rows.front().number;
    std::erase_if(table.rows, [&](const Table::Row& r) {
        // Dropping all of a hole's rows keeps its remaining rows from being read again as a hole
        // with missing strata or a missing collar.
        return r.number != header && (r.number == row || (!hole.empty() && holeOf(r) == hole));
    });
    return hole;
}

} // namespace

// Works on copies of both tables, so the callers' tables are left unchanged. The site is handed
// back only when neither file had any refusal, but every refusal gathered is returned either way.
SiteReading readSiteTables(const Table& boreholes, const std::string& boreholesName, const Table& piles,
                           const std::string& pilesName, const Settings& settings, std::size_t limit) {
    SiteReading reading;
    Site site;
    Table holesTable = boreholes;
    std::vector<std::string> refusedHoles;
    const Dropping holes = readDropping(
        holesTable, reading.errors, limit,
        [&](const Table& t) { site.holes = readBoreholes(t, boreholesName, settings); },
        [&](Table& t, int row) {
            const Header header(t.rows.front(), kHoleColumns, boreholesName);
            if (std::string hole = dropRefused(t, row, header.position(HHole)); !hole.empty())
                refusedHoles.push_back(std::move(hole));
        });
    // Without the holes' names the piles would be refused for holes that are only unread.
    if (holes == Dropping::Whole || holes == Dropping::Limit)
        return reading;
    if (holes == Dropping::Emptied)
        site.holes.clear();
    // The refused holes stand in by name, so that their piles are not refused for them.
    std::vector<Borehole> known = site.holes;
    for (const std::string& name : refusedHoles) {
        Borehole stand;
        stand.name = name;
        known.push_back(std::move(stand));
    }
    Table pilesTable = piles;
    // The result is not needed: refusals go into reading.errors, and the piles are kept only
    // through `site`. Only the refused pile row itself is dropped.
    readDropping(
        pilesTable, reading.errors, limit,
        [&](const Table& t) { site.piles = readPiles(t, pilesName, known, settings); },
        [&](Table& t, int row) { dropRefused(t, row, std::nullopt); });
    if (reading.errors.empty())
        reading.site = std::move(site);
    return reading;
}

#ifndef SOCKETPILE_READS_XLSX
// A build without the zip and XML libraries: CSV only.
Table parseXlsx(std::string_view, const std::string& fileName) {
    // readsXlsx returns false in this build, so readTable refuses an xlsx file before it reaches
    // this function.
    throw SiteError(fileName, 0, "", "this build reads CSV only; save the sheet as CSV (UTF-8 or GBK)");
}
bool readsXlsx() { return false; }
#endif

} // namespace sp::site
