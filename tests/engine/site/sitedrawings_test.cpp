// The site's drawings as shapes and labels: a pile's profile over a hole made in code and designed
// by designPile (its elevations where the drawing's scale puts them, the cave hatched, the weak
// seam cross-hatched, the socket's pieces, the zone under the toe), a pile without an answer for
// each way one ends, and a section through the example site's first row of piles.

#include "engine/site/sitedrawings.h"

#include "engine/core/text.h"
#include "engine/site/sitedesign.h"
#include "engine/site/sitereader.h"
#include "engine/site/sitetables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace sp;
using handin::Drawing;
using handin::FillPattern;
using handin::Label;
using handin::LineStyle;
using handin::Shape;
using site::Borehole;
using site::Design;
using site::Pile;
using site::Reason;
using site::Stratum;

namespace {

constexpr long long kCollar = 1000000; // 1000.000 m

Stratum stratum(long long bottom, const char* name, site::Kind kind,
                std::optional<site::Integrity> integrity = std::nullopt, double frk = 30.0) {
    Stratum s;
    s.bottom = bottom;
    s.name = name;
    s.kind = kind;
    if (kind == site::Kind::Rock) {
        s.weathering = site::Weathering::Moderate;
        s.integrity = integrity.value_or(site::Integrity::FairlyIntact);
        s.frk = frk;
    }
    return s;
}

// Soil to 3 m, sound rock to 5 m, a cave to 6 m, broken rock (a weak seam) to 6.4 m, sound rock
// down to `depth`.
Borehole caveHole(long long depth = 25000) {
    Borehole h;
    h.name = "ZK1";
    h.collar = kCollar;
    h.strata = {stratum(3000, "粉质黏土", site::Kind::Soil), stratum(5000, "中风化灰岩", site::Kind::Rock),
                stratum(6000, "溶洞", site::Kind::Cave),
                stratum(6400, "破碎灰岩", site::Kind::Rock, site::Integrity::Broken),
                stratum(depth, "中风化灰岩", site::Kind::Rock)};
    return h;
}

Pile roundPile(double ra, std::optional<double> n = std::nullopt) {
    Pile p;
    p.name = "ZH1";
    p.d = 1000;
    p.top = kCollar - 2000; // 998.00
    p.raRequired = ra;
    p.n = n;
    return p;
}

const Label* labelNamed(const Drawing& d, const std::string& text) {
    for (const Label& l : d.labels)
        if (l.text == text)
            return &l;
    return nullptr;
}

const Label* labelWith(const Drawing& d, const std::string& part) {
    for (const Label& l : d.labels)
        if (l.text.find(part) != std::string::npos)
            return &l;
    return nullptr;
}

double minY(const Shape& s) {
    double y = s.points.front().y;
    for (const auto& p : s.points)
        y = std::min(y, p.y);
    return y;
}
double maxY(const Shape& s) {
    double y = s.points.front().y;
    for (const auto& p : s.points)
        y = std::max(y, p.y);
    return y;
}
double minX(const Shape& s) {
    double x = s.points.front().x;
    for (const auto& p : s.points)
        x = std::min(x, p.x);
    return x;
}
double maxX(const Shape& s) {
    double x = s.points.front().x;
    for (const auto& p : s.points)
        x = std::max(x, p.x);
    return x;
}

std::vector<const Shape*> shapesWhere(const Drawing& d, const std::function<bool(const Shape&)>& test) {
    std::vector<const Shape*> found;
    for (const Shape& s : d.shapes)
        if (!s.points.empty() && test(s))
            found.push_back(&s);
    return found;
}

// The pile's body: the closed, dotted shape that is not the legend's (which lies under the plot).
std::vector<const Shape*> pileBodies(const Drawing& d, double plotBottom) {
    return shapesWhere(d, [&](const Shape& s) {
        return s.closed && s.fill == FillPattern::Dots && maxY(s) < plotBottom;
    });
}

// The rock head: the open, dashed, level lines above the legend.
std::vector<const Shape*> dashedLevels(const Drawing& d, double plotBottom) {
    return shapesWhere(d, [&](const Shape& s) {
        return !s.closed && s.style == LineStyle::Dash && s.points.size() == 2 && s.points[0].y == s.points[1].y &&
               s.points[0].y < plotBottom;
    });
}

void expectOnPaper(const Drawing& d) {
    for (const Shape& s : d.shapes)
        for (const auto& p : s.points) {
            EXPECT_GE(p.x, 0.0);
            EXPECT_LE(p.x, d.width);
            EXPECT_GE(p.y, 0.0);
            EXPECT_LE(p.y, d.height);
        }
    for (const Label& l : d.labels) {
        EXPECT_GE(l.at.x, 0.0) << l.text;
        EXPECT_LE(l.at.x, d.width) << l.text;
        EXPECT_GE(l.at.y, 0.0) << l.text;
        EXPECT_LE(l.at.y, d.height) << l.text;
        EXPECT_GE(l.size, 2.0) << l.text;
        EXPECT_LE(l.size, 3.0) << l.text;
    }
}

bool red(handin::Colour c) { return c.r > 150 && c.g < 60 && c.b < 60; }

} // namespace

