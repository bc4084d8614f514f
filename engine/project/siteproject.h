#pragma once
// A site designed pile by pile, as the project file keeps it: the two tables as the window's grids
// hold them (texts, so that a table still being mended is kept as typed), the settings, and the
// design's results with the time they were made.

#include "engine/site/site.h"

#include <string>
#include <vector>

namespace sp::project {

struct SiteState {
    // Each grid row by row, the first row the column names, as the window's grids hold them.
    std::vector<std::vector<std::string>> boreholes;
    std::vector<std::vector<std::string>> piles;
    // Where the tables were imported from, when they were (shown in the window; never read again).
    std::string boreholesFile;
    std::string pilesFile;
    site::Settings settings;
    // The design as last made from these tables and settings; empty until "设计" ran. The
    // results, one per pile in the piles table's order, are kept so that the file can be read
    // without the program; opening the project designs the tables again.
    bool designed = false;
    std::string designedAt; // "yyyy-MM-dd HH:mm:ss"
    std::vector<site::Design> results;
    bool operator==(const SiteState&) const = default;
};

} // namespace sp::project
