/*
 * A fixed site built in code, with two boreholes, seven piles and one ready-made design per pile,
 * so that tables and printed lines can be checked without running a design. Elevations are whole
 * numbers on the same scale as the design's lengths. For example, pile ZH1's design has top
 * 1050005 − toe 1038105 = length 11900, and rock head 1043455 − toe 1038105 = socket 5350. The
 * designs are not computed from the holes. They are set by hand so that each outcome appears once.
 */
#pragma once
// A small designed site built in code, for the table and the command line's lines: two holes and
// a pile for each way a design ends — two with an answer (one passing a cave, one oblong and
// placed by X, Y) and one for each reason a pile has none.

#include "engine/site/site.h"

#include <vector>

namespace sp::test {

// The site, its settings and one design per pile. designs[k] belongs to site.piles[k], so the two
// vectors must keep the same order and length.
struct DesignedSite {
    site::Site site;
    site::Settings settings;
    std::vector<site::Design> designs;
};

inline DesignedSite designedSite() {
    using namespace sp::site;
    DesignedSite d;
    // ZK1 is the only hole given a plan position (x, y); ZK2 keeps its defaults.
    Borehole zk1;
    zk1.name = "ZK1";
    zk1.collar = 1052345;
    zk1.x = 100.0;
    zk1.y = 200.0;
    Borehole zk2;
    zk2.name = "ZK2";
    zk2.collar = 1049800;
    d.site.holes = {zk1, zk2};

    // Builds one pile. `hole` is an index into d.site.holes, so it must stay below its size (two
    // here). `n` is left empty when the pile has no axial load to check against Rc.
    const auto pile = [](const char* name, std::size_t hole, core::SectionType section, double dd, double c,
                         long long top, double ra, std::optional<double> n) {
        Pile p;
        p.name = name;
        p.hole = hole;
        p.section = section;
        p.d = dd;
        p.c = c;
        p.top = top;
        p.raRequired = ra;
        p.n = n;
        return p;
    };
    // ZH1, ZH3, ZH4 and ZH6 stand in ZK1; ZH2, ZH5 and ZH7 stand in ZK2. Their order fixes which
    // design each pile receives.
    d.site.piles = {
        pile("ZH1", 0, core::SectionType::Round, 1200, 0, 1050005, 8500, 9800.5),
        pile("ZH2", 1, core::SectionType::Oblong, 1000, 500, 1048000, 6000, std::nullopt),
        pile("ZH3", 0, core::SectionType::Round, 800, 0, 1050000, 5000, std::nullopt),
        pile("ZH4", 0, core::SectionType::Round, 800, 0, 1050000, 5000, 20000),
        pile("ZH5", 1, core::SectionType::Rectangular, 1500, 1000, 1048000, 7000, std::nullopt),
        pile("ZH6", 0, core::SectionType::Round, 1000, 0, 1050000, 30000, std::nullopt),
        pile("ZH7", 1, core::SectionType::Round, 1000, 0, 1048000, 6000.4, std::nullopt),
    };

    // ZH1's answer: ra 8612.3456789 is at least its required 8500, and rc 10234.987654 is above
    // its N of 9800.5. sound 3150 falls short of the 5350 socket by the length of the passed
    // strata.
    Design ok;
    ok.ok = true;
    ok.rockHead = 1043455;
    ok.toe = 1038105;
    ok.socket = 5350;
    ok.soundLength = 3150;
    ok.length = 11900;
    ok.ra = 8612.3456789;
    ok.rc = 10234.987654;
    ok.toeStratum = "中风化灰岩";
    ok.passes = {"溶洞", "破碎灰岩"};

    // ZH2's answer: length 3006 is its top 1048000 less toe 1044994.
    Design oblong;
    oblong.ok = true;
    oblong.rockHead = 1045600;
    oblong.toe = 1044994;
    oblong.socket = 4606;
    oblong.soundLength = 4606;
    oblong.length = 3006;
    oblong.ra = 6000.5;
    oblong.rc = 8000.25;
    oblong.toeStratum = "微风化白云岩";

    Design noRock;
    noRock.reason = Reason::NoRock;
    noRock.message = "桩顶以下没有完整基岩";

    // ZH4 is refused on Rc: its N of 20000 exceeds rc 6738.654.
    Design rc;
    rc.reason = Reason::Rc;
    rc.message = "桩身强度Rc小于N";
    rc.rc = 6738.654;

    Design layers;
    layers.reason = Reason::Layers;
    layers.message = "嵌岩段超过9层";
    layers.rockHead = 1046000;
    layers.rc = 11000.0;

    // ZH6 asks for 30000 but the best toe found carries only maxRa 6543.21, reached at maxToe.
    Design unreachable;
    unreachable.reason = Reason::Unreachable;
    unreachable.message = "孔内任何桩底的承载力都不足";
    unreachable.rockHead = 1045600;
    unreachable.rc = 15000.0;
    unreachable.maxRa = 6543.21;
    unreachable.maxToe = 1030125;

    // ZH7 carries at leastToe, but the hole would have to reach holeMustReach to show sound ground
    // beneath that toe.
    Design hole;
    hole.reason = Reason::Hole;
    hole.message = "钻孔深度不足";
    hole.rockHead = 1043455;
    hole.rc = 9000.0;
    hole.leastToe = 1040005;
    hole.holeMustReach = 1034995;

    // Same order as d.site.piles, ZH1 to ZH7.
    d.designs = {ok, oblong, noRock, rc, layers, unreachable, hole};
    return d;
}

} // namespace sp::test
