#pragma once
// The pile-length table (桩长表) a designer hands in, from a designed site: its columns, the table
// as a sheet for the spreadsheet files, and as a text page in the manner of the module pages.
//
// Elevations and lengths are shown in m with two decimals and forces in whole kN. The sheet keeps
// the unrounded figures as the cells' numbers (a workbook shows them through a 0.00 or 0 format
// and holds them whole); a CSV, which has only texts, gets them as extra columns at its end.

#include "engine/core/moment.h"
#include "engine/handin/handinbook.h"
#include "engine/site/site.h"

#include <string>
#include <vector>

namespace sp::site {

inline constexpr const char* kTableName = "桩长表";
// The text page's file in the output folder.
inline constexpr const char* kTablePageFileName = "桩长表.txt";

// The table's columns, title and unit, in order: 桩号, 钻孔, 截面, d, c, 桩顶标高, 岩面标高,
// 桩底标高, 入岩深度, 有效嵌岩长度, 桩长, Ra, Rc, Ra,req, N, 持力层, 穿越, 结果, 说明.
const std::vector<handin::SheetColumn>& tableColumns();
// The columns a CSV adds after them: the same figures unrounded (elevations and lengths to the
// mm, forces as computed), each titled "… 未修约".
const std::vector<handin::SheetColumn>& unroundedColumns();

// 说明 for a pile without an answer: its message, and the figures the design found on the way
// (the largest Ra and its toe, or the least carrying toe and how deep the hole must go).
std::string remarkText(const Design& design);

// A length or elevation held in mm as the table shows it, in m with two decimals, rounded half
// away from zero on the whole millimetres: 123455 → "123.46", -5 → "-0.01".
std::string metresText(long long mm);

// The table as a sheet: one row per pile in the site's order, the piles without an answer
// flagged (drawn red). With `unrounded`, the extra columns of a CSV follow.
handin::Sheet tableSheet(const Site& site, const std::vector<Design>& designs, bool unrounded = false);

// The text page: the title, the settings and the time on top, a row per pile with its columns
// aligned, and a closing note. UTF-8 lines; the caller writes them as a GBK page.
std::vector<std::string> tablePage(const Site& site, const std::vector<Design>& designs, const Settings& settings,
                                   const core::Moment& at);

} // namespace sp::site