// A pile that passes the cave and the seam: every elevation where one scale puts it, the hatched
// cave and the cross-hatched seam across the hole, the socket's pieces each with its length (the
// cave's and the seam's not counted), the zone under the toe as a bracket with its length.
TEST(PileProfile, DrawsTheHoleThePileAndTheirElevations) {
    const Borehole hole = caveHole();
    const Pile pile = roundPile(25000);
    const site::Settings settings;
    const Design design = site::designPile(hole, pile, settings);
    ASSERT_TRUE(design.ok);
    ASSERT_GT(kCollar - design.toe, 6400) << "the fixture's toe should lie below the seam";
    const Drawing d = site::pileProfile(hole, pile, design, settings);
    EXPECT_EQ(d.caption, "ZH1 桩身与钻孔剖面");
    expectOnPaper(d);

    // One scale from the pile's top and toe, checked on the rock head's line.
    const std::vector<const Shape*> bodies = pileBodies(d, 175.0);
    ASSERT_EQ(bodies.size(), 1u);
    const Shape& body = *bodies.front();
    EXPECT_EQ(body.style, LineStyle::Solid);
    const double yTop = minY(body), yToe = maxY(body);
    const double k = (yToe - yTop) / static_cast<double>(pile.top - design.toe);
    ASSERT_GT(k, 0.0);
    auto y = [&](long long elevation) { return yTop + static_cast<double>(pile.top - elevation) * k; };
    const std::vector<const Shape*> heads = dashedLevels(d, 175.0);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_NEAR(heads.front()->points[0].y, y(997000), 1e-9);
    const double bandLeft = minX(*heads.front()), bandRight = maxX(*heads.front());
    EXPECT_LT(bandLeft, minX(body));
    EXPECT_GT(bandRight, maxX(body));

    // The elevations' labels, each beside its level (spread apart by at most a line).
    for (const auto& [text, elevation] : std::vector<std::pair<std::string, long long>>{
             {"岩面 997.00", 997000}, {"桩底 " + site::metresText(design.toe), design.toe}, {"桩顶 998.00", 998000}}) {
        const Label* l = labelNamed(d, text);
        ASSERT_NE(l, nullptr) << text;
        EXPECT_NEAR(l->at.y, y(elevation), 3.5) << text;
        EXPECT_LT(l->at.x, minX(body)) << text;
    }
    // Every stratum named, every bottom's elevation given.
    for (const Stratum& s : hole.strata) {
        EXPECT_NE(labelNamed(d, s.name), nullptr) << s.name;
        EXPECT_NE(labelNamed(d, site::metresText(kCollar - s.bottom)), nullptr) << s.bottom;
    }

    // The cave hatched, the seam cross-hatched, each across the hole at its own depths.
    auto patterned = [&](FillPattern fill, long long top, long long bottom) {
        return shapesWhere(d, [&](const Shape& s) {
            return s.closed && s.fill == fill && std::abs(minY(s) - y(kCollar - top)) < 1e-9 &&
                   std::abs(maxY(s) - y(kCollar - bottom)) < 1e-9 && std::abs(minX(s) - bandLeft) < 1e-9 &&
                   std::abs(maxX(s) - bandRight) < 1e-9;
        }).size();
    };
    EXPECT_EQ(patterned(FillPattern::Hatch, 5000, 6000), 1u);
    EXPECT_EQ(patterned(FillPattern::CrossHatch, 6000, 6400), 1u);
    EXPECT_EQ(patterned(FillPattern::Hatch, 6000, 6400) + patterned(FillPattern::CrossHatch, 5000, 6000), 0u);
    EXPECT_EQ(patterned(FillPattern::Hatch, 3000, 5000) + patterned(FillPattern::CrossHatch, 3000, 5000), 0u);

    // The socket's pieces: 2.00 m of rock, the cave and the seam not counted, the rest to the toe.
    const std::string last = site::metresText(kCollar - 6400 - design.toe) + " m";
    for (const std::string& text : {std::string("2.00 m"), std::string("1.00 m 不计"), std::string("0.40 m 不计"), last})
        EXPECT_NE(labelNamed(d, text), nullptr) << text;
    EXPECT_EQ(design.soundLength, 2000 + (kCollar - 6400 - design.toe));

    // The zone under the toe: max(3 × 1.0 m, 5 m) = 5 m, a bracket from the toe down, labelled.
    const std::vector<const Shape*> brackets = shapesWhere(d, [&](const Shape& s) {
        return !s.closed && std::abs(minY(s) - yToe) < 1e-9 && std::abs(maxY(s) - y(design.toe - 5000)) < 1e-9;
    });
    ASSERT_EQ(brackets.size(), 1u);
    EXPECT_GT(minX(*brackets.front()), maxX(body));
    const Label* zone = labelNamed(d, "桩端以下 5.00 m");
    ASSERT_NE(zone, nullptr);
    EXPECT_GT(zone->at.y, yToe);
    EXPECT_LT(zone->at.y, y(design.toe - 5000));

    // The title: what the pile carries against what it must, and its length.
    EXPECT_NE(labelWith(d, "R_{a} = " + core::fixedText(design.ra, 15, 0) + " kN ≥ R_{a,req} = 25000 kN"), nullptr);
    EXPECT_NE(labelWith(d, "L = " + site::metresText(design.length) + " m"), nullptr);
    for (const Label& l : d.labels)
        EXPECT_FALSE(red(l.colour)) << l.text;
}

