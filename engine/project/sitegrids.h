#pragma once
// A site's tables as the window's grids hold them, and the site read from them: a grid goes
// through the same readers as a file, so that the window and `socketpile-cli design` accept and
// refuse the same rows with the same messages.

#include "engine/project/siteproject.h"
#include "engine/site/sitereader.h"

#include <string>
#include <vector>

namespace sp::project {

// Rows of cell texts, the first row the column names.
using SiteGrid = std::vector<std::vector<std::string>>;

// How messages name a grid that was not imported from a file.
inline constexpr const char* kBoreholesGridName = "钻孔表";
inline constexpr const char* kPilesGridName = "桩表";

// The grid as the readers take a file: each row numbered as the grid shows it (the first row 1),
// the cells as typed, rows whose every cell is blank dropped as a file's blank lines are.
site::Table tableOfGrid(const SiteGrid& grid);
// A file's table as a grid: each row at its number, the rows the file left blank empty, so that the
// grid's rows are numbered as the file's.
SiteGrid gridOfTable(const site::Table& table);

// The site in the state's grids, read with the state's settings; the messages name the grids by
// the files they were imported from (kBoreholesGridName and kPilesGridName when not). Throws what
// the readers throw (site::SiteError).
site::Site siteOfGrids(const SiteState& state);

} // namespace sp::project
