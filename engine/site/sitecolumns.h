#pragma once
// The columns of the boreholes and piles files: each named in Chinese or by its English key,
// found in the header row in any order, and the cells under them read as texts and numbers, with
// the file, the row and the column as the file writes it in every refusal.

#include "engine/site/sitereader.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sp::site {

struct Column {
    const char* chinese; // 钻孔编号
    const char* key;     // hole
    const char* unit;    // "m", "mm", "MPa", "kN"; "" for a text or a bare number
    const char* what;    // the value as a message names it: "the bottom depth (m below the collar)"
};

// Where each column stands in a header row. Names are compared after trimming, ASCII letters in
// either case; a unit in brackets after the name ("孔口标高(m)", "d（mm）") is taken when it is
// the column's own unit and refused when it is another.
class Header {
public:
    Header(const Table::Row& row, std::span<const Column> columns, const std::string& fileName);

    bool has(std::size_t column) const { return positions_[column].has_value(); }
    std::optional<std::size_t> position(std::size_t column) const { return positions_[column]; }
    // The column's name as the file writes it, or its Chinese name when the file has no such column.
    const std::string& written(std::size_t column) const { return written_[column]; }
    const Column& column(std::size_t column) const { return columns_[column]; }
    int row() const { return row_; }
    const std::string& fileName() const { return fileName_; }

    // SiteError on the header row when the column is not there; `why` says when it is needed.
    void require(std::size_t column, const std::string& why = "") const;

private:
    std::span<const Column> columns_;
    std::vector<std::optional<std::size_t>> positions_;
    std::vector<std::string> written_;
    std::string fileName_;
    int row_ = 1;
};

// The cells of one data row under a header.
class RowCells {
public:
    RowCells(const Header& header, const Table::Row& row) : header_(header), row_(row) {}

    int number() const { return row_.number; }
    // The trimmed text of a cell; empty for a cell or a column that is not there.
    std::string_view text(std::size_t column) const;
    bool empty(std::size_t column) const { return text(column).empty(); }

    // The text, refused when empty (`why`: when the value is needed, for the message).
    std::string needText(std::size_t column, const std::string& why = "") const;
    // A decimal number, or nothing for an empty cell; refused when it does not read.
    std::optional<double> number(std::size_t column) const;
    double needNumber(std::size_t column, const std::string& why = "") const;
    // Metres held as whole millimetres, rounded to the nearest; refused beyond a site's size.
    long long millimetres(std::size_t column, double metres) const;

    // A refusal of this row's cell in `column`.
    [[noreturn]] void fail(std::size_t column, const std::string& message) const;

private:
    const Header& header_;
    const Table::Row& row_;
};

// A number as a message shows it: 12.5, 1200, -3.25.
std::string numberText(double value);
// Millimetres as metres with three decimals: 1234 → "1.234".
std::string exactMetresText(long long millimetres);
// A value from the file as a message quotes it, cut short when long.
std::string quotedText(std::string_view text);

} // namespace sp::site
