#pragma once
// socketpile-cli design: reads a site's boreholes and piles (and the settings), finds every pile's
// toe from its own hole, prints one JSON line per pile and writes the pile-length table (桩长表):
// the text page into --out, the workbook to --xlsx, the CSV to --csv; and the book to --pdf.

#include "commandoptions.h"
#include "engine/site/site.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace sp::cli {

struct DesignRequest {
    std::string boreholes; // UTF-8 paths as given
    std::string piles;
    std::string settings; // empty: every setting at its default
};

// What a run is made of: reading the settings and the site, and the design. The command takes the
// engine's own; a test puts its own in their place.
struct DesignSteps {
    std::function<site::Settings(const std::filesystem::path&)> readSettings;
    std::function<site::Site(const std::filesystem::path&, const std::filesystem::path&, const site::Settings&)> readSite;
    std::function<std::vector<site::Design>(const site::Site&, const site::Settings&)> design;
};
DesignSteps engineSteps();

// Reads and designs everything before anything is written. Returns the exit status; throws
// UsageError for files that cannot be used ("FILE: row R, column C: …"), nothing written then.
int runDesign(const DesignRequest& request, const CommandOptions& options, std::ostream& out, std::ostream& err,
              const DesignSteps& steps = engineSteps());

} // namespace sp::cli
