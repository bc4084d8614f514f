#pragma once
// The pile-length table (桩长表) a designer hands in, from a designed site: its columns, and the
// table as a GBK text page, a CSV file and an Excel workbook.

#include "engine/site/site.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sp::site {

// The table's header, in column order.
const std::vector<std::string>& tableColumns();

// The text page in the manner of the module pages: 桩长表, the settings and the time on top, one
// row per pile; UTF-8 here, written as GBK by the caller.
std::string tablePage(const Site& site, const std::vector<Design>& designs, const Settings& settings,
                      const std::string& now);
// The CSV file (UTF-8 with a byte-order mark).
std::string tableCsv(const Site& site, const std::vector<Design>& designs);

} // namespace sp::site
