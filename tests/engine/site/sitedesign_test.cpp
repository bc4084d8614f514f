/*
 * Tests pile design (designPile, designSite) in two ways. The first compares it with the module
 * windows' own calculations, fed with the cell texts a user would type. The second compares it
 * with plainScan, a step-by-step reimplementation of the design rules. Boreholes and piles are
 * built in code; depths are millimetres below a common collar, and elevations are kCollar − depth.
 * Hand-made cases fix the answer, each refusal reason and the messages. Seeded random sites then
 * check that design and scan agree field for field, and that threads, progress reports and
 * stopping do not change the results.
 */
#include "engine/site/sitedesign.h"

#include "engine/core/numbers.h"
#include "engine/module1/module1calc.h"
#include "engine/module2/coefficientlookup.h"
#include "engine/module2/module2calc.h"

#include <gtest/gtest.h>

#include <limits>

#include <array>
#include <charconv>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>

using namespace sp;
using namespace sp::site;

namespace {

constexpr long long kCollar = 100000; // every hole's collar at 100.000 m

// ---- Sites made in code -------------------------------------------------------------------

Stratum soil(long long bottom, const char* name = "粉质黏土") {
    Stratum s;
    s.bottom = bottom;
    s.name = name;
    s.kind = Kind::Soil;
    return s;
}

// A cave is a soil stratum with its kind changed, so it never counts as sound and a socket can
// only pass through it.
Stratum cave(long long bottom, const char* name = "溶洞") {
    Stratum s = soil(bottom, name);
    s.kind = Kind::Cave;
    return s;
}

// kv is optional. Where it is missing, the grid cell stays empty, and the scan reads it as 0.
Stratum rock(long long bottom, const char* name, Weathering w, Integrity i, double frk,
             std::optional<double> kv = std::nullopt) {
    Stratum s;
    s.bottom = bottom;
    s.name = name;
    s.kind = Kind::Rock;
    s.weathering = w;
    s.integrity = i;
    s.frk = frk;
    s.kv = kv;
    return s;
}

// The everyday sound rock of these sites: 中风化 limestone, fairly intact, frk 30 MPa.
Stratum limestone(long long bottom, const char* name = "中风化灰岩") {
    return rock(bottom, name, Weathering::Moderate, Integrity::FairlyIntact, 30.0);
}

// Strata must be listed top down with increasing bottoms. The scan's stratumAt and the toe search
// rely on that order.
Borehole holeOf(std::vector<Stratum> strata, const char* name = "ZK1") {
    Borehole h;
    h.name = name;
    h.collar = kCollar;
    h.strata = std::move(strata);
    return h;
}

// A round pile of d = 1000 whose top lies at depth z0 below the collar.
Pile pileAt(long long z0, double raRequired, double d = 1000.0) {
    Pile p;
    p.name = "Z1";
    p.d = d;
    p.top = kCollar - z0;
    p.raRequired = raRequired;
    return p;
}

// ---- The windows' calculations on the same rows, from their cell texts --------------------

// The shortest text that reads back to the same double.
std::string numberText(double value) {
    std::array<char, 64> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), end);
}

// 1234 mm as the length cell reads it: "1.234".
std::string metresText(long long mm) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%03lld", mm / 1000, mm % 1000);
    return buf;
}

// Every weathering other than Slight is written as 中风化, so only moderate or slight rock is written
// correctly.
const char* weatheringText(Weathering w) { return w == Weathering::Slight ? "微风化" : "中风化"; }

// FairlyBroken and every other class fall to 较破碎.
const char* integrityText(Integrity i) {
    switch (i) {
    case Integrity::Intact:
        return "完整";
    case Integrity::FairlyIntact:
        return "较完整";
    default:
        return "较破碎";
    }
}

// One row of the several-layer grid: a sound stratum and its length in the socket.
struct Row {
    const Stratum* stratum;
    long long mm;
};

// The rows of a socket: its sound pieces, top down.
std::vector<Row> rowsOf(const Borehole& hole, long long zr, long long z) {
    std::vector<SocketPiece> pieces;
    cutSocket(hole, zr, z, pieces);
    std::vector<Row> rows;
    for (const SocketPiece& p : pieces)
        if (p.sound)
            rows.push_back({&hole.strata[p.stratum], p.length()});
    return rows;
}

// Builds module2's inputs from text alone, as the several-layer window would hold them. Rows are
// numbered from 1 in grid order, each length is written in metres, and Kv is left blank when
// absent. The strength basis and coefficient mode are fixed; groundwater, soft rock and the
// integrity basis follow the settings. Every row's stratum must carry weathering, integrity and
// frk, since these are dereferenced.
module2::Outcome severalLayerWindow(const Pile& pile, const Settings& s, const std::vector<Row>& rows) {
    module2::Inputs in;
    in.section = pile.section;
    in.d = numberText(pile.d);
    in.c = numberText(pile.c);
    in.settings.strengthBasis = module2::StrengthBasis::RockStrength;
    in.settings.mode = module2::CoefficientMode::Automatic;
    in.settings.integrityBasis = s.integrityByIndex ? module2::IntegrityBasis::Index : module2::IntegrityBasis::ClassName;
    in.settings.groundwater = s.groundwater;
    in.settings.softRock = s.softRock;
    in.grid.setLayerCount(static_cast<int>(rows.size()));
    for (int i = 1; i <= static_cast<int>(rows.size()); ++i) {
        const Row& r = rows[static_cast<std::size_t>(i - 1)];
        in.grid.setCell(i, module2::kColLr, metresText(r.mm));
        in.grid.setCell(i, module2::kColWeathering, weatheringText(*r.stratum->weathering));
        in.grid.setCell(i, module2::kColIntegrity, integrityText(*r.stratum->integrity));
        in.grid.setCell(i, module2::kColKv, r.stratum->kv ? numberText(*r.stratum->kv) : "");
        in.grid.setCell(i, module2::kColFrk, numberText(*r.stratum->frk));
    }
    return module2::calculate(in);
}

