#pragma once
// Reading a site: the boreholes file and the piles file, each a CSV (UTF-8 with or without a
// byte-order mark, or GBK) or the first sheet of an .xlsx, whose first row names the columns in
// Chinese or by their English keys. Anything the design cannot use is refused with the file, the
// row and the column it is in.

#include "engine/site/site.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sp::site {

// A file read into rows of cell texts (trimmed of nothing; rows whose every cell is blank dropped),
// each row with its number as a spreadsheet program shows the file (the first row is 1; a line
// break inside a quoted CSV cell belongs to the cell and starts no row).
struct Table {
    struct Row {
        int number = 0;
        std::vector<std::string> cells; // UTF-8
    };
    std::vector<Row> rows;
};

// What makes a file unusable: which file, where in it, and why, in one line.
class SiteError : public std::runtime_error {
public:
    SiteError(std::string file, int row, std::string column, const std::string& message);
    const std::string& file() const { return file_; }
    int row() const { return row_; } // 0: the file as a whole
    const std::string& column() const { return column_; } // empty: the row as a whole

private:
    std::string file_;
    int row_;
    std::string column_;
};

// CSV text: UTF-8 (a byte-order mark skipped) or, when not valid UTF-8, GBK; RFC 4180 quotes.
Table parseCsv(std::string_view bytes, const std::string& fileName);
// The first sheet of an .xlsx workbook held in memory, with its shared strings.
Table parseXlsx(std::string_view bytes, const std::string& fileName);
// A file by its extension (.xlsx, anything else as CSV); SiteError when it cannot be read.
Table readTable(const std::filesystem::path& path);
// Whether this build reads .xlsx files (a build without the zip and XML libraries reads CSV only).
bool readsXlsx();

// The header row of a new boreholes or piles table: every column's Chinese name, in the order
// the example files give them.
std::vector<std::string> boreholeColumnNames();
std::vector<std::string> pileColumnNames();

// The holes and strata of a boreholes table, in the order each hole first appears; every depth
// and elevation rounded to whole mm. With the interpolation basis 岩体完整性指数 in `settings`,
// every 中风化 and 微风化 rock stratum needs its Kv.
std::vector<Borehole> readBoreholes(const Table& table, const std::string& fileName, const Settings& settings = {});
// The piles of a piles table, each tied to its named hole or to the nearest hole by X, Y within
// `settings.maxDistance`.
std::vector<Pile> readPiles(const Table& table, const std::string& fileName, const std::vector<Borehole>& holes,
                            const Settings& settings);
// Two tables read for a window that lists every fault before the engineer mends any: the site
// when both read, else every refusal, each table read again without the rows refused so far (a
// refused hole leaves with all its rows, so that one fault is named once and no other follows
// from it), the piles against the holes that read and, by name, those refused. A table refused as
// a whole (its header, or nothing under it) ends its list; the piles are then not read against
// holes at all when it is the boreholes'. At most `limit` refusals per table.
struct SiteReading {
    std::optional<Site> site;
    std::vector<SiteError> errors; // in the boreholes' order, then the piles'
};
SiteReading readSiteTables(const Table& boreholes, const std::string& boreholesName, const Table& piles,
                           const std::string& pilesName, const Settings& settings, std::size_t limit = 100);
// Both files read and tied together.
Site readSite(const std::filesystem::path& boreholes, const std::filesystem::path& piles, const Settings& settings);

} // namespace sp::site
