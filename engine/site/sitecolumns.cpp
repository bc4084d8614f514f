/*
 * Maps the header row's cells to a fixed column list and reads the data cells under them. Every
 * bad or missing value becomes a SiteError naming the file, the row and the column as the file
 * wrote it. Header is built once from the header row and records each column's cell index and
 * written text. RowCells then pairs that Header with one data row to read texts, numbers and
 * millimetres. Both hold references and spans, so the column list, the Header and the row must
 * outlive them.
 */
#include "engine/site/sitecolumns.h"

#include "engine/core/numbers.h"
#include "engine/core/text.h"
#include "engine/site/sitecells.h"

#include <cmath>
#include <cstdlib>

namespace sp::site {

namespace {

// The largest depth or elevation read, in metres: beyond it a value is a slip of the keyboard, and
// its millimetres would not fit the integers they are held in.
constexpr double kLargestMetres = 1e6;

// Only ASCII letters are folded, so Chinese names must match byte for byte.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// A header cell split into its name and the unit in brackets after it ("" when none).
struct HeaderName {
    std::string_view name;
    std::string_view unit;
    bool hasUnit = false;
};

// Both ASCII and full-width brackets are tried, and the last opening bracket is taken: "d(x)(mm)"
// gives name "d(x)" and unit "mm". An opening bracket at position 0 is skipped, so "(mm)" stays
// whole as a name with no unit.
HeaderName splitUnit(std::string_view text) {
    text = trimmedCell(text);
    struct Brackets {
        std::string_view open, close;
    };
    static constexpr Brackets kBrackets[] = {{"(", ")"}, {"\xEF\xBC\x88", "\xEF\xBC\x89"}}; // ( ) and （ ）
    for (const Brackets& b : kBrackets) {
        if (!text.ends_with(b.close))
            continue;
        const std::size_t open = text.rfind(b.open);
        if (open == std::string_view::npos || open == 0)
            continue;
        // The unit runs from just after the opening bracket up to the closing one, both byte
        // lengths subtracted.
        const std::string_view unit = text.substr(open + b.open.size(), text.size() - b.close.size() - open - b.open.size());
        return {trimmedCell(text.substr(0, open)), trimmedCell(unit), true};
    }
    return {text, {}, false};
}

} // namespace

std::string numberText(double value) { return core::generalText(value); }

std::string exactMetresText(long long millimetres) {
    const long long whole = std::llabs(millimetres);
    std::string text = std::to_string(whole / 1000) + ".";
    const std::string part = std::to_string(whole % 1000);
    // Pads the remainder to three digits: 1005 gives "1." + "005", that is "1.005". For -50 the
    // whole part 50 gives "0.050", and the sign is added in front afterwards.
    text += std::string(3 - part.size(), '0') + part;
    return millimetres < 0 ? "-" + text : text;
}

std::string quotedText(std::string_view text) { return "\"" + core::excerpt(text) + "\""; }

Header::Header(const Table::Row& row, std::span<const Column> columns, const std::string& fileName)
    : columns_(columns), positions_(columns.size()), written_(columns.size()), fileName_(fileName), row_(row.number) {
    for (std::size_t k = 0; k < columns.size(); ++k)
        written_[k] = columns[k].chinese;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        const HeaderName cell = splitUnit(row.cells[i]);
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const Column& column = columns[k];
            // Each cell is compared with every column, by Chinese name or by key, in either letter
            // case.
            if (!sameName(cell.name, column.chinese) && !sameName(cell.name, column.key))
                continue;
            const std::string written(trimmedCell(row.cells[i]));
            // A bracketed unit must equal the column's own unit. Empty brackets therefore pass
            // only for a column with no unit, and any unit given to such a column is refused.
            if (cell.hasUnit && !sameName(cell.unit, column.unit)) {
                const std::string unit = *column.unit ? std::string("is read in ") + column.unit
                                                      : std::string("takes no unit");
                throw SiteError(fileName, row_, written,
                                "the column " + std::string(column.chinese) + " " + unit + ", not in " +
                                    quotedText(cell.unit));
            }
            // A second cell naming the same column is refused, quoting the first one's text.
            if (positions_[k])
                throw SiteError(fileName, row_, written,
                                "the column " + std::string(column.chinese) + " is given twice (also as " +
                                    quotedText(written_[k]) + ")");
            positions_[k] = i;
            written_[k] = written;
        }
    }
}

void Header::require(std::size_t column, const std::string& why) const {
    if (has(column))
        return;
    const Column& c = columns_[column];
    std::string message = "the column " + std::string(c.chinese) + " (" + c.key + ") is missing";
    if (!why.empty())
        message += "; " + why;
    throw SiteError(fileName_, row_, c.chinese, message);
}

std::string_view RowCells::text(std::size_t column) const {
    const auto position = header_.position(column);
    // A row shorter than the header gives empty text for its missing trailing cells.
    if (!position || *position >= row_.cells.size())
        return {};
    return trimmedCell(row_.cells[*position]);
}

void RowCells::fail(std::size_t column, const std::string& message) const {
    throw SiteError(header_.fileName(), row_.number, header_.written(column), message);
}

// For an empty value, require throws first when the whole column is absent, so that message points
// at the header row. Otherwise fail reports this row's cell. Both throw, so the return is reached
// only for non-empty text.
std::string RowCells::needText(std::size_t column, const std::string& why) const {
    const std::string_view value = text(column);
    if (value.empty()) {
        header_.require(column, why);
        fail(column, std::string(header_.column(column).what) + " is missing" + (why.empty() ? "" : "; " + why));
    }
    return std::string(value);
}

std::optional<double> RowCells::number(std::size_t column) const {
    const std::string_view value = text(column);
    if (value.empty())
        return std::nullopt;
    const std::optional<double> read = core::readStrict(value);
    // Text that reads as infinity or NaN is refused like text that does not read.
    if (!read || !std::isfinite(*read))
        fail(column, std::string(header_.column(column).what) + ": " + quotedText(value) + " is not a number");
    return read;
}

double RowCells::needNumber(std::size_t column, const std::string& why) const {
    needText(column, why);
    // needText has already refused an empty cell, and number refuses one that does not read, so
    // the optional holds a value here.
    return *number(column);
}

long long RowCells::millimetres(std::size_t column, double metres) const {
    // The negated test also refuses NaN. Within range, 1.2346 m becomes llround(1234.6), that is
    // 1235 mm.
    if (!(std::fabs(metres) <= kLargestMetres))
        fail(column, std::string(header_.column(column).what) + ": " + numberText(metres) + " m is out of range");
    return std::llround(metres * 1000.0);
}

} // namespace sp::site