// EXPECT rather than ASSERT, so a failed calculation is reported but still returns its (unusable)
// Ra to the caller.
double severalLayerRa(const Pile& pile, const Settings& s, const std::vector<Row>& rows) {
    const module2::Outcome o = severalLayerWindow(pile, s, rows);
    EXPECT_TRUE(o.ok()) << o.message;
    return o.values.ra;
}

// hr is whole millimetres as text. integrity is whatever the window's field would hold: a class
// name, or a Kv number when the integrity basis is the index.
module1::Outcome oneLayerWindow(const Pile& pile, const Settings& s, long long hrMm, double frk,
                                const std::string& integrity) {
    module1::Inputs in;
    in.section = pile.section;
    in.d = numberText(pile.d);
    in.c = numberText(pile.c);
    in.hr = std::to_string(hrMm);
    in.frk = numberText(frk);
    in.integrity = integrity;
    in.grade = s.grade;
    in.process = s.process;
    return module1::calculate(in);
}

double oneLayerRa(const Pile& pile, const Settings& s, long long hrMm, double frk, Integrity integrity) {
    const module1::Outcome o = oneLayerWindow(pile, s, hrMm, frk, integrityText(integrity));
    EXPECT_TRUE(o.ok()) << o.message;
    return o.values.ra;
}

Settings zeta() {
    Settings s;
    s.method = Method::Zeta;
    return s;
}

// ---- Comparing designs field by field -----------------------------------------------------

std::string describe(const Design& d) {
    std::ostringstream o;
    o.precision(17);
    o << "ok=" << d.ok << " reason=" << reasonKey(d.reason) << " message=" << d.message
      << " rockHead=" << (d.rockHead ? std::to_string(*d.rockHead) : "-") << " toe=" << d.toe
      << " socket=" << d.socket << " sound=" << d.soundLength << " length=" << d.length << " ra=" << d.ra
      << " rc=" << d.rc << " toeStratum=" << d.toeStratum << " passes=[";
    for (const std::string& p : d.passes)
        o << p << ";";
    o << "] maxRa=" << (d.maxRa ? numberText(*d.maxRa) : "-")
      << " maxToe=" << (d.maxToe ? std::to_string(*d.maxToe) : "-")
      << " leastToe=" << (d.leastToe ? std::to_string(*d.leastToe) : "-")
      << " holeMustReach=" << (d.holeMustReach ? std::to_string(*d.holeMustReach) : "-");
    return o.str();
}

// Equal to the last bit in every figure.
bool same(const Design& a, const Design& b) { return describe(a) == describe(b); }

} // namespace

// ---- The answer ---------------------------------------------------------------------------

