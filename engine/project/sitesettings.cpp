/*
 * Reads a site design's settings from a JSON text or object and writes them back. Every key is
 * optional and starts from a default Settings. Each recognised key passes through one typed
 * checker (number, non-negative, bounded, millimetres, boolean, text, list item). Any failure
 * throws SettingsError carrying a JsonPath and the reason. parseSiteSettings adds the JSON parse
 * step, readSiteSettings adds the file read, and siteSettingsJson writes every key in the same
 * names and units that readSetting accepts.
 */
#include "engine/project/sitesettings.h"

#include "engine/core/inputfile.h"
#include "engine/core/platform.h"
#include "engine/core/tables.h"
#include "engine/core/text.h"
#include "engine/project/jsontext.h"

#include <cmath>
#include <stdexcept>

namespace sp::project {

namespace {

using nlohmann::json;

constexpr const char* kBasisByName = "岩体完整程度";
constexpr const char* kBasisByIndex = "岩体完整性指数";
// Beyond this many millimetres a step or a depth is a slip of the keyboard, and would not fit the
// integers it is held in.
constexpr double kLargestMillimetres = 1e9;
constexpr double kLargestTimes = 1000.0; // below.times: a thousand diameters

// `key` is the setting's place as the messages write it ("step", "below.times").
[[noreturn]] void refuse(const std::string& key, const std::string& why) {
    // The dotted key as the messages write it is turned into a JsonPath by appendRelative, so the
    // error carries both the place and the text.
    JsonPath path;
    appendRelative(path, key);
    throw SettingsError(std::move(path), key, why);
}

// A key that is not a setting: its place as it stands, its name in the message cut short.
[[noreturn]] void refuseKey(JsonPath path, const std::string& shownKey, const std::string& why) {
    // Used for unknown keys: the path holds the key exactly, while the shown name is cut short, so
    // a long or odd key does not flood the message.
    throw SettingsError(std::move(path), shownKey, why);
}

// Dumped with the replace error handler, so a value holding invalid UTF-8 is still shown instead
// of throwing during the dump.
std::string shown(const json& value) { return core::excerpt(value.dump(-1, ' ', false, json::error_handler_t::replace)); }

double numberOf(const std::string& key, const json& value) {
    if (!value.is_number())
        refuse(key, "must be a number, not " + shown(value));
    return value.get<double>();
}

// A number no less than 0.
double notNegative(const std::string& key, const json& value, const char* unit) {
    const double v = numberOf(key, value);
    if (v < 0.0)
        refuse(key, "must not be negative, not " + shown(value) + (*unit ? " " : "") + unit);
    return v;
}

// A number no larger than `largest`: the ground under a toe that must be sound is measured in
// whole mm, and a figure past any hole would only overflow.
double notAbove(const std::string& key, const json& value, double largest, const char* unit) {
    const double v = notNegative(key, value, unit);
    // For example, below.times given 1500 is refused as "1500 is out of range" against the limit
    // of a thousand.
    if (v > largest)
        refuse(key, shown(value) + (*unit ? " " : "") + unit + " is out of range");
    return v;
}

// Millimetres, rounded to the nearest whole one.
long long millimetres(const std::string& key, const json& value, bool positive) {
    const double v = notNegative(key, value, "mm");
    if (v > kLargestMillimetres)
        refuse(key, shown(value) + " mm is out of range");
    // The range check comes before rounding so that llround always gets a value that fits.
    // Rounding then comes before the positive check: 0.4 rounds to 0 and is refused as below 1 mm,
    // while 0.6 becomes 1.
    const long long mm = std::llround(v);
    if (positive && mm < 1)
        refuse(key, "must be at least 1 mm, not " + shown(value));
    return mm;
}

bool booleanOf(const std::string& key, const json& value) {
    if (!value.is_boolean())
        refuse(key, "must be true or false, not " + shown(value));
    return value.get<bool>();
}

std::string textOf(const std::string& key, const json& value) {
    if (!value.is_string())
        refuse(key, "must be a text, not " + shown(value));
    return value.get<std::string>();
}

// The position of an item text in a list of `count` items given by `item`.
int itemOf(const std::string& key, const json& value, int count, const char* (*item)(int)) {
    const std::string text = textOf(key, value);
    std::string items;
    for (int i = 0; i < count; ++i) {
        if (text == item(i))
            return i;
        // Builds the list for the message as "a, b or c". With a single item it is just that item.
        items += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + std::string(item(i));
    }
    refuse(key, shown(value) + " is not one of " + items);
}

void readBelow(const json& value, site::Settings& settings) {
    if (!value.is_object())
        refuse("below", "must be an object {\"times\": …, \"min\": …}, not " + shown(value));
    // Only the keys present are changed, so {"times": 2} keeps belowMin at its current value.
    for (const auto& [key, item] : value.items()) {
        if (key == "times")
            settings.belowTimes = notAbove("below.times", item, kLargestTimes, "");
        else if (key == "min")
            settings.belowMin = notAbove("below.min", item, kLargestMillimetres / 1000.0, "m");
        else
            refuseKey({std::string("below"), key}, "below." + core::excerpt(key), "not a setting; below has times and min");
    }
}

void readSetting(const std::string& key, const json& value, site::Settings& settings) {
    if (key == "method") {
        const std::string method = textOf(key, value);
        if (method == "C1C2")
            settings.method = site::Method::C1C2;
        else if (method == "zeta")
            settings.method = site::Method::Zeta;
        else
            refuse(key, shown(value) + " is not a method; the methods are \"C1C2\" and \"zeta\"");
    } else if (key == "step") {
        settings.step = millimetres(key, value, true);
    } else if (key == "minDepth") {
        settings.minDepth = millimetres(key, value, false);
    } else if (key == "groundwater") {
        settings.groundwater = booleanOf(key, value);
    } else if (key == "softRock") {
        settings.softRock = booleanOf(key, value);
    } else if (key == "interpolationBasis") {
        const std::string basis = textOf(key, value);
        if (basis != kBasisByName && basis != kBasisByIndex)
            refuse(key, shown(value) + " is not " + kBasisByName + " or " + kBasisByIndex);
        // Only the two named texts are accepted; the setting is kept as a flag, true for the index
        // basis.
        settings.integrityByIndex = basis == kBasisByIndex;
    } else if (key == "grade") {
        settings.grade = itemOf(key, value, core::kGradeCount, core::gradeItem);
    } else if (key == "process") {
        settings.process = itemOf(key, value, core::kProcessCount, core::processItem);
    } else if (key == "below") {
        readBelow(value, settings);
    } else if (key == "maxDistance") {
        settings.maxDistance = notNegative(key, value, "m");
    } else {
        // Any key not matched above is refused, so a misspelt key cannot leave its default in
        // place unnoticed.
        refuseKey({key}, core::excerpt(key),
                  "not a setting; the settings are method, step, minDepth, groundwater, softRock, "
                  "interpolationBasis, grade, process, below and maxDistance");
    }
}

} // namespace

site::Settings parseSiteSettings(std::string_view text) {
    JsonText read = readJson(text);
    // A syntax fault is worded as "not JSON"; any other fault the reader reports keeps its own
    // text. Both carry the fault's place.
    if (const auto& fault = read.fault) {
        if (fault->kind == JsonFault::Kind::Syntax)
            throw std::runtime_error("not JSON (" + fault->place() + ": " + fault->what + ")");
        throw std::runtime_error(fault->place() + ": " + fault->what);
    }
    // A valid JSON value that is not an object, such as an array or a number, is refused before
    // any key is read.
    if (!read.value.is_object())
        throw std::runtime_error("the settings must be a JSON object {…}, not " + shown(read.value));
    return siteSettingsOf(read.value);
}

site::Settings siteSettingsOf(const nlohmann::json& object) {
    site::Settings settings;
    // Starts from a default Settings, so an absent key keeps its default and an empty object gives
    // the defaults. nlohmann::json visits keys in sorted order, so the first refused key in that
    // order is the one reported.
    for (const auto& [key, value] : object.items())
        readSetting(key, value, settings);
    return settings;
}

nlohmann::ordered_json siteSettingsJson(const site::Settings& settings) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // Any method other than Zeta is written as "C1C2", the only other name readSetting accepts.
    out["method"] = settings.method == site::Method::Zeta ? "zeta" : "C1C2";
    out["step"] = settings.step;
    out["minDepth"] = settings.minDepth;
    out["groundwater"] = settings.groundwater;
    out["softRock"] = settings.softRock;
    out["interpolationBasis"] = settings.integrityByIndex ? kBasisByIndex : kBasisByName;
    out["grade"] = core::gradeItem(settings.grade);
    out["process"] = core::processItem(settings.process);
    // Written as a nested object, because readSetting only accepts below in that form.
    out["below"] = {{"times", settings.belowTimes}, {"min", settings.belowMin}};
    out["maxDistance"] = settings.maxDistance;
    return out;
}

SettingsError::SettingsError(JsonPath path, const std::string& key, std::string why)
    : std::runtime_error(key + ": " + why), m_path(std::move(path)), m_why(std::move(why)) {}

site::Settings readSiteSettings(const std::filesystem::path& path) {
    const std::string fileName = core::pathToUtf8(path);
    const core::InputText input = core::readInputFile(path);
    if (!input.ok())
        throw std::runtime_error(fileName + ": cannot be read (" + input.problem + ")");
    try {
        return parseSiteSettings(input.text);
    } catch (const std::runtime_error& e) {
        // Every runtime_error, SettingsError included, is rethrown as a plain std::runtime_error
        // prefixed with the file name, so callers of this function see no JsonPath.
        throw std::runtime_error(fileName + ": " + e.what());
    }
}

} // namespace sp::project
