#pragma once
// The settings of a site design as a JSON file, every key optional: method, step, minDepth,
// groundwater, softRock, interpolationBasis, grade, process, below {times, min}, maxDistance.

#include "engine/project/jsonplaces.h"
#include "engine/site/site.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sp::project {

// A setting that cannot be used: where it stands inside the settings object ("below", "times"),
// and why; what() is "below.times: why".
class SettingsError : public std::runtime_error {
public:
    SettingsError(JsonPath path, const std::string& key, std::string why);
    const JsonPath& path() const { return m_path; }
    const std::string& why() const { return m_why; }

private:
    JsonPath m_path;
    std::string m_why;
};

// std::runtime_error naming the key for a value that is not usable (a step of 0, an unknown
// method, a grade not in the list, …), for a key that is not a setting (a misspelt key would
// otherwise leave its default in silence), or for a file that is not JSON; a SettingsError for
// the first two.
site::Settings parseSiteSettings(std::string_view json);
// The settings of a JSON object by the same rules (a project keeps them so); throws SettingsError.
site::Settings siteSettingsOf(const nlohmann::json& object);
// Every setting, in the keys and the order of the settings file, as parseSiteSettings reads them.
nlohmann::ordered_json siteSettingsJson(const site::Settings& settings);
site::Settings readSiteSettings(const std::filesystem::path& path);

} // namespace sp::project