// Each case asks for the Ra the window computes for a socket it names, so that the least toe
// carrying it is that socket's toe; the design must find that toe and that Ra to the last bit.
TEST(SiteDesign, FindsTheLeastToeThatCarriesWithSoundGroundUnderIt) {
    // Rock head at 6000. The pile top is 2000 deep in most cases, so the design's length is the
    // toe depth less 2000.
    const Borehole plain = holeOf({soil(6000), limestone(30000)});
    const Borehole topInRock = holeOf({soil(3000), limestone(30000)});
    // Socket example: a toe at 9500 spans rock from 6000 to 7200 (1200) and from 8000 to 9500
    // (1500). That is 2700 of sound rock plus the 800 mm cave.
    const Borehole caveInSocket = holeOf({soil(6000), limestone(7200, "中风化灰岩A"), cave(8000),
                                          limestone(30000, "中风化灰岩B")});
    const Borehole caveUnderToe = holeOf({soil(6000), limestone(10000), cave(11000, "充填溶洞"), limestone(30000)});
    // frk from the upper rock, the class from the lower one.
    const Borehole twoRocks = holeOf({soil(6000), rock(7000, "中风化白云岩", Weathering::Moderate, Integrity::Intact, 20.0),
                                      rock(30000, "微风化灰岩", Weathering::Slight, Integrity::FairlyIntact, 45.0)});
    const Borehole brokenRock = holeOf({soil(6000), rock(30000, "中风化泥灰岩", Weathering::Moderate, Integrity::FairlyBroken, 30.0)});

    Settings deeperMinimum;
    deeperMinimum.minDepth = 1200;
    Settings zetaSettings = zeta();

    // expectedZ, expectedZr and expectedSound are depths and lengths in millimetres. The test
    // turns them into elevations with kCollar.
    struct Case {
        const char* what;
        const Borehole* hole;
        long long z0;
        Settings settings;
        double d;
        double raRequired; // < 0: the window's Ra at `expectedZ`
        long long expectedZ;
        long long expectedZr;
        long long expectedSound;
        std::vector<std::string> passes;
    };
    // In the minDepth cases, a load of 1.0 is carried by any toe, so the toe is the rock head plus
    // minDepth: 6000 + 500 = 6500 by default, and 6000 + 1200 = 7200 in the deeper case.
    const std::vector<Case> cases = {
        {"rock head below soil", &plain, 2000, {}, 1000.0, -1, 8350, 6000, 2350, {}},
        {"pile top inside rock: the rock head is the top", &topInRock, 5000, {}, 1000.0, -1, 7000, 5000, 2000, {}},
        {"a cave in the socket is passed through", &caveInSocket, 2000, {}, 1000.0, -1, 9500, 6000, 2700, {"溶洞"}},
        // 2 m carries at 8.0 m, but every toe above the cave has it within 5 m below; the first
        // toe under the cave is taken.
        {"a cave under the toe sends it deeper", &caveUnderToe, 2000, {}, 1000.0, 0, 11050, 6000, 4050, {"充填溶洞"}},
        {"a small load still takes minDepth", &plain, 2000, {}, 1000.0, 1.0, 6500, 6000, 500, {}},
        {"minDepth as set", &plain, 2000, deeperMinimum, 1000.0, 1.0, 7200, 6000, 1200, {}},
        {"zeta: one rock", &plain, 2000, zetaSettings, 1000.0, -1, 8350, 6000, 2350, {}},
        {"zeta: the weakest frk and the worst class of two rocks", &twoRocks, 2000, zetaSettings, 1000.0, -1, 9000, 6000,
         3000, {}},
        // Fairly broken rock stops under 1 m (d = 800): those toes are skipped, not failed.
        {"zeta: broken rock under 1 m is skipped", &brokenRock, 2000, zetaSettings, 800.0, 1.0, 7000, 6000, 1000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pile pile = pileAt(c.z0, 0.0, c.d);
        double expectedRa = 0.0;
        // Rows from the expected rock head to the expected toe give the Ra the window would
        // compute for exactly that socket.
        const std::vector<Row> rows = rowsOf(*c.hole, c.expectedZr, c.expectedZ);
        if (c.settings.method == Method::C1C2) {
            expectedRa = severalLayerRa(pile, c.settings, rows);
        } else {
            // For the one-layer module, several sound strata collapse to one: the least frk and
            // the largest Integrity value. This relies on worse classes sorting higher. For
            // twoRocks that gives frk 20 with the fairly intact class.
            double frk = *rows.front().stratum->frk;
            Integrity worst = *rows.front().stratum->integrity;
            for (const Row& r : rows) {
                frk = std::min(frk, *r.stratum->frk);
                worst = std::max(worst, *r.stratum->integrity);
            }
            expectedRa = oneLayerRa(pile, c.settings, c.expectedSound, frk, worst);
        }
        // The cave-under-the-toe case asks for the Ra of 2 m of rock.
        pile.raRequired = c.raRequired < 0 ? expectedRa
                          : c.raRequired == 0 ? severalLayerRa(pile, c.settings, rowsOf(*c.hole, 6000, 8000))
                                              : c.raRequired;

        const Design d = designPile(*c.hole, pile, c.settings);
        ASSERT_TRUE(d.ok) << describe(d);
        EXPECT_EQ(d.rockHead, kCollar - c.expectedZr);
        EXPECT_EQ(d.toe, kCollar - c.expectedZ);
        EXPECT_EQ(d.socket, c.expectedZ - c.expectedZr);
        EXPECT_EQ(d.soundLength, c.expectedSound);
        EXPECT_EQ(d.length, c.expectedZ - c.z0);
        // Exact equality: the design must reach Ra by the same arithmetic as the window, not
        // merely a close value.
        EXPECT_EQ(d.ra, expectedRa); // to the last bit
        EXPECT_GE(d.ra, pile.raRequired);
        EXPECT_EQ(d.passes, c.passes);
        // Every hole here ends in one deep rock stratum, and every expected toe lies in it.
        EXPECT_EQ(d.toeStratum, c.hole->strata[c.hole->strata.size() - 1].name) << "the toe lies in the last stratum";
        EXPECT_EQ(reasonKey(d.reason), std::string());
        EXPECT_TRUE(d.message.empty());
    }
}

// Several sound strata are several layers, each with its own piece; the 0.5 m rule and the
// settings' reductions and index basis as the window applies them.
TEST(SiteDesign, SeveralLayersEqualTheWindowToTheLastBit) {
    // Each rock stronger than the one above, so that Ra grows with the toe's depth.
    const Borehole hole = holeOf({soil(4321),
                                  rock(5555, "中风化砂岩", Weathering::Moderate, Integrity::FairlyBroken, 12.5, 0.47),
                                  cave(5789),
                                  rock(7001, "中风化灰岩", Weathering::Moderate, Integrity::FairlyIntact, 27.3, 0.66),
                                  rock(40000, "微风化灰岩", Weathering::Slight, Integrity::Intact, 55.0, 0.81)});
    // Each setting changes one thing the window applies: the Kv basis, groundwater and soft-rock
    // reductions, or a short socket.
    Settings plain;
    Settings byIndex;
    byIndex.integrityByIndex = true;
    Settings softDry;
    softDry.groundwater = false;
    softDry.softRock = true;
    Settings shortSocket; // under 0.5 m the window takes no side resistance
    shortSocket.minDepth = 100;
    shortSocket.step = 37;
    // Zone worked example: max(0.1 × 1100, 0.5 × 1000) = 500 mm. The toe at 4321 + 111 = 4432 then
    // needs sound rock only down to 4932, which lies inside the sandstone above the cave at 5555.
    shortSocket.belowTimes = 0.1; // 0.5 m under the toe, above the cave
    shortSocket.belowMin = 0.5;

    // The pile top is 1234 deep, above the rock head at 4321. The oblong and rectangle share that
    // top and differ only in section and sides.
    Pile round = pileAt(1234, 0.0, 1100.0);
    Pile oblong = round;
    oblong.section = core::SectionType::Oblong;
    oblong.c = 700.0;
    Pile rectangle = round;
    rectangle.section = core::SectionType::Rectangular;
    rectangle.d = 900.0;
    rectangle.c = 1300.0;

    struct Case {
        const char* what;
        Settings settings;
        const Pile* pile;
        long long z; // the wanted toe
    };
    const std::vector<Case> cases = {
        {"three layers, by class", plain, &round, 4321 + 5000},
        {"three layers, by Kv", byIndex, &round, 4321 + 9000},
        {"soft rock, dry", softDry, &oblong, 4321 + 7650},
        {"a rectangle, the toe in the middle rock", plain, &rectangle, 4321 + 2500},
        // Under 0.5 m only the end carries, the same at any length: the first toe past minDepth.
        {"one short piece", shortSocket, &round, 4321 + 37 * 3},
    };
    // raRequired is set to the window's Ra at the wanted toe. The rocks strengthen with depth, so
    // the design must stop exactly there, with that Ra.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Row> rows = rowsOf(hole, 4321, c.z);
        Pile pile = *c.pile;
        pile.raRequired = severalLayerRa(pile, c.settings, rows);
        const Design d = designPile(hole, pile, c.settings);
        ASSERT_TRUE(d.ok) << describe(d);
        EXPECT_EQ(d.toe, kCollar - c.z);
        EXPECT_EQ(d.ra, pile.raRequired);
        // Only a toe below the cave's bottom at 5789 takes the cave into its socket.
        EXPECT_EQ(d.passes, c.z > 5789 ? std::vector<std::string>{"溶洞"} : std::vector<std::string>{});
    }
}