// A pile without an answer: drawn as far as the rules got (to its least or its strongest toe,
// dashed; else only its top), its reason's message in red, no toe claimed.
TEST(PileProfile, APileWithoutAnAnswerShowsWhyInRed) {
    struct Case {
        const char* name;
        Borehole hole;
        Pile pile;
        Reason reason;
        bool body;     // a dashed body down to the toe the rules found
        bool rockHead; // the rock head drawn
        std::string toeLabel;
    };
    Borehole soilOnly;
    soilOnly.name = "ZK9";
    soilOnly.collar = kCollar;
    soilOnly.strata = {stratum(3000, "粉质黏土", site::Kind::Soil), stratum(12000, "红黏土", site::Kind::Soil)};
    const std::vector<Case> cases = {
        {"hole too shallow", caveHole(9000), roundPile(2000), Reason::Hole, true, true, "可承载桩底 "},
        {"unreachable", caveHole(), roundPile(1e7), Reason::Unreachable, true, true, "R_{a}最大桩底 "},
        {"no rock", soilOnly, roundPile(2000), Reason::NoRock, false, false, ""},
        {"a hole without strata", Borehole{"ZK0", kCollar, std::nullopt, std::nullopt, {}}, roundPile(2000),
         Reason::NoRock, false, false, ""},
        {"body too weak", caveHole(), roundPile(2000, 1e6), Reason::Rc, false, true, ""},
    };
    const site::Settings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Design design = site::designPile(c.hole, c.pile, settings);
        ASSERT_EQ(design.reason, c.reason);
        const Drawing d = site::pileProfile(c.hole, c.pile, design, settings);
        expectOnPaper(d);

        const Label* message = labelWith(d, site::reasonMessage(c.reason));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(red(message->colour));
        EXPECT_FALSE(std::any_of(d.labels.begin(), d.labels.end(),
                                 [](const Label& l) { return l.text.rfind("桩底 ", 0) == 0; }));
        EXPECT_EQ(labelWith(d, "≥"), nullptr);
        EXPECT_NE(labelNamed(d, "桩顶 998.00"), nullptr);
        EXPECT_EQ(dashedLevels(d, 175.0).size(), c.rockHead ? 1u : 0u);

        const std::vector<const Shape*> bodies = pileBodies(d, 175.0);
        ASSERT_EQ(bodies.size(), c.body ? 1u : 0u);
        if (c.body) {
            EXPECT_EQ(bodies.front()->style, LineStyle::Dash);
            const long long toe = c.reason == Reason::Hole ? *design.leastToe : *design.maxToe;
            const Label* toeLabel = labelNamed(d, c.toeLabel + site::metresText(toe));
            ASSERT_NE(toeLabel, nullptr);
            EXPECT_TRUE(red(toeLabel->colour));
            EXPECT_NEAR(toeLabel->at.y, maxY(*bodies.front()), 3.5);
        } else {
            // Only a line where its top is.
            const Label* top = labelNamed(d, "桩顶 998.00");
            EXPECT_EQ(shapesWhere(d, [&](const Shape& s) {
                          return !s.closed && s.points.size() == 2 && s.points[0].y == s.points[1].y &&
                                 std::abs(s.points[0].y - top->at.y) < 3.5 && red(s.colour);
                      }).size(),
                      1u);
        }
        if (c.reason == Reason::Hole) {
            // The depth the hole must reach, at the zone's end below the hole's bottom.
            EXPECT_NE(labelNamed(d, "须钻至 " + site::metresText(*design.holeMustReach)), nullptr);
            EXPECT_NE(labelNamed(d, "桩端以下 5.00 m"), nullptr);
        }
        if (c.reason == Reason::Unreachable) {
            EXPECT_NE(labelWith(d, "孔内最大Ra " + core::fixedText(*design.maxRa, 15, 0) + " kN"), nullptr);
        }
    }
}

