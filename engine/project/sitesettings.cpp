#include "engine/project/sitesettings.h"

#include <stdexcept>

namespace sp::project {

site::Settings parseSiteSettings(std::string_view) { return {}; }
site::Settings readSiteSettings(const std::filesystem::path&) { return {}; }

} // namespace sp::project