// The length cell "1.234" reads to the very double the design gives the layer.
TEST(SiteDesign, AMillimetreLengthReadsAsItsCellText) {
    // Each metresText(mm) must read back as mm / 1000.0 exactly. This is what lets layerOf and the
    // grid cells give the design's layer lengths bit for bit. The sweep in steps of 7 covers about
    // 36000 lengths and stops at the first mismatch.
    for (long long mm : {1LL, 7LL, 99LL, 101LL, 333LL, 1234LL, 4999LL, 12345LL, 99999LL, 123457LL, 200000LL})
        EXPECT_EQ(static_cast<double>(mm) / 1000.0, core::readLenient(metresText(mm))) << mm;
    for (long long mm = 1; mm <= 250000; mm += 7)
        ASSERT_EQ(static_cast<double>(mm) / 1000.0, core::readLenient(metresText(mm))) << mm;
}

// ---- Piles without an answer ----------------------------------------------------------------

TEST(SiteDesign, GivesTheReasonAPileHasNoAnswer) {
    // By the sound-rock rule each stratum here fails: strong weathering, broken integrity, frk of
    // exactly 5.0 (the rule needs more than 5), a cave, and full weathering.
    const Borehole weakOnly = holeOf({soil(3000), rock(6000, "强风化灰岩", Weathering::Strong, Integrity::FairlyIntact, 20.0),
                                      rock(8000, "中风化灰岩", Weathering::Moderate, Integrity::Broken, 30.0),
                                      rock(9000, "中风化泥岩", Weathering::Moderate, Integrity::Intact, 5.0), cave(10000),
                                      rock(12000, "全风化灰岩", Weathering::Full, Integrity::VeryBroken, 30.0)});
    // The only sound rock, 1000 to 1800 deep, lies above the pile top at 2000.
    const Borehole rockAboveTop = holeOf({soil(1000), limestone(1800), soil(12000)});
    const Borehole shortHole = holeOf({soil(6000), limestone(10000)});
    const Borehole caveThenShort = holeOf({soil(6000), limestone(9000), cave(9500), limestone(12000)});
    const Borehole endsInCave = holeOf({soil(6000), limestone(9000), cave(12000)});
    const Borehole deep = holeOf({soil(6000), limestone(30000)});
    // The hole ends 30 mm under the rock head, less than one 50 mm step, so no toe is ever tried
    // and neither maxRa nor maxToe is set.
    const Borehole bottomAtRockHead = holeOf({soil(6000), limestone(6030)});
    // Ten sound strata of 300 mm, caves of 100 mm between them.
    std::vector<Stratum> thin{soil(6000)};
    for (int i = 0; i < 10; ++i) {
        const long long top = 6000 + i * 400;
        thin.push_back(rock(top + 300, i % 2 ? "微风化灰岩" : "中风化灰岩", i % 2 ? Weathering::Slight : Weathering::Moderate,
                            Integrity::Intact, 40.0));
        thin.push_back(cave(top + 400));
    }
    thin.push_back(limestone(40000));
    const Borehole manyLayers = holeOf(thin);

    // Every case below expects this same rc, so the design's Rc is taken to depend on the pile
    // alone, not on the hole.
    const Pile probe = pileAt(2000, 0.0);
    const double rc = oneLayerWindow(probe, {}, 1000, 30.0, "完整").values.rc;
    // ra2m is the Ra of 2 m of limestone from the rock head at 6000. ra24m is the Ra of the whole
    // deep hole, which is the best any toe there can reach.
    const double ra2m = severalLayerRa(probe, {}, rowsOf(shortHole, 6000, 8000));
    const double ra24m = severalLayerRa(probe, {}, rowsOf(deep, 6000, 30000));

    // rockHead, maxToe, leastToe and holeMustReach are given as depths, and the loop turns them
    // into elevations.
    struct Case {
        const char* what;
        const Borehole* hole;
        Settings settings;
        double raRequired;
        std::optional<double> n;
        Reason reason;
        std::optional<long long> rockHead; // depth
        std::optional<double> maxRa;
        std::optional<long long> maxToe;   // depths
        std::optional<long long> leastToe;
        std::optional<long long> holeMustReach;
    };
    // With d = 1000 and default settings the zone under the toe is 5000 mm. A toe at 8000
    // therefore needs the hole to reach 13000, and the first toe under the cave (6000 + 71 × 50 =
    // 9550) needs 14550. Rc equal to N is not refused, since the refusal needs Rc strictly below
    // N.
    const std::vector<Case> cases = {
        {"no sound rock", &weakOnly, {}, 1000.0, {}, Reason::NoRock, {}, {}, {}, {}, {}},
        {"sound rock only above the pile top", &rockAboveTop, {}, 1000.0, {}, Reason::NoRock, {}, {}, {}, {}, {}},
        {"Rc short of N", &deep, {}, 1000.0, rc + 1.0, Reason::Rc, 6000, {}, {}, {}, {}},
        {"Rc equal to N", &deep, {}, 1000.0, rc, Reason::None, 6000, {}, {}, {}, {}},
        {"too much load for the hole", &deep, {}, 1e9, {}, Reason::Unreachable, 6000, ra24m, 30000, {}, {}},
        {"no toe inside the hole", &bottomAtRockHead, {}, 1000.0, {}, Reason::Unreachable, 6000, {}, {}, {}, {}},
        {"a hole too short", &shortHole, {}, ra2m, {}, Reason::Hole, 6000, {}, {}, 8000, 13000},
        // The toe above the cave has it under it; the first toe under the cave wants the hole deeper.
        {"a hole too short under a cave", &caveThenShort, {}, ra2m, {}, Reason::Hole, 6000, {}, {}, 9550, 14550},
        // Every carrying toe has the cave under it inside the hole: the least of them.
        {"a hole that ends in a cave", &endsInCave, {}, ra2m, {}, Reason::Hole, 6000, {}, {}, 8000, 13000},
        {"more than 9 layers", &manyLayers, {}, 1e9, {}, Reason::Layers, 6000, {}, {}, {}, {}},
        {"the one-layer module knows no layers", &manyLayers, zeta(), 1e9, {}, Reason::Unreachable, 6000, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pile pile = pileAt(2000, c.raRequired);
        pile.n = c.n;
        const Design d = designPile(*c.hole, pile, c.settings);
        EXPECT_EQ(d.reason, c.reason) << describe(d);
        EXPECT_EQ(d.ok, c.reason == Reason::None);
        EXPECT_EQ(d.message, reasonMessage(c.reason));
        EXPECT_EQ(d.rc, rc);
        EXPECT_EQ(d.rockHead, c.rockHead ? std::optional(kCollar - *c.rockHead) : std::nullopt);
        // maxRa and maxToe are compared only where a case gives them. Their presence for the other
        // unreachable cases is checked below.
        if (c.maxRa) {
            EXPECT_EQ(d.maxRa, c.maxRa);
        }
        if (c.maxToe) {
            EXPECT_EQ(d.maxToe, kCollar - *c.maxToe);
        }
        EXPECT_EQ(d.leastToe, c.leastToe ? std::optional(kCollar - *c.leastToe) : std::nullopt);
        EXPECT_EQ(d.holeMustReach, c.holeMustReach ? std::optional(kCollar - *c.holeMustReach) : std::nullopt);
        if (c.reason == Reason::Unreachable) {
            // Ra was found wherever a toe was tried.
            EXPECT_EQ(d.maxRa.has_value(), c.hole != &bottomAtRockHead);
            EXPECT_EQ(d.maxToe.has_value(), c.hole != &bottomAtRockHead);
        }
    }
    // The caves between are passed through, not layers: six sound pieces and five caves carry.
    Settings noZone;
    noZone.minDepth = 1800;
    noZone.belowTimes = 0.0;
    noZone.belowMin = 0.0;
    const Design six = designPile(manyLayers, pileAt(2000, 1.0), noZone);
    ASSERT_TRUE(six.ok) << describe(six);
    EXPECT_EQ(six.toe, kCollar - 8300);
    EXPECT_EQ(six.soundLength, 1800);
    EXPECT_EQ(six.passes, std::vector<std::string>(5, "溶洞"));

    // A zone under the toe past any hole, or not a number (settings no file gives), is never sound
    // ground inside the hole, and overflows no depth.
    for (const double times : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        Settings endless;
        endless.belowTimes = times;
        const Design never = designPile(deep, pileAt(2000, 1000.0), endless);
        EXPECT_EQ(never.reason, Reason::Hole) << describe(never);
        ASSERT_TRUE(never.holeMustReach);
        EXPECT_LT(*never.holeMustReach, kCollar - 30000);
    }

    // The messages, one sentence each.
    EXPECT_STREQ(reasonMessage(Reason::NoRock), "钻孔内桩顶以下无可嵌岩的基岩");
    EXPECT_STREQ(reasonMessage(Reason::Rc), "桩身强度Rc小于轴力设计值N");
    EXPECT_STREQ(reasonMessage(Reason::Layers), "嵌岩段岩层超过9层");
    EXPECT_STREQ(reasonMessage(Reason::Unreachable), "钻孔深度内承载力不足");
    EXPECT_STREQ(reasonMessage(Reason::Hole), "钻孔深度不足，桩底以下持力层厚度无法确认");
}

// A zero step is refused both per pile and per site. A pile whose hole index (1) lies past the
// site's single hole is also refused.
TEST(SiteDesign, RefusesAStepNotAboveZeroAndAPileWithoutItsHole) {
    const Borehole hole = holeOf({soil(6000), limestone(30000)});
    Settings s;
    s.step = 0;
    EXPECT_THROW(designPile(hole, pileAt(2000, 1000.0), s), std::invalid_argument);
    Site site;
    site.holes = {hole};
    site.piles = {pileAt(2000, 1000.0)};
    EXPECT_THROW(designSite(site, s), std::invalid_argument);
    site.piles[0].hole = 1;
    EXPECT_THROW(designSite(site, Settings{}), std::invalid_argument);
}

// ---- The plain scan ------------------------------------------------------------------------

namespace {

// The rule the scan applies to every stratum. It must be rock with all three properties present,
// moderately or slightly weathered, no worse than fairly broken, and with frk strictly above 5.0.
bool soundByRule(const Stratum& s) {
    if (s.kind != Kind::Rock || !s.weathering || !s.integrity || !s.frk)
        return false;
    const bool weathering = *s.weathering == Weathering::Moderate || *s.weathering == Weathering::Slight;
    const bool integrity = *s.integrity == Integrity::Intact || *s.integrity == Integrity::FairlyIntact ||
                           *s.integrity == Integrity::FairlyBroken;
    return weathering && integrity && *s.frk > 5.0;
}

// lr goes through metresText and readLenient, so it is the same double the window reads from the
// layer's length cell. A missing Kv becomes 0.
module2::RockLayer layerOf(const Stratum& s, long long mm) {
    module2::RockLayer r;
    r.lr = core::readLenient(metresText(mm));
    r.frk = *s.frk;
    r.weathering = module2::weatheringNamed(weatheringText(*s.weathering));
    r.integrity = module2::integrityNamed(integrityText(*s.integrity));
    r.kv = s.kv.value_or(0.0);
    return r;
}

// Every step from the rock head down, evaluated afresh: the rules as they read, without the
// design's buffers or its coefficients looked up ahead.
Design plainScan(const Borehole& hole, const Pile& pile, const Settings& s) {
    Design d;
    d.rc = oneLayerWindow(pile, s, static_cast<long long>(pile.d), 30.0, "完整").values.rc;
    const long long z0 = hole.collar - pile.top;
    std::optional<long long> zr;
    long long top = 0;
    for (const Stratum& st : hole.strata) {
        if (!zr && st.bottom > z0 && soundByRule(st))
            zr = std::max(top, z0);
        top = st.bottom;
    }
    // Returns a copy of d with the reason and its message. Fields already filled, such as rc and
    // rockHead, stay set.
    const auto fail = [&d](Reason r) {
        d.reason = r;
        d.message = reasonMessage(r);
        return d;
    };
    if (!zr)
        return fail(Reason::NoRock);
    d.rockHead = hole.collar - *zr;
    // Rc is refused only when strictly below N; a pile without N skips the check.
    if (pile.n && d.rc < *pile.n)
        return fail(Reason::Rc);
    // Zone under the toe, rounded to whole millimetres. For example, d = 1000 with the defaults
    // gives 5000.
    const long long zone = std::llround(std::max(s.belowTimes * pile.d, s.belowMin * 1000.0));
    // Toes are tried no deeper than the hole bottom. The rock head exists here, so the strata
    // cannot be empty.
    const long long depth = hole.strata.back().bottom;
    const auto stratumAt = [&hole](long long z) { // top < z ≤ bottom
        std::size_t i = 0;
        while (hole.strata[i].bottom < z)
            ++i;
        return i;
    };
    std::optional<long long> leastCarrying, leastShallow, maxToe;
    double maxRa = 0.0;
    // Toes lie at whole steps below the rock head, never at the rock head itself. With zr 6000 and
    // a step of 50, the toes are 6050, 6100, and so on.
    for (long long k = 1; *zr + k * s.step <= depth; ++k) {
        const long long z = *zr + k * s.step;
        const std::size_t toe = stratumAt(z);
        // A toe inside a stratum that is not sound is skipped without being evaluated, so it never
        // counts toward maxRa.
        if (!soundByRule(hole.strata[toe]))
            continue;
        std::vector<SocketPiece> pieces;
        cutSocket(hole, *zr, z, pieces);
        std::vector<module2::RockLayer> layers;
        long long sound = 0;
        double frk = 1e300, kv = 1e300;
        Integrity worst = Integrity::Intact;
        std::vector<std::string> passes;
        // Pieces that are not sound are passed through by name. Sound pieces become layers, and
        // the one-layer method keeps the least frk, the least Kv and the worst integrity among
        // them.
        for (const SocketPiece& p : pieces) {
            const Stratum& st = hole.strata[p.stratum];
            if (!soundByRule(st)) {
                passes.push_back(st.name);
                continue;
            }
            sound += p.length();
            layers.push_back(layerOf(st, p.length()));
            frk = std::min(frk, *st.frk);
            kv = std::min(kv, st.kv.value_or(0.0));
            worst = std::max(worst, *st.integrity);
        }
        double ra = 0.0;
        // More than nine sound layers refuses the whole pile at the first toe where it happens,
        // rather than skipping that toe. A module evaluation that does not pass skips the toe.
        if (s.method == Method::C1C2) {
            if (layers.size() > 9)
                return fail(Reason::Layers);
            module2::Pile m;
            m.section = pile.section;
            m.d = pile.d;
            m.c = pile.c;
            m.settings.integrityBasis = s.integrityByIndex ? module2::IntegrityBasis::Index
                                                           : module2::IntegrityBasis::ClassName;
            m.settings.groundwater = s.groundwater;
            m.settings.softRock = s.softRock;
            m.layers = layers;
            const module2::Evaluation e = module2::evaluate(m);
            if (!e.passed())
                continue;
            ra = e.ra;
        } else {
            module1::Pile m;
            m.section = pile.section;
            m.d = pile.d;
            m.c = pile.c;
            m.hr = static_cast<double>(sound);
            m.frk = frk;
            // The class basis casts the site's Integrity straight to core::IntegrityClass, so the
            // two enums must list their classes with the same values.
            m.integrity = s.integrityByIndex ? module1::Integrity::index(kv)
                                             : module1::Integrity::named(static_cast<core::IntegrityClass>(worst));
            m.grade = s.grade;
            m.process = s.process;
            const module1::Evaluation e = module1::evaluate(m);
            if (!e.passed())
                continue;
            ra = e.capacity.ra;
        }
        // The first evaluated toe always sets maxRa. After that only a strictly greater Ra moves
        // it, so ties keep the shallower toe.
        if (!maxToe || ra > maxRa) {
            maxRa = ra;
            maxToe = z;
        }
        // Toes short of minDepth or of the load still count toward maxRa, but they never become
        // answers or hole candidates.
        if (sound < s.minDepth || ra < pile.raRequired)
            continue;
        // Any stratum overlapping the zone from z to z + zone that is not sound spoils the toe.
        // The part of the zone below the hole bottom is judged by the next check.
        bool soundBelow = true;
        for (std::size_t i = toe; i < hole.strata.size(); ++i) {
            const long long stratumTop = i == 0 ? 0 : hole.strata[i - 1].bottom;
            if (stratumTop < z + zone && hole.strata[i].bottom > z && !soundByRule(hole.strata[i]))
                soundBelow = false;
        }
        // The first toe that carries, with sound ground shown over the whole zone inside the hole,
        // is the answer. The scan returns at once, so deeper toes are never evaluated.
        if (soundBelow && z + zone <= depth) {
            d.ok = true;
            d.toe = hole.collar - z;
            d.socket = z - *zr;
            d.soundLength = sound;
            d.length = pile.top - d.toe;
            d.ra = ra;
            d.toeStratum = hole.strata[toe].name;
            d.passes = passes;
            return d;
        }
        // leastCarrying is the first toe that carries at all. leastShallow is the first one whose
        // zone is sound as far as the hole goes, but which runs past the bottom.
        if (!leastCarrying)
            leastCarrying = z;
        if (!leastShallow && soundBelow)
            leastShallow = z;
    }
    // A carrying toe with no answer means the hole is too short. leastShallow is preferred, and
    // holeMustReach lies one zone below it. In the short-hole case that is 8000 + 5000 = 13000.
    if (leastCarrying) {
        const long long z = leastShallow.value_or(*leastCarrying);
        d.leastToe = hole.collar - z;
        d.holeMustReach = hole.collar - (z + zone);
        return fail(Reason::Hole);
    }
    // No toe carried the load. maxRa and maxToe are reported only if some toe was evaluated at
    // all.
    if (maxToe) {
        d.maxRa = maxRa;
        d.maxToe = hole.collar - *maxToe;
    }
    return fail(Reason::Unreachable);
}

// A made-up karst hole: soil, then rock of every kind with caves, seams and thin layers.
Borehole randomHole(std::mt19937& rng, int number) {
    std::uniform_int_distribution<long long> soilDepth(0, 12000), thick(100, 4000), thin(50, 600);
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_real_distribution<double> frk(3.0, 70.0), kv(0.25, 0.95);
    Borehole h;
    h.name = "ZK" + std::to_string(number);
    h.collar = 80000 + static_cast<long long>(pick(rng)) * 137;
    long long bottom = soilDepth(rng);
    if (bottom > 0)
        h.strata.push_back(soil(bottom));
    const long long depth = bottom + 3000 + thick(rng) * 6;
    static const char* names[] = {"中风化灰岩", "微风化灰岩", "中风化白云岩", "强风化灰岩", "中风化泥岩"};
    while (bottom < depth) {
        const int p = pick(rng);
        bottom = std::min(depth, bottom + (p < 30 ? thin(rng) : thick(rng)));
        if (p % 7 == 0) {
            h.strata.push_back(cave(bottom));
            continue;
        }
        const auto w = static_cast<Weathering>(p < 10 ? 1 : 2 + p % 2);
        const auto i = static_cast<Integrity>(p < 5 ? 3 + p % 2 : p % 3);
        Stratum s = rock(bottom, names[p % 5], w, i, p < 8 ? 4.0 + p % 2 : std::round(frk(rng) * 10.0) / 10.0,
                         std::round(kv(rng) * 100.0) / 100.0);
        h.strata.push_back(s);
    }
    return h;
}

// The pile top is drawn from 500 above the collar to 9000 below it. 15% of piles are oblong with c
// of 400 to 800, and 10% are rectangles with c of d, d − 200 or d − 400. About one pile in five
// gets an N of 1.5 times a fresh load draw.
Pile randomPile(std::mt19937& rng, const Borehole& hole, std::size_t holeIndex, int number) {
    static const double sizes[] = {800.0, 1000.0, 1200.0, 1500.0, 1800.0};
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<long long> topDepth(-500, 9000);
    std::uniform_real_distribution<double> load(500.0, 40000.0);
    Pile p;
    p.name = "Z" + std::to_string(number);
    p.hole = holeIndex;
    p.d = sizes[pick(rng) % 5];
    const int shape = pick(rng);
    if (shape < 15) {
        p.section = core::SectionType::Oblong;
        p.c = 400.0 + 100.0 * (shape % 5);
    } else if (shape < 25) {
        p.section = core::SectionType::Rectangular;
        p.c = p.d - 200.0 * (shape % 3);
    }
    p.top = hole.collar - topDepth(rng);
    p.raRequired = std::round(load(rng));
    if (pick(rng) < 20)
        p.n = std::round(load(rng) * 1.5);
    return p;
}

// A site of generated holes and piles; the settings vary with the seed.
struct Generated {
    Site site;
    Settings settings;
};

// Half as many holes as piles, with pile i standing in hole i mod holes. With 40 piles, for
// example, hole 1 takes piles 1 and 21. Every setting derives from the seed. Seed 7, for instance,
// gives the zeta method, a step of 100, minDepth 300, the Kv basis, no groundwater, soft rock,
// belowTimes 3.0 and belowMin 5.0.
Generated generatedSite(unsigned seed, int piles) {
    std::mt19937 rng(seed);
    Generated g;
    for (int i = 0; i < piles / 2; ++i)
        g.site.holes.push_back(randomHole(rng, i + 1));
    for (int i = 0; i < piles; ++i) {
        const std::size_t h = static_cast<std::size_t>(i) % g.site.holes.size();
        g.site.piles.push_back(randomPile(rng, g.site.holes[h], h, i + 1));
    }
    Settings& s = g.settings;
    s.method = seed % 2 ? Method::Zeta : Method::C1C2;
    s.step = std::array<long long, 4>{50, 10, 37, 100}[seed % 4];
    s.minDepth = std::array<long long, 3>{500, 300, 1500}[seed % 3];
    s.integrityByIndex = seed % 3 == 1;
    s.groundwater = seed % 5 != 2;
    s.softRock = seed % 4 == 3;
    s.grade = static_cast<int>(seed % core::kGradeCount);
    s.process = static_cast<int>(seed % core::kProcessCount);
    s.belowTimes = seed % 2 ? 3.0 : 2.5;
    s.belowMin = seed % 3 ? 5.0 : 3.2;
    return g;
}

} // namespace

// The key property: on generated sites every pile's design is the plain scan's, figure for
// figure, and every reason turns up.
TEST(SiteDesign, EqualsAPlainScanOfEveryStepOnGeneratedSites) {
    // Twelve seeds of 40 piles each. Besides matching design and scan, the generated sites must
    // produce all six reasons, so a change to the generator that loses one fails here.
    std::set<Reason> seen;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const Generated g = generatedSite(seed, 40);
        for (const Pile& pile : g.site.piles) {
            const Borehole& hole = g.site.holes[pile.hole];
            const Design d = designPile(hole, pile, g.settings);
            const Design scan = plainScan(hole, pile, g.settings);
            ASSERT_TRUE(same(d, scan)) << "seed " << seed << " pile " << pile.name << "\n design " << describe(d)
                                       << "\n scan   " << describe(scan);
            seen.insert(d.reason);
        }
    }
    EXPECT_EQ(seen, (std::set<Reason>{Reason::None, Reason::NoRock, Reason::Rc, Reason::Layers, Reason::Unreachable,
                                      Reason::Hole}));
}