// A hole of many thin strata: the names and the elevations are spread so that none covers another
// (by the widths the drawing reckons with), those moved off their stratum reached by a leader, the
// thinnest left unnamed only when the column is full.
TEST(PileProfile, ThinStrataAreNamedApartOrLeftOut) {
    Borehole hole;
    hole.name = "ZK5";
    hole.collar = kCollar;
    hole.strata.push_back(stratum(2000, "粉质黏土", site::Kind::Soil));
    long long z = 2000;
    for (int k = 0; k < 12; ++k) {
        z += 150;
        hole.strata.push_back(stratum(z, k % 2 ? "溶洞" : "中风化灰岩", k % 2 ? site::Kind::Cave : site::Kind::Rock));
    }
    hole.strata.push_back(stratum(40000, "微风化白云岩", site::Kind::Rock));
    const Pile pile = roundPile(3000);
    const site::Settings settings;
    const Design design = site::designPile(hole, pile, settings);
    const Drawing d = site::pileProfile(hole, pile, design, settings);
    expectOnPaper(d);

    // Labels in one column (the same x and anchor) keep at least their height apart.
    for (std::size_t a = 0; a < d.labels.size(); ++a)
        for (std::size_t b = a + 1; b < d.labels.size(); ++b) {
            const Label& p = d.labels[a];
            const Label& q = d.labels[b];
            if (p.at.x == q.at.x && p.anchor == q.anchor) {
                EXPECT_GE(std::abs(p.at.y - q.at.y), std::min(p.size, q.size) * 1.2)
                    << p.text << " / " << q.text;
            }
        }
    // The bottom of the hole is always told; the 13 thin boundaries crowd the column.
    EXPECT_NE(labelNamed(d, "960.00"), nullptr);
    EXPECT_NE(labelNamed(d, "微风化白云岩"), nullptr);
    // A leader for each label moved off its stratum: thin lines from the band's edge.
    EXPECT_GE(shapesWhere(d, [](const Shape& s) { return !s.closed && s.width < 0.2; }).size(), 5u);
}

