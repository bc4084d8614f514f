#pragma once
// The settings of a site design as a JSON file, every key optional: method, step, minDepth,
// groundwater, softRock, interpolationBasis, grade, process, below {times, min}, maxDistance.

#include "engine/site/site.h"

#include <filesystem>
#include <string_view>

namespace sp::project {

// std::runtime_error naming the key for a value that is not usable (a step of 0, an unknown
// method, a grade not in the list, …), for a key that is not a setting (a misspelt key would
// otherwise leave its default in silence), or for a file that is not JSON.
site::Settings parseSiteSettings(std::string_view json);
site::Settings readSiteSettings(const std::filesystem::path& path);

} // namespace sp::project
