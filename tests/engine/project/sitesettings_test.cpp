// The settings of a site design as JSON: defaults for every key left out, each key read, and every
// value, type or key the design cannot use refused with the key named.

#include "engine/project/sitesettings.h"

#include "engine/core/tables.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace sp::project {
namespace {

TEST(SiteSettings, DefaultsAndEveryKeyRead) {
    // An empty object leaves every key out, so each field checked below is the default the parser
    // fills in; grade and process are indexes, checked through the names core's tables give them.
    const site::Settings defaults = parseSiteSettings("{}");
    EXPECT_EQ(defaults.method, site::Method::C1C2);
    EXPECT_EQ(defaults.step, 50);
    EXPECT_EQ(defaults.minDepth, 500);
    EXPECT_TRUE(defaults.groundwater);
    EXPECT_FALSE(defaults.softRock);
    EXPECT_FALSE(defaults.integrityByIndex);
    EXPECT_STREQ(core::gradeItem(defaults.grade), "C30");
    EXPECT_STREQ(core::processItem(defaults.process), "泥浆护壁成桩");
    EXPECT_EQ(defaults.belowTimes, 3.0);
    EXPECT_EQ(defaults.belowMin, 5.0);
    EXPECT_EQ(defaults.maxDistance, 3.0);

    // Every key is set away from its default: step 99.6 mm rounds to 100, zero is taken for
    // minDepth and maxDistance though step refuses it, and the basis text 岩体完整性指数 is what turns
    // integrityByIndex on.
    const site::Settings s = parseSiteSettings(R"({"method": "zeta", "step": 99.6, "minDepth": 0,
        "groundwater": false, "softRock": true, "interpolationBasis": "岩体完整性指数", "grade": "C45",
        "process": "水下浇筑混凝土", "below": {"times": 2, "min": 4.5}, "maxDistance": 0})");
    EXPECT_EQ(s.method, site::Method::Zeta);
    EXPECT_EQ(s.step, 100) << "rounded to the nearest mm";
    EXPECT_EQ(s.minDepth, 0);
    EXPECT_FALSE(s.groundwater);
    EXPECT_TRUE(s.softRock);
    EXPECT_TRUE(s.integrityByIndex);
    EXPECT_STREQ(core::gradeItem(s.grade), "C45");
    EXPECT_STREQ(core::processItem(s.process), "水下浇筑混凝土");
    EXPECT_EQ(s.belowTimes, 2.0);
    EXPECT_EQ(s.belowMin, 4.5);
    EXPECT_EQ(s.maxDistance, 0.0);

    // One key leaves the others at their defaults.
    const site::Settings below = parseSiteSettings(R"({"below": {"min": 8}, "interpolationBasis": "岩体完整程度"})");
    // Only below.min was given, so below.times keeps 3.0: the nested object is read key by key
    // over the defaults, and 岩体完整程度 leaves integrityByIndex off.
    EXPECT_EQ(below.belowTimes, 3.0);
    EXPECT_EQ(below.belowMin, 8.0);
    EXPECT_FALSE(below.integrityByIndex);
}