// The example site's first row (ZH1–ZH10 on ZK1–ZK4, 10 m apart along Y = 200): the holes at
// equal spacing left to right, each pile beside its hole with its name over it, every pile's top
// and toe and every hole's rock head on one vertical scale, the rock heads joined.
TEST(SiteSection, TheExampleSitesFirstRow) {
    const site::Settings settings;
    site::Site s = site::readSite(std::string(SOCKETPILE_EXAMPLES) + "/site/boreholes.csv",
                                  std::string(SOCKETPILE_EXAMPLES) + "/site/piles.csv", settings);
    const std::vector<Design> designs = site::designSite(s, settings);
    const std::vector<std::size_t> line = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Drawing d = site::siteSection(s, designs, line, settings);
    EXPECT_EQ(d.width, 250.0);
    EXPECT_EQ(d.height, 150.0);
    expectOnPaper(d);

    std::vector<double> holeX;
    for (const char* name : {"ZK1", "ZK2", "ZK3", "ZK4"}) {
        const Label* l = labelNamed(d, name);
        ASSERT_NE(l, nullptr) << name;
        holeX.push_back(l->at.x);
    }
    for (std::size_t k = 1; k < holeX.size(); ++k)
        EXPECT_GT(holeX[k], holeX[k - 1]);
    EXPECT_NEAR(holeX[2] - holeX[1], holeX[1] - holeX[0], 1e-6);
    EXPECT_NEAR(holeX[3] - holeX[2], holeX[1] - holeX[0], 1e-6);
    EXPECT_EQ(std::count_if(d.labels.begin(), d.labels.end(), [](const Label& l) { return l.text == "10.00 m"; }), 3);

    // Each pile's body under its name, in the order of the line, beside its own hole.
    const std::vector<const Shape*> bodies = pileBodies(d, 118.0);
    ASSERT_EQ(bodies.size(), line.size());
    double previous = 0.0;
    std::optional<double> k;
    double yRef = 0.0;
    long long eRef = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Pile& pile = s.piles[line[i]];
        const Design& design = designs[line[i]];
        ASSERT_TRUE(design.ok) << pile.name;
        const Label* name = labelNamed(d, pile.name);
        ASSERT_NE(name, nullptr) << pile.name;
        const Shape* body = nullptr;
        for (const Shape* b : bodies)
            if (minX(*b) < name->at.x && name->at.x < maxX(*b))
                body = b;
        ASSERT_NE(body, nullptr) << pile.name;
        EXPECT_LT(name->at.y, minY(*body));
        EXPECT_GT(minX(*body), previous) << pile.name;
        previous = maxX(*body);
        const double hx = holeX[pile.hole];
        EXPECT_GT(minX(*body), hx) << pile.name;
        EXPECT_LT(minX(*body) - hx, 25.0) << pile.name;
        // One vertical scale for all: mm of paper per mm of ground.
        const double scale = (maxY(*body) - minY(*body)) / static_cast<double>(pile.top - design.toe);
        if (!k) {
            k = scale;
            yRef = minY(*body);
            eRef = pile.top;
        }
        EXPECT_NEAR(scale, *k, 1e-9) << pile.name;
        EXPECT_NEAR(minY(*body), yRef + static_cast<double>(eRef - pile.top) * *k, 1e-9);
    }
    auto y = [&](long long elevation) { return yRef + static_cast<double>(eRef - elevation) * *k; };

    // The rock heads joined: one dashed line through each hole's rock head, left to right.
    const std::vector<const Shape*> heads =
        shapesWhere(d, [](const Shape& sh) { return !sh.closed && sh.style == LineStyle::Dash && maxY(sh) < 118.0; });
    ASSERT_EQ(heads.size(), 1u);
    const Shape& head = *heads.front();
    for (std::size_t i : {0, 3, 5, 8}) {
        const double hx = holeX[s.piles[i].hole];
        bool found = false;
        for (std::size_t p = 0; p + 1 < head.points.size(); ++p)
            if (head.points[p].x <= hx && hx <= head.points[p + 1].x) {
                found = true;
                EXPECT_NEAR(head.points[p].y, y(*designs[i].rockHead), 1e-9) << s.piles[i].name;
            }
        EXPECT_TRUE(found) << s.piles[i].name;
    }
}