// Every answer on generated sites has the Ra the module's window computes from the rows.
TEST(SiteDesign, AnswersOnGeneratedSitesEqualTheWindowsCalculations) {
    int answers = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const Generated g = generatedSite(seed, 40);
        for (const Pile& pile : g.site.piles) {
            const Borehole& hole = g.site.holes[pile.hole];
            const Design d = designPile(hole, pile, g.settings);
            if (!d.ok)
                continue;
            ++answers;
            const long long zr = hole.collar - *d.rockHead;
            const long long z = hole.collar - d.toe;
            const std::vector<Row> rows = rowsOf(hole, zr, z);
            SCOPED_TRACE("seed " + std::to_string(seed) + " pile " + pile.name);
            if (g.settings.method == Method::C1C2) {
                EXPECT_EQ(d.ra, severalLayerRa(pile, g.settings, rows));
                continue;
            }
            // As the scan does for the one-layer method: the least frk and Kv and the worst
            // integrity of the sound rows. Generated rocks always carry Kv, so dereferencing it is
            // fine. The integrity field gets Kv as a number or the class name, according to the
            // basis.
            double frk = 1e300, kv = 1e300;
            Integrity worst = Integrity::Intact;
            for (const Row& r : rows) {
                frk = std::min(frk, *r.stratum->frk);
                kv = std::min(kv, *r.stratum->kv);
                worst = std::max(worst, *r.stratum->integrity);
            }
            const module1::Outcome o = oneLayerWindow(pile, g.settings, d.soundLength, frk,
                                                      g.settings.integrityByIndex ? numberText(kv) : integrityText(worst));
            ASSERT_TRUE(o.ok()) << o.message;
            EXPECT_EQ(d.ra, o.values.ra);
            EXPECT_EQ(d.rc, o.values.rc);
        }
    }
    EXPECT_GT(answers, 0);
}

