// A pile's design as a JSON object: the command line's line and the project's record read back
// into the design, every millimetre and every kN exactly as designed.

#include "engine/project/pileinputs.h"
#include "engine/project/sitelines.h"
#include "engine/site/designedsite.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace sp::project {
namespace {

using nlohmann::json;

// Written as text and read back, as a file does.
DesignLine throughText(const nlohmann::ordered_json& line) { return readDesignLine(json::parse(line.dump())); }

TEST(SiteLines, TheRecordGivesBackEveryDesignAndTheLineWhatItHolds) {
    const test::DesignedSite d = test::designedSite();
    std::vector<site::Design> designs = d.designs;
    designs.push_back({}); // a pile a stopped design never reached
    for (std::size_t k = 0; k < designs.size(); ++k) {
        SCOPED_TRACE(k);
        const site::Design& design = designs[k];
        const DesignLine record = throughText(designRecord("ZH" + std::to_string(k), "ZK1", design));
        EXPECT_EQ(record, (DesignLine{"ZH" + std::to_string(k), "ZK1", design}));

        // The record is the line with the fields it leaves out after it.
        const nlohmann::ordered_json line = designLine("P", "H", design);
        const nlohmann::ordered_json full = designRecord("P", "H", design);
        auto item = full.begin();
        for (const auto& [key, value] : line.items()) {
            ASSERT_NE(item, full.end());
            EXPECT_EQ(item.key(), key);
            EXPECT_EQ(item.value(), value);
            ++item;
        }
        // A failed pile's line leaves out its rock head and (but where that is the reason) its Rc.
        site::Design held = design;
        if (!design.ok) {
            held.rockHead.reset();
            if (design.reason != site::Reason::Rc)
                held.rc = 0.0;
        }
        EXPECT_EQ(throughText(line).design, held);
        EXPECT_EQ(std::distance(item, full.end()),
                  static_cast<long>(held.rockHead != design.rockHead) + static_cast<long>(held.rc != design.rc));
    }
}

// Elevations go out as metres; the whole millimetres come back exactly up to the deepest zone under
// a toe the design holds (10^15 mm) past a hole, and the forces to the last bit.
TEST(SiteLines, MillimetresAndForcesComeBackExactly) {
    const long long millimetres[] = {0,           1,           -1,          7,           999,
                                     1001,        1052345,     -1034995,    123456789,   999999999,
                                     -1000000000, 4503599627, 1000000000000000LL - 1, -(1000000000000000LL + 2000000007LL)};
    const double forces[] = {0.0, 0.1 + 0.2, 8612.3456789, 1e-300, std::nextafter(1.0, 2.0), 123456789.123456789};
    for (const long long mm : millimetres) {
        SCOPED_TRACE(mm);
        site::Design ok;
        ok.ok = true;
        ok.rockHead = mm;
        ok.toe = mm - 1;
        ok.socket = mm;
        ok.soundLength = -mm;
        ok.length = mm + 3;
        site::Design failed;
        failed.reason = site::Reason::Hole;
        failed.leastToe = mm;
        failed.holeMustReach = mm - 7;
        failed.maxToe = -mm;
        for (const site::Design& design : {ok, failed})
            EXPECT_EQ(throughText(designRecord("P", "H", design)).design, design);
    }
    for (const double kn : forces) {
        SCOPED_TRACE(kn);
        site::Design design;
        design.ok = true;
        design.ra = kn;
        design.rc = -kn;
        site::Design failed;
        failed.reason = site::Reason::Unreachable;
        failed.maxRa = kn;
        EXPECT_EQ(throughText(designRecord("P", "H", design)).design, design);
        EXPECT_EQ(throughText(designRecord("P", "H", failed)).design, failed);
    }
}

TEST(SiteLines, WhatIsNotALineIsRefusedWithTheKey) {
    const struct {
        const char* line;
        const char* key;
        const char* message; // the start of it
    } cases[] = {
        {R"({"pile": "P", "hole": "H", "ok": true, "toe": 1038.1055})", "toe", "1038.1055 m is not a whole number of millimetres"},
        {R"({"pile": "P", "hole": "H", "ok": true, "toe": 3e12})", "toe", "3000000000000.0 m is out of range"},
        {R"({"pile": "P", "hole": "H", "ok": true, "toe": "1038"})", "toe", "expected a JSON number, got string"},
        {R"({"pile": "P", "hole": "H", "ok": true, "rockHead": false})", "rockHead", "expected a JSON number, got boolean"},
        {R"({"pile": "P", "hole": "H", "ok": true, "passes": ["溶洞", 3]})", "passes[2]", "expected a JSON string, got number"},
        {R"({"pile": "P", "hole": "H", "ok": true, "passes": "溶洞"})", "passes", "expected a JSON array of texts"},
        {R"({"pile": "P", "hole": "H", "ok": false, "reason": "deep"})", "reason",
         R"("deep" is not a reason ("norock", "rc", "layers", "unreachable", "hole", or "" for none))"},
        {R"({"pile": "P", "hole": "H", "ok": true, "reason": "rc"})", "reason", "a pile with an answer has no reason"},
        {R"({"pile": "P", "hole": "H", "ok": 1})", "ok", "expected true or false"},
        {R"({"pile": "P", "hole": "H", "ok": true, "Toe": 1.0})", "Toe", "unknown key for a pile's design"},
        {R"({"pile": "P", "ok": true})", "", "key \"hole\" is missing"},
        {R"({"hole": "H", "ok": true, "pile": 1})", "pile", "expected a JSON string, got number"},
        {R"({"pile": "P", "hole": "H"})", "", "key \"ok\" is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            readDesignLine(json::parse(c.line));
            ADD_FAILURE() << "read without a refusal";
        } catch (const InputError& e) {
            EXPECT_EQ(e.key(), c.key);
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

} // namespace
} // namespace sp::project