// Holes at uneven distances along the line are spaced in proportion; without X and Y, evenly.
TEST(SiteSection, SpacedByTheHolesDistancesElseEvenly) {
    const site::Settings settings;
    site::Site s = site::readSite(std::string(SOCKETPILE_EXAMPLES) + "/site/boreholes.csv",
                                  std::string(SOCKETPILE_EXAMPLES) + "/site/piles.csv", settings);
    const std::vector<Design> designs = site::designSite(s, settings);
    const std::vector<std::size_t> line = {0, 3, 5, 8}; // one pile on each of ZK1–ZK4
    auto gaps = [&] {
        const Drawing d = site::siteSection(s, designs, line, settings);
        std::vector<double> x;
        for (const char* name : {"ZK1", "ZK2", "ZK3", "ZK4"})
            x.push_back(labelNamed(d, name)->at.x);
        return std::vector<double>{x[1] - x[0], x[2] - x[1], x[3] - x[2]};
    };
    s.holes[1].x = 106.0; // 6 m, 14 m, 10 m
    std::vector<double> g = gaps();
    EXPECT_NEAR(g[1] / g[0], 14.0 / 6.0, 1e-6);
    EXPECT_NEAR(g[2] / g[0], 10.0 / 6.0, 1e-6);
    s.holes[2].x.reset();
    g = gaps();
    EXPECT_NEAR(g[0], g[1], 1e-6);
    EXPECT_NEAR(g[1], g[2], 1e-6);
}

// A line with no pile of the site (none given, or only indices past its end) is an empty section:
// its paper, its axis, no pile and no hole.
TEST(SiteSection, ALineWithoutPiles) {
    const site::Settings settings;
    site::Site s;
    s.holes = {caveHole()};
    s.piles = {roundPile(25000)};
    const std::vector<Design> designs = site::designSite(s, settings);
    for (const std::vector<std::size_t>& line : {std::vector<std::size_t>{}, std::vector<std::size_t>{1, 7}}) {
        const Drawing d = site::siteSection(s, designs, line, settings);
        EXPECT_EQ(d.width, 250.0);
        EXPECT_EQ(d.height, 150.0);
        expectOnPaper(d);
        EXPECT_TRUE(pileBodies(d, 118.0).empty());
        EXPECT_EQ(labelNamed(d, "ZK1"), nullptr);
        EXPECT_EQ(labelNamed(d, "ZH1"), nullptr);
    }
}
