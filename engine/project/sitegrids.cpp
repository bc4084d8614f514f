/*
 * Converts between the window's text grids and the readers' numbered tables, then reads a site
 * from a state's two grids with the file readers, the holes first because the piles reader takes
 * them.
 */
#include "engine/project/sitegrids.h"

#include "engine/site/sitecells.h"

namespace sp::project {

site::Table tableOfGrid(const SiteGrid& grid) {
    site::Table table;
    for (std::size_t k = 0; k < grid.size(); ++k)
        if (!site::blankRow(grid[k]))
            table.rows.push_back({static_cast<int>(k + 1), grid[k]});
    return table;
}

SiteGrid gridOfTable(const site::Table& table) {
    SiteGrid grid;
    for (const site::Table::Row& row : table.rows) {
        // A row numbered past the grid's end gets empty rows before it. For rows 1 and 4, the grid
        // has size 1, is resized to 3, and row 4 lands at index 3.
        if (row.number > static_cast<int>(grid.size()))
            grid.resize(static_cast<std::size_t>(row.number - 1));
        grid.push_back(row.cells);
    }
    return grid;
}

site::Site siteOfGrids(const SiteState& state) {
    const std::string boreholes = state.boreholesFile.empty() ? kBoreholesGridName : state.boreholesFile;
    const std::string piles = state.pilesFile.empty() ? kPilesGridName : state.pilesFile;
    site::Site site;
    site.holes = site::readBoreholes(tableOfGrid(state.boreholes), boreholes, state.settings);
    site.piles = site::readPiles(tableOfGrid(state.piles), piles, site.holes, state.settings);
    return site;
}

} // namespace sp::project