// Each message starts with the key's dotted path; the cases show 0.4 mm refused as under 1 mm
// while -50 gets its own negative message, a repeated key refused with its line, and an empty text
// refused as not JSON.
TEST(SiteSettings, RefusalsNameTheKey) {
    const struct {
        const char* json;
        const char* message; // the start of the message: the key, or where the text goes wrong
    } cases[] = {
        {R"({"method": "zeta2"})", "method: \"zeta2\" is not a method"},
        {R"({"method": 1})", "method: must be a text"},
        {R"({"step": 0})", "step: must be at least 1 mm"},
        {R"({"step": 0.4})", "step: must be at least 1 mm"},
        {R"({"step": -50})", "step: must not be negative"},
        {R"({"step": "50"})", "step: must be a number, not \"50\""},
        {R"({"step": 1e300})", "step: 1e+300 mm is out of range"},
        {R"({"minDepth": -1})", "minDepth: must not be negative"},
        {R"({"groundwater": 1})", "groundwater: must be true or false"},
        {R"({"softRock": "yes"})", "softRock: must be true or false"},
        {R"({"interpolationBasis": "Kv"})", "interpolationBasis: \"Kv\" is not 岩体完整程度 or 岩体完整性指数"},
        {R"({"grade": "C20"})", "grade: \"C20\" is not one of C25, C30"},
        {R"({"process": "钻孔"})", "process: \"钻孔\" is not one of"},
        {R"({"below": 3})", "below: must be an object"},
        {R"({"below": {"times": -1}})", "below.times: must not be negative"},
        {R"({"below": {"times": 1e308}})", "below.times: 1e+308 is out of range"},
        {R"({"below": {"min": 1e300}})", "below.min: 1e+300 m is out of range"},
        {R"({"below": {"min": null}})", "below.min: must be a number"},
        {R"({"below": {"max": 5}})", "below.max: not a setting"},
        {R"({"maxDistance": -0.5})", "maxDistance: must not be negative"},
        {R"({"maxdistance": 5})", "maxdistance: not a setting"},
        {R"([1, 2])", "the settings must be a JSON object"},
        {R"({"step": 50, "step": 60})", "line 1, key \"step\""},
        {R"({"step": 50)", "not JSON (line 1"},
        {"", "not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            parseSiteSettings(c.json);
            ADD_FAILURE() << "read without a refusal";
        } catch (const std::runtime_error& e) {
            // rfind at position 0 finds the text only at the very start, so this checks a prefix
            // and leaves the rest of the message, such as the refused value, free.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// Written as JSON, every setting in the settings file's keys and order, and read back the same by
// the file's own rules.
TEST(SiteSettings, WrittenInTheFilesKeysAndReadBack) {
    // The example file read and written again must equal the file itself, so it must hold every
    // key the writer puts out, in the writer's order.
    const std::string example = test::readFile(std::string(SOCKETPILE_EXAMPLES) + "/site/settings.json");
    EXPECT_EQ(siteSettingsJson(parseSiteSettings(example)), nlohmann::ordered_json::parse(example));

    site::Settings s;
    s.method = site::Method::Zeta;
    s.step = 37;
    s.minDepth = 0;
    s.groundwater = false;
    s.softRock = true;
    s.integrityByIndex = true;
    // The last grade and process indexes sit at the top of their ranges and 0.1 + 0.2 is not the
    // double nearest 0.3, so the round trip below must carry every index and every bit.
    s.grade = core::kGradeCount - 1;
    s.process = core::kProcessCount - 1;
    s.belowTimes = 0.1 + 0.2;
    s.belowMin = 1e6;
    s.maxDistance = 1234.5678;
    for (const site::Settings& settings : {site::Settings{}, s})
        EXPECT_EQ(parseSiteSettings(siteSettingsJson(settings).dump()), settings);

    // Where a setting stands, for a reader that places it inside a larger file.
    try {
        // siteSettingsOf takes parsed JSON rather than text; its SettingsError keeps the keys one
        // by one in path and the reason alone in why, and what joins them with dots between keys
        // and a colon before the reason.
        siteSettingsOf(nlohmann::json::parse(R"({"below": {"times": -1}})"));
        ADD_FAILURE() << "read without a refusal";
    } catch (const SettingsError& e) {
        EXPECT_EQ(e.path(), (JsonPath{std::string("below"), std::string("times")}));
        EXPECT_EQ(e.why(), "must not be negative, not -1");
        EXPECT_STREQ(e.what(), "below.times: must not be negative, not -1");
    }
}

TEST(SiteSettings, ReadFromAFileNamesTheFile) {
    const test::TemporaryFolder folder;
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    };
    EXPECT_EQ(readSiteSettings(write("good.json", R"({"step": 100})")).step, 100);
    const auto bad = write("bad.json", R"({"stepp": 100})");
    // The check sits inside EXPECT_THROW and rethrows, so the message is compared and the throw
    // still counted; the file's path comes first, then the key and reason as the parser gives
    // them.
    EXPECT_THROW(
        try { readSiteSettings(bad); } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(bad.string() + ": stepp: not a setting", 0), 0u) << e.what();
            throw;
        },
        std::runtime_error);
    // A file that is not there is refused the same way, as a runtime_error.
    EXPECT_THROW(readSiteSettings(folder / "none.json"), std::runtime_error);
}

} // namespace
} // namespace sp::project