// Seed 7 with 300 piles. Four threads and 0 threads must give the single-thread designs in pile
// order, and each must equal designPile run alone. An empty site gives an empty result.
TEST(SiteDesign, ASiteIsTheSameWhateverTheThreads) {
    const Generated g = generatedSite(7, 300);
    const std::vector<Design> one = designSite(g.site, g.settings, 1);
    ASSERT_EQ(one.size(), g.site.piles.size());
    for (unsigned threads : {4u, 0u}) {
        const std::vector<Design> many = designSite(g.site, g.settings, threads);
        ASSERT_EQ(many.size(), one.size());
        for (std::size_t i = 0; i < one.size(); ++i)
            ASSERT_TRUE(same(many[i], one[i])) << threads << " threads, pile " << g.site.piles[i].name;
    }
    for (std::size_t i = 0; i < one.size(); ++i) {
        const Pile& pile = g.site.piles[i];
        ASSERT_TRUE(same(one[i], designPile(g.site.holes[pile.hole], pile, g.settings))) << pile.name;
    }
    EXPECT_TRUE(designSite(Site{}, g.settings, 4).empty());
}

// The design a window runs: its reports rise one by one to the pile count and the piles are
// those of the plain design; asked to stop, it begins no further pile and leaves the rest as a
// default design, whatever the threads.
TEST(SiteDesign, ReportsProgressAndStopsWhenAsked) {
    // Reports must arrive as 1, 2, … up to the pile count, in order, even with several threads.
    const Generated g = generatedSite(5, 120);
    const std::vector<Design> plain = designSite(g.site, g.settings, 1);
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::vector<std::size_t> reports;
        const std::vector<Design> all = designSite(
            g.site, g.settings, threads, [&](std::size_t n) { reports.push_back(n); }, std::stop_token{});
        ASSERT_EQ(reports.size(), g.site.piles.size());
        for (std::size_t k = 0; k < reports.size(); ++k)
            ASSERT_EQ(reports[k], k + 1);
        for (std::size_t i = 0; i < all.size(); ++i)
            ASSERT_TRUE(same(all[i], plain[i])) << g.site.piles[i].name;

        // The stop is requested from inside the tenth report. Each other thread may still finish
        // the pile it had started, so the last report lies between 10 and 10 + threads − 1.
        // Designs left out stay equal to a default Design, and the number designed must equal that
        // last report.
        constexpr std::size_t kStopAt = 10;
        std::stop_source source;
        std::size_t last = 0;
        const std::vector<Design> part = designSite(
            g.site, g.settings, threads,
            [&](std::size_t n) {
                last = n;
                if (n == kStopAt)
                    source.request_stop();
            },
            source.get_token());
        ASSERT_EQ(part.size(), g.site.piles.size());
        // Each thread may finish the pile it had begun.
        EXPECT_GE(last, kStopAt);
        EXPECT_LE(last, kStopAt + threads - 1);
        std::size_t designed = 0;
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (part[i] == Design{})
                continue;
            ++designed;
            ASSERT_TRUE(same(part[i], plain[i])) << g.site.piles[i].name;
        }
        EXPECT_EQ(designed, last);
        if (threads == 1) {
            EXPECT_TRUE(std::all_of(part.begin() + kStopAt, part.end(), [](const Design& d) { return d == Design{}; }));
        }
    }
    // Stopped before it starts, nothing is designed and nothing reported.
    std::stop_source stopped;
    stopped.request_stop();
    bool told = false;
    const std::vector<Design> none =
        designSite(g.site, g.settings, 2, [&](std::size_t) { told = true; }, stopped.get_token());
    EXPECT_FALSE(told);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](const Design& d) { return d == Design{}; }));
}
