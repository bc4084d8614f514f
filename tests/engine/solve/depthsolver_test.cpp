// The solver against the calculation itself: for a table of piles every step of the socket depth
// is calculated in turn, and for targets taken from those very figures (the largest Ra exactly,
// the Ra of one depth and the next number above it, fractions of the largest) and least sockets
// on and off the grid the solver has to name the depth the scan names, with the scan's Ra to the
// last bit.

#include "engine/solve/depthsolver.h"

#include "engine/module2/rocklayergrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace sp;
using namespace sp::solve;
using sp::core::SectionType;

namespace {

// What a calculation of every step says for one target.
struct Expected {
    // Failed by default, so an Expected that neither loop in expect fills could not match a
    // solver's Found or Unreachable.
    SolveKind kind = SolveKind::Failed;
    long long depthMm = 0;
    double ra = 0.0;
};

// The Ra of every step 1 … count (nullopt where the calculation stops).
struct Scan {
    long long step = 50;
    // Entry k − 1 holds the Ra at depth k·step.
    std::vector<std::optional<double>> ra; // [k - 1]
    // The Rc of the last calculation that came out ok. The solver's rc is compared with this one
    // value for every target.
    std::optional<double> rc;

    // The first depth from `minDepth` on that reaches the target, or the least one with the
    // largest Ra from there on.
    Expected expect(double target, long long minDepth = 0) const {
        // from is the first index whose depth (from + 1)·step is at or past minDepth. With step 50
        // and minDepth 1234, indices 0…23 give depths up to 1200, so from = 24, which is depth
        // 1250, the next multiple of the step.
        std::size_t from = 0;
        while (from < ra.size() && static_cast<long long>(from + 1) * step < minDepth)
            ++from;
        // Scanning upwards gives the shallowest depth from the least socket on whose Ra meets the
        // target.
        for (std::size_t k = from; k < ra.size(); ++k)
            if (ra[k] && *ra[k] >= target)
                return {SolveKind::Found, static_cast<long long>(k + 1) * step, *ra[k]};
        // Ra starts at −1 so that any ok calculation replaces it. If none from `from` on is ok,
        // the result is depth 0 with Ra −1.
        Expected most{SolveKind::Unreachable, 0, -1.0};
        // Strict > keeps the shallowest of equal largest values, which is where a flat run of Ra
        // past the ζ table begins.
        for (std::size_t k = from; k < ra.size(); ++k)
            if (ra[k] && *ra[k] > most.ra)
                most = {SolveKind::Unreachable, static_cast<long long>(k + 1) * step, *ra[k]};
        return most;
    }
    // No Ra reaches an infinite target, so expect falls through to the largest Ra from depth 0 on.
    double largest() const { return expect(std::numeric_limits<double>::infinity()).ra; }

    // Targets where a search goes wrong first: the largest Ra exactly and just above it, the Ra of
    // steps across the scan exactly and the next number above each, and fractions of the largest.
    std::vector<double> targets() const {
        std::vector<double> out;
        const double top = largest();
        out.push_back(top);
        // The smallest double above the largest Ra, which no depth reaches, so the expectation
        // turns Unreachable.
        out.push_back(std::nextafter(top, std::numeric_limits<double>::infinity()));
        for (double f : {0.2, 0.5, 0.8, 0.95, 0.999})
            out.push_back(f * top);
        // The stride is ra.size()/7 but at least 1, so about seven or eight steps spread across
        // the scan are sampled. Steps whose calculation failed are skipped.
        for (std::size_t k = 0; k < ra.size(); k += std::max<std::size_t>(1, ra.size() / 7)) {
            if (!ra[k])
                continue;
            out.push_back(*ra[k]);
            out.push_back(std::nextafter(*ra[k], std::numeric_limits<double>::infinity()));
        }
        return out;
    }
};

// Builds one-layer inputs with the socket "1.0d". process and grade are 1 unless given.
module1::Inputs pile(SectionType section, const char* d, const char* c, const char* frk,
                     const char* integrity, int process = 1, int grade = 1) {
    module1::Inputs in;
    in.section = section;
    in.d = d;
    in.c = c;
    in.frk = frk;
    in.integrity = integrity;
    in.process = process;
    in.grade = grade;
    // calculateAt and the solver replace hr. The least-diameter tests set their own.
    in.hr = "1.0d";
    return in;
}

// Copies the inputs with hr as whole millimetres, e.g. 1250 becomes "1250", the same form the
// solver's depthText is compared against.
module1::Outcome calculateAt(const module1::Inputs& in, long long mm) {
    module1::Inputs at = in;
    at.hr = std::to_string(mm);
    return module1::calculate(at);
}
// This overload keeps module 3 inputs, with their method, on module3::calculate when the templates
// below call calculateAt.
module1::Outcome calculateAt(const module3::Inputs& in, long long mm) {
    module3::Inputs at = in;
    at.hr = std::to_string(mm);
    return module3::calculate(at);
}

// Every step up to well past the end of the ζ table: 7·(d + c) and 1 m more covers 6·deq of every
// section and method, and beyond 6·deq Ra stays as it is.
template <class In> Scan scanOneLayer(const In& in, long long step) {
    Scan scan;
    scan.step = step;
    // For a round pile c is "0", so size is just d.
    const double size = std::stod(in.d) + std::stod(in.c);
    // For d 1000, c 0 and step 50: (7000 + 1000)/50 = 160, plus 1 gives 161 steps, depths 50…8050
    // mm. The truncating cast and the +1 make the last step reach at least 7·size + 1 m.
    const long long count = static_cast<long long>((7.0 * size + 1000.0) / static_cast<double>(step)) + 1;
    for (long long k = 1; k <= count; ++k) {
        const module1::Outcome o = calculateAt(in, k * step);
        // A depth whose calculation fails is left empty and can never be the expected answer.
        scan.ra.push_back(o.ok() ? std::optional<double>(o.values.ra) : std::nullopt);
        if (o.ok())
            scan.rc = o.values.rc;
    }
    return scan;
}

// No least socket, the usual half metre, one off the grid of most steps, and one past the end of
// the ζ table of the smaller sections (the scan reaches 7·(d + c) + 1 m).
template <class In> std::vector<long long> leastSockets(const In& in) {
    const double size = std::stod(in.d) + std::stod(in.c);
    // For d 1000 and c 500 the last entry is 6.5·1500 = 9750 mm. The scan goes up to 7·1500 + 1000
    // = 11500 mm, so the expectation there still has steps to look at.
    return {0, kDefaultMinDepth, 1234, static_cast<long long>(6.5 * size)};
}

// For every least socket and every target, the solver's kind, depth, text, Ra and Rc are compared
// with the scan. Ra is compared with EXPECT_EQ, so the solver has to return the calculation's own
// double and not one it worked out itself.
template <class In> void expectAsTheScan(const In& in, long long step, const std::string& name) {
    const Scan scan = scanOneLayer(in, step);
    // Targets are fractions of the largest Ra, so a scan in which nothing passes would test
    // nothing.
    ASSERT_TRUE(scan.largest() > 0.0) << name << ": some depth has to pass";
    for (const long long minDepth : leastSockets(in)) {
        for (const double target : scan.targets()) {
            const Expected e = scan.expect(target, minDepth);
            // The third member of Target is the least socket. The step is passed so that odd steps
            // such as 37 and 1 are searched on their own grid.
            const DepthSolution s = solveDepth(in, Target{target, std::nullopt, minDepth}, step);
            const std::string at =
                name + ", Ra,req " + std::to_string(target) + ", least socket " + std::to_string(minDepth);
            ASSERT_EQ(s.kind, e.kind) << at << ": " << s.message;
            EXPECT_EQ(s.depthMm, e.depthMm) << at;
            EXPECT_GE(s.depthMm, minDepth) << at;
            // One-layer answers are written as whole millimetres, the same text calculateAt types.
            EXPECT_EQ(s.depthText, std::to_string(e.depthMm)) << at;
            EXPECT_EQ(s.ra, e.ra) << at;
            EXPECT_EQ(s.rc, scan.rc) << at;
        }
    }
}

} // namespace

// The cases span soft, transition and hard rock, the broken-rock rules, Kv interpolation, and
// oblong and rectangular sections. The 1 mm step on d 1200 alone makes 7·1200 + 1000 + 1 = 9401
// calculations.
TEST(SolveDepth, OneLayerPilesAnswerAsACalculationOfEveryStep) {
    using S = SectionType;
    const struct {
        const char* name;
        module1::Inputs in;
        long long step;
    } cases[] = {
        {"soft intact", pile(S::Round, "1000", "0", "10", "完整"), 50},
        {"soft fairly intact, dry process", pile(S::Round, "1200", "0", "12", "较完整", 0), 50},
        {"transition, the window's default pile", pile(S::Round, "1000", "0", "25", "较完整"), 50},
        {"transition, odd step", pile(S::Round, "1100", "0", "22.5", "完整"), 37},
        {"hard intact", pile(S::Round, "1500", "0", "40", "完整"), 50},
        {"hard fairly intact, C40 grouted", pile(S::Round, "1000", "0", "80", "较完整", 2, 3), 100},
        {"soft broken, the 1 m rule decides", pile(S::Round, "800", "0", "10", "较破碎"), 50},
        {"transition broken, the 1·d rule decides", pile(S::Round, "1500", "0", "20", "较破碎"), 50},
        {"hard broken, step of 1 mm", pile(S::Round, "1200", "0", "45", "较破碎"), 1},
        {"interpolated by Kv 0.45", pile(S::Round, "1000", "0", "10", "0.45"), 50},
        {"interpolated by Kv 0.35, transition", pile(S::Round, "1300", "0", "28", "0.35"), 50},
        {"Kv 0.65, hard", pile(S::Round, "1000", "0", "35", "0.65"), 50},
        {"Kv 0.80, underwater C60", pile(S::Round, "1000", "0", "18", "0.80", 3, 7), 50},
        {"oblong broken: hr/d, then the magenta hint", pile(S::Oblong, "1000", "500", "20", "较破碎"), 50},
        {"rectangle broken: the magenta hint below 1·deq",
         pile(S::Rectangular, "2000", "1000", "35", "较破碎"), 50},
        {"rectangle given short side first", pile(S::Rectangular, "800", "1200", "50", "完整"), 50},
        {"square, soft", pile(S::Rectangular, "1000", "1000", "8", "较完整"), 50},
    };
    for (const auto& c : cases)
        expectAsTheScan(c.in, c.step, c.name);
}

// The same comparison for module 3, whose chosen method sets deq and so where Ra grows. For a
// round pile the method must make no difference.
TEST(SolveDepth, Module3MethodsAnswerAsACalculationOfEveryStep) {
    using S = SectionType;
    using M = module3::DeqMethod;
    const struct {
        const char* name;
        module1::Inputs in;
        M method;
    } cases[] = {
        {"oblong broken, largest gyration", pile(S::Oblong, "1000", "500", "20", "较破碎"), M::GyrationMax},
        {"rectangle broken, short side", pile(S::Rectangular, "2000", "1000", "35", "较破碎"), M::ShortSide},
        {"rectangle, envelope of the smallest", pile(S::Rectangular, "1600", "900", "12", "完整"),
         M::EnvelopeMin},
        {"oblong, perimeter", pile(S::Oblong, "1200", "400", "70", "0.5"), M::PerimeterEqual},
        {"round: the method does not count", pile(S::Round, "1000", "0", "25", "较完整"), M::GyrationMin},
    };
    for (const auto& c : cases) {
        module3::Inputs in;
        // Only the module 1 part of the module 3 inputs is assigned, and then the method is set on
        // top.
        static_cast<module1::Inputs&>(in) = c.in;
        in.method = c.method;
        expectAsTheScan(in, 50, c.name);
    }
}

TEST(SolveDepth, TheLargestRaIsWhereTheTableEndsAndTheMessageSaysSo) {
    // Hard rock reads ζ to hr/deq = 4: 1.04 × 40 MPa × π/4 m² / 2 = 16336.28 kN from 4000 mm on.
    const module1::Inputs in = pile(SectionType::Round, "1000", "0", "40", "完整");
    const DepthSolution s = solveDepth(in, Target{17000.0, std::nullopt});
    ASSERT_EQ(s.kind, SolveKind::Unreachable);
    // 4000 mm is the shallowest depth with the largest Ra, and that is the depth Unreachable
    // reports.
    EXPECT_EQ(s.depthText, "4000");
    EXPECT_NEAR(s.ra, 16336.28, 0.005);
    // The message gives the largest Ra in whole kN, so 16336.28 becomes 16336. The next assertion
    // shows that 16336 itself is reachable.
    EXPECT_EQ(s.message, "无解：该截面最大可达 Ra = 16336 kN（hr = 4000 mm），请加大桩径");
    // A step that misses 4000 reaches the largest Ra at the next multiple past it.
    EXPECT_EQ(solveDepth(in, Target{17000.0, std::nullopt}, 300).depthText, "4200");
    // The figure in the message is one the pile reaches.
    EXPECT_EQ(solveDepth(in, Target{16336.0, std::nullopt}).kind, SolveKind::Found);
}

// Rc does not depend on the socket, so it is tested before the depth search. Found is returned
// when N equals Rc exactly, RcShort when N is one double above it, and RcShort even when Ra could
// never be reached.
TEST(SolveDepth, RcThatNoDepthChangesDecidesBeforeTheDepth) {
    const module1::Inputs in = pile(SectionType::Round, "1000", "0", "25", "较完整"); // Rc 6738.72 kN
    const double rc = module1::calculate(in).values.rc;

    const DepthSolution enough = solveDepth(in, Target{9000.0, rc});
    ASSERT_EQ(enough.kind, SolveKind::Found) << enough.message;
    EXPECT_EQ(enough.depthText, solveDepth(in, Target{9000.0, std::nullopt}).depthText);
    EXPECT_EQ(enough.rc, rc);

    // nextafter gives the smallest double above Rc, so Rc ≥ N fails by the least possible amount.
    const DepthSolution shortOfN = solveDepth(in, Target{9000.0, std::nextafter(rc, 1e9)});
    EXPECT_EQ(shortOfN.kind, SolveKind::RcShort);
    const DepthSolution s = solveDepth(in, Target{1000.0, 7000.0});
    ASSERT_EQ(s.kind, SolveKind::RcShort);
    EXPECT_EQ(s.rc, rc);
    // Rc 6738.72 kN: the message names the 6739 the Rc box shows.
    EXPECT_EQ(
        s.message,
        "无解：该截面 Rc = 6739 kN，达不到 N = 7000 kN（Rc 与嵌岩深度无关），请加大截面或提高混凝土强度等级");
    // Rc falls short even where Ra could never be reached: the section has to grow either way.
    EXPECT_EQ(solveDepth(in, Target{1e9, 7000.0}).kind, SolveKind::RcShort);
}

// The figures in the messages follow the same precision setting as forceBoxText. At Tens and
// Hundreds the table expects the figure cut down (6738.72 gives 6730), where Units gives 6739.
TEST(SolveDepth, FiguresInTheMessagesAreThoseTheResultBoxesShow) {
    // Rc 6738.72 kN and, on hard rock past the table, Ra 16336.28 kN, by every precision.
    const struct {
        sp::core::Precision precision;
        const char *rc, *ra;
    } cases[] = {
        {sp::core::Precision::TwoDecimals, "6738.72", "16336.28"},
        {sp::core::Precision::OneDecimal, "6738.7", "16336.3"},
        {sp::core::Precision::Units, "6739", "16336"},
        {sp::core::Precision::Tens, "6730", "16330"},
        {sp::core::Precision::Hundreds, "6700", "16300"},
    };
    for (const auto& c : cases) {
        module1::Inputs in = pile(SectionType::Round, "1000", "0", "25", "较完整");
        in.precision = c.precision;
        const module1::Outcome calculated = module1::calculate(in);
        EXPECT_EQ(module1::forceBoxText(calculated.values.rc, c.precision), c.rc);
        EXPECT_NE(solveDepth(in, Target{1000.0, 7000.0}).message.find(std::string("Rc = ") + c.rc + " kN"),
                  std::string::npos)
            << c.rc;
        // The same pile switched to hard, intact rock cannot reach 17000 kN, so its message names
        // the largest Ra.
        in.frk = "40";
        in.integrity = "完整";
        EXPECT_NE(
            solveDepth(in, Target{17000.0, std::nullopt}).message.find(std::string("Ra = ") + c.ra + " kN"),
            std::string::npos)
            << c.ra;
    }
}

TEST(SolveDepth, OtherInputsThatFailStopWithTheCalculationsOwnMessage) {
    // Each case is the default pile with one change, solved for 5000 kN.
    const auto with = [](auto change) {
        module1::Inputs in = pile(SectionType::Round, "1000", "0", "25", "较完整");
        change(in);
        return solveDepth(in, Target{5000.0, std::nullopt});
    };
    const struct {
        const char* name;
        DepthSolution s;
        sp::core::OutcomeKind failure;
        const char *message, *field;
    } cases[] = {
        {"no diameter", with([](auto& in) { in.d = ""; }), sp::core::OutcomeKind::Check, "桩身直径数据有错",
         "cbe_dd"},
        {"oblong without c", with([](auto& in) {
             in.section = SectionType::Oblong;
             in.c = "0";
         }),
         sp::core::OutcomeKind::Check, "椭圆直段长度数据有错", "cbe_tyzd"},
        {"frk 0", with([](auto& in) { in.frk = "0"; }), sp::core::OutcomeKind::Check,
         "岩石单轴抗压强度值有错", "edt_frk"},
        {"broken rock by Kv", with([](auto& in) { in.integrity = "0.30"; }), sp::core::OutcomeKind::Check,
         "破碎、极破碎岩体不适用嵌岩桩", "cbe_yswzcd"},
        {"Kv above 1", with([](auto& in) { in.integrity = "1.2"; }), sp::core::OutcomeKind::Check,
         "较软岩,岩体完整性指数有错", "cbe_yswzcd"},
        {"integrity unreadable", with([](auto& in) { in.integrity = "abc"; }),
         sp::core::OutcomeKind::Conversion, nullptr, "cbe_yswzcd"},
    };
    for (const auto& c : cases) {
        // A failing calculation stops the solver, which passes on the calculation's outcome kind,
        // message and field name.
        ASSERT_EQ(c.s.kind, SolveKind::Failed) << c.name;
        EXPECT_EQ(c.s.failure, c.failure) << c.name;
        // A Conversion failure is only checked to name the unreadable text "abc".
        if (c.message)
            EXPECT_EQ(c.s.message, c.message) << c.name;
        else
            EXPECT_NE(c.s.message.find("abc"), std::string::npos) << c.name << ": " << c.s.message;
        EXPECT_EQ(c.s.field, c.field) << c.name;
    }
    // The socket depth the inputs hold is replaced, so a bad one does not matter.
    EXPECT_EQ(with([](auto& in) { in.hr = "xd"; }).kind, SolveKind::Found);
    // A negative socket does not matter either, because the solver types its own depth.
    EXPECT_EQ(with([](auto& in) { in.hr = "-500"; }).kind, SolveKind::Found);
}

// A step of 0, a negative step, or one past kLengthLimit throws invalid_argument, and so does a
// least socket below 0 or past the limit. The layered solver refuses the same least sockets even
// for default module 2 inputs.
TEST(SolveDepth, StepsAndLeastSocketsOutsideTheGridAreRefused) {
    const module1::Inputs in = pile(SectionType::Round, "1000", "0", "25", "较完整");
    for (long long step : {0LL, -50LL, kLengthLimit + 1})
        EXPECT_THROW(solveDepth(in, Target{5000.0, std::nullopt}, step), std::invalid_argument) << step;
    const module2::Inputs layer;
    for (long long minDepth : {-1LL, kLengthLimit + 1}) {
        EXPECT_THROW(solveDepth(in, Target{5000.0, std::nullopt, minDepth}), std::invalid_argument)
            << minDepth;
        EXPECT_THROW(solveDepth(layer, Target{5000.0, std::nullopt, minDepth}), std::invalid_argument)
            << minDepth;
    }
}

TEST(SolveDepth, NoSocketShorterThanTheLeastOneIsProposed) {
    // The window's default pile carries 1000 kN with 50 mm of socket; no one builds that.
    const module1::Inputs in = pile(SectionType::Round, "1000", "0", "25", "较完整");
    const struct {
        long long minDepth, step;
        const char* depth;
    } cases[] = {
        {0, 50, "50"}, // none asked for: the first step
        {kDefaultMinDepth, 50, "500"},
        {520, 50, "550"}, // off the grid: the next multiple of the step
        {500, 300, "600"},
        {7000, 50, "7000"},                 // past the end of the table, where Ra no longer grows
        {kLengthLimit, 300'000, "1200000"}, // the first multiple at or past the limit
    };
    // 1000 kN is met at the first allowed step, so each answer is the least socket rounded up to
    // the step: 520 with step 50 gives 550, and 500 with step 300 gives 600.
    for (const auto& c : cases) {
        const DepthSolution s = solveDepth(in, Target{1000.0, std::nullopt, c.minDepth}, c.step);
        ASSERT_EQ(s.kind, SolveKind::Found) << c.minDepth << ": " << s.message;
        EXPECT_EQ(s.depthText, c.depth) << c.minDepth;
    }
    // Without a third member, Target asks for kDefaultMinDepth, which gives 500 here.
    EXPECT_EQ(solveDepth(in, Target{1000.0, std::nullopt}).depthText, "500") << "the least socket by default";

    // Hard rock past the table: the largest Ra is named where the least socket puts it.
    const module1::Inputs hard = pile(SectionType::Round, "1000", "0", "40", "完整");
    // With the least socket at 6000, past the 4000 mm where Ra stops growing, Unreachable reports
    // 6000, the first depth allowed.
    const DepthSolution far = solveDepth(hard, Target{17000.0, std::nullopt, 6000});
    ASSERT_EQ(far.kind, SolveKind::Unreachable);
    EXPECT_EQ(far.depthText, "6000");
    EXPECT_EQ(far.message, "无解：该截面最大可达 Ra = 16336 kN（hr = 6000 mm），请加大桩径");
}

// ---- Module 2 ------------------------------------------------------------------------------------

namespace {

// The texts of one grid row, in the order the cells array below writes them.
struct Layer {
    const char *lr, *weathering, *integrity, *kv, *frk, *c1, *c2, *qpk, *qsrk;
};

// The layer count is set before any cell is written, and rows are numbered from 1. Each case
// leaves the bottom layer's lr empty because the scan and the solver write it.
module2::Inputs layered(SectionType section, const char* d, const char* c, std::vector<Layer> layers) {
    module2::Inputs in;
    in.section = section;
    in.d = d;
    in.c = c;
    in.grid.setLayerCount(static_cast<int>(layers.size()));
    for (std::size_t k = 0; k < layers.size(); ++k) {
        const Layer& l = layers[k];
        const int i = static_cast<int>(k + 1);
        const std::pair<int, const char*> cells[] = {{module2::kColLr, l.lr},
                                                     {module2::kColWeathering, l.weathering},
                                                     {module2::kColIntegrity, l.integrity},
                                                     {module2::kColKv, l.kv},
                                                     {module2::kColFrk, l.frk},
                                                     {module2::kColC1, l.c1},
                                                     {module2::kColC2, l.c2},
                                                     {module2::kColQpk, l.qpk},
                                                     {module2::kColQsrk, l.qsrk}};
        for (const auto& [column, text] : cells)
            in.grid.setCell(i, column, text);
    }
    return in;
}

// The bottom layer's length is written with layerLengthText, the same text the solver types, so
// both calculate the same inputs. Module 2 gives no Rc, so rc stays empty.
Scan scanLayered(const module2::Inputs& in, long long step, long long count) {
    Scan scan;
    scan.step = step;
    module2::Inputs at = in;
    for (long long k = 1; k <= count; ++k) {
        // Rows are numbered from 1, so layerCount() is the bottom row.
        at.grid.setCell(at.grid.layerCount(), module2::kColLr, layerLengthText(k * step));
        const module2::Outcome o = module2::calculate(at);
        scan.ra.push_back(o.ok() ? std::optional<double>(o.values.ra) : std::nullopt);
    }
    return scan;
}

} // namespace

// Only targets the scan finds are compared. Past the last step Ra may still grow, so the scan
// cannot say what the solver should answer there.
TEST(SolveDepth, Module2AnswersAsACalculationOfEveryStep) {
    using S = SectionType;
    const Layer defaultLayer{"1.00", "中风化", "较完整", "0.65", "25.00", "0.50", "0.04", "", ""};
    module2::Inputs manual =
        layered(S::Round, "1000", "0", {{"1.00", "", "", "", "30", "0", "0.05", "", ""}});
    manual.settings.mode = module2::CoefficientMode::Manual; // C1 0: nothing carries below 0.5 m
    module2::Inputs byIndex = layered(S::Oblong, "1000", "600",
                                      {{"0.8", "微风化", "", "0.7", "40", "", "", "", ""},
                                       {"", "中风化", "", "0.5", "18", "", "", "", ""}});
    // Integrity read from the index, with the soft-rock reduction on, on an oblong section.
    byIndex.settings.integrityBasis = module2::IntegrityBasis::Index;
    byIndex.settings.softRock = true;
    module2::Inputs given = layered(S::Rectangular, "1200", "1000",
                                    {{"0.5", "", "", "", "", "", "", "3000", "300"},
                                     {"0.5", "", "", "", "", "", "", "4000", "400"},
                                     {"0.5", "", "", "", "", "", "", "5000", "500"},
                                     {"0.5", "", "", "", "", "", "", "6000", "600"},
                                     {"0.5", "", "", "", "", "", "", "7000", "700"},
                                     {"0.5", "", "", "", "", "", "", "8000", "800"},
                                     {"0.5", "", "", "", "", "", "", "9000", "900"},
                                     {"0.5", "", "", "", "", "", "", "9500", "950"},
                                     {"", "", "", "", "", "", "", "12000", "1200"}});
    // Nine layers with end and side resistances given directly instead of computed from the rock.
    given.settings.strengthBasis = module2::StrengthBasis::GivenResistances;
    const struct {
        const char* name;
        module2::Inputs in;
        long long step;
    } cases[] = {
        {"the window's default layer", layered(S::Round, "1000", "0", {defaultLayer}), 50},
        {"0.5 m rule: 0.2 m above the bottom layer",
         layered(S::Round, "1200", "0",
                 {{"0.1", "微风化", "完整", "", "45", "", "", "", ""},
                  {"0.1", "中风化", "较破碎", "", "12", "", "", "", ""},
                  {"", "微风化", "较完整", "", "22", "", "", "", ""}}),
         10},
        {"manual coefficients, no end resistance", manual, 50},
        {"integrity by index, soft-rock reduction", byIndex, 25},
        {"nine layers of given resistances, rectangle", given, 50},
    };
    for (const auto& c : cases) {
        // 400 steps cover 4 m at a 10 mm step, 10 m at 25 mm and 20 m at 50 mm.
        const Scan scan = scanLayered(c.in, c.step, 400);
        // A least length of 730 lands on the grid of the 10 mm step, but becomes 750 at 25 and 50
        // mm.
        for (const long long minDepth : {0LL, kDefaultMinDepth, 730LL}) {
            for (const double target : scan.targets()) {
                const Expected e = scan.expect(target, minDepth);
                if (e.kind != SolveKind::Found)
                    continue; // beyond the scan Ra goes on growing
                const DepthSolution s = solveDepth(c.in, Target{target, std::nullopt, minDepth}, c.step);
                const std::string at = std::string(c.name) + ", Ra,req " + std::to_string(target) +
                                       ", least length " + std::to_string(minDepth);
                ASSERT_EQ(s.kind, SolveKind::Found) << at << ": " << s.message;
                EXPECT_EQ(s.depthMm, e.depthMm) << at;
                EXPECT_GE(s.depthMm, minDepth) << at;
                EXPECT_EQ(s.depthText, layerLengthText(e.depthMm)) << at;
                EXPECT_EQ(s.ra, e.ra) << at;
                EXPECT_FALSE(s.rc) << at;
            }
        }
    }
}

TEST(SolveDepth, Module2SideResistanceCountsFromHalfAMetreOfSocket) {
    // 0.2 m above the bottom layer: the bottom layer's first 0.3 m make the socket 0.5 m, and every
    // layer's side resistance counts from there, a jump no smaller step gets across.
    const module2::Inputs in = layered(SectionType::Round, "1000", "0",
                                       {{"0.1", "中风化", "较完整", "", "25", "", "", "", ""},
                                        {"0.1", "中风化", "较完整", "", "25", "", "", "", ""},
                                        {"", "中风化", "较完整", "", "25", "", "", "", ""}});
    const Scan scan = scanLayered(in, 10, 40);
    // Index 28 is 29·10 = 290 mm of bottom layer.
    const double endOnly = *scan.ra[28];   // 0.29 m: end resistance only
    const double withSides = *scan.ra[29]; // 0.30 m
    ASSERT_GT(withSides, endOnly + 1000.0);
    // With no least length and a target one above the end-only figure, the first depth that passes
    // is the jump at 0.30 m.
    const DepthSolution s = solveDepth(in, Target{endOnly + 1.0, std::nullopt, 0}, 10);
    ASSERT_EQ(s.kind, SolveKind::Found);
    EXPECT_EQ(s.depthText, "0.30");
    EXPECT_EQ(s.ra, withSides);
    // The Ra at 10 mm already equals the end-only figure, so a target of exactly that is met at
    // the first step.
    EXPECT_EQ(solveDepth(in, Target{endOnly, std::nullopt, 0}, 10).depthText, "0.01");
    // The least bottom layer asked for by default is half a metre, whatever the layers above.
    EXPECT_EQ(solveDepth(in, Target{endOnly, std::nullopt}, 10).depthText, "0.50");
}

// The bottom layer has a side resistance of 0, so Ra stops growing once the 0.3 m above and 0.2 m
// of bottom layer make the half-metre socket.
TEST(SolveDepth, Module2WithoutSideResistanceInTheBottomLayerStopsGrowing) {
    module2::Inputs in =
        layered(SectionType::Round, "1000", "0",
                {{"0.3", "", "", "", "", "", "", "5000", "500"}, {"", "", "", "", "", "", "", "8000", "0"}});
    in.settings.strengthBasis = module2::StrengthBasis::GivenResistances;
    const Scan scan = scanLayered(in, 50, 100);
    // An infinite target gives the largest Ra and the shallowest length that reaches it.
    const Expected most = scan.expect(std::numeric_limits<double>::infinity());
    const DepthSolution s = solveDepth(in, Target{most.ra + 1.0, std::nullopt, 0});
    ASSERT_EQ(s.kind, SolveKind::Unreachable);
    EXPECT_EQ(s.depthText, "0.20") << "where the socket reaches 0.5 m";
    EXPECT_EQ(s.ra, most.ra);
    // The message gives Ra rounded to whole kN with llround, and the bottom layer's length lri in
    // metres.
    EXPECT_EQ(s.message, "无解：该截面最大可达 Ra = " + std::to_string(std::llround(most.ra)) +
                             " kN（lri = 0.20 m），请加大桩径");
    // The default least length of 500 mm moves the Unreachable answer from 0.20 to 0.50.
    EXPECT_EQ(solveDepth(in, Target{most.ra + 1.0, std::nullopt}).depthText, "0.50") << "the least length";

    // With side resistance Ra grows without end; the length limit bounds the search.
    const DepthSolution far = solveDepth(
        layered(SectionType::Round, "1000", "0", {{"1.00", "中风化", "较完整", "", "25", "", "", "", ""}}),
        Target{1e12, std::nullopt});
    ASSERT_EQ(far.kind, SolveKind::Unreachable);
    EXPECT_EQ(far.depthText, "1000.00");
}

// Layer 2 has no frk, so the solver stops with that layer's message and names no field.
TEST(SolveDepth, Module2LayersThatFailStopWithTheirMessage) {
    const module2::Inputs in = layered(SectionType::Round, "1000", "0",
                                       {{"1.0", "中风化", "较完整", "", "25", "", "", "", ""},
                                        {"1.0", "中风化", "较完整", "", "", "", "", "", ""},
                                        {"", "中风化", "较完整", "", "25", "", "", "", ""}});
    const DepthSolution s = solveDepth(in, Target{5000.0, std::nullopt});
    ASSERT_EQ(s.kind, SolveKind::Failed);
    EXPECT_EQ(s.message, "第2层岩石单轴抗压强度值错");
    EXPECT_EQ(s.field, "");

    // One empty layer with given resistances makes Quk zero, and the calculation's own message is
    // passed on.
    module2::Inputs nothing =
        layered(SectionType::Round, "1000", "0", {{"", "", "", "", "", "", "", "", ""}});
    nothing.settings.strengthBasis = module2::StrengthBasis::GivenResistances;
    EXPECT_EQ(solveDepth(nothing, Target{5000.0, std::nullopt}).message,
              "单桩总极限承载力Quk为0，无法计算阻力占比");
}

// Millimetres are written as metres with at least two decimals, and more only where the
// millimetres need them: 2351 gives "2.351", 5 gives "0.005", 3000 gives "3.00".
TEST(SolveDepth, LayerLengthsAreWrittenInMetresWithTwoDecimalsAtLeast) {
    const std::pair<long long, const char*> cases[] = {{2350, "2.35"}, {3000, "3.00"}, {2351, "2.351"},
                                                       {50, "0.05"},   {5, "0.005"},   {12340, "12.34"}};
    for (const auto& [mm, text] : cases)
        EXPECT_EQ(layerLengthText(mm), text) << mm;
}

// ---- The least diameter -----------------------------------------------------------------------------

TEST(LeastDiameter, AnswersAsACalculationOfEveryDiameter) {
    const auto socket = [](module1::Inputs in, const char* hr) {
        in.hr = hr;
        return in;
    };
    using S = SectionType;
    const struct {
        const char* name;
        module1::Inputs in;
        Target target;
        const char* hrText;
    } cases[] = {
        {"soft, 2.0d",
         socket(pile(S::Round, "1000", "0", "10", "完整"), "2.0d"),
         {12000.0, std::nullopt},
         "2.0d"},
        {"broken: 1 m rule",
         socket(pile(S::Round, "1000", "0", "40", "较破碎"), "1.0d"),
         {3000.0, std::nullopt},
         "1.0d"},
        {"Rc decides", socket(pile(S::Round, "1000", "0", "60", "完整"), "3d"), {5000.0, 20000.0}, "3d"},
        {"socket in mm is kept in mm",
         socket(pile(S::Round, "1000", "0", "25", "较完整"), "2500"),
         {15000.0, std::nullopt},
         "2500"},
        {"a short socket in mm is no fraction of d",
         socket(pile(S::Round, "1200", "0", "25", "较完整"), "250"),
         {9000.0, std::nullopt},
         "250"},
        {"socket in mm, hard rock past the table at first",
         socket(pile(S::Round, "1000", "0", "45", "完整"), "5000"),
         {40000.0, 15000.0},
         "5000"},
        {"socket in mm in broken rock: the diameter stays within it",
         socket(pile(S::Round, "1000", "0", "12", "较破碎"), "3000"),
         {10000.0, std::nullopt},
         "3000"},
        {"socket multiple written without its decimals is kept",
         socket(pile(S::Round, "1000", "0", "25", "0.5"), "1.50d"),
         {12000.0, std::nullopt},
         "1.50d"},
    };
    // The reference tries d in 50 mm steps from 50 to 10000 with the socket as typed. The least
    // diameter that meets Ra, and Rc where N is given, has to be the solver's, with its Ra and Rc
    // exactly.
    for (const auto& c : cases) {
        const auto s = leastDiameter(c.in, c.target);
        ASSERT_TRUE(s) << c.name;
        ASSERT_EQ(s->kind, SolveKind::Found) << c.name << ": " << s->message;
        EXPECT_EQ(s->hrText, c.hrText) << c.name;
        long long expected = 0;
        module1::Outcome at;
        // The loop ends on the first d that passes, so `at` then holds that diameter's outcome.
        for (long long d = 50; d <= 10000 && !expected; d += 50) {
            module1::Inputs in = c.in;
            in.d = std::to_string(d);
            in.hr = c.hrText;
            at = module1::calculate(in);
            if (at.ok() && at.values.ra >= c.target.ra && (!c.target.n || at.values.rc >= *c.target.n))
                expected = d;
        }
        ASSERT_NE(expected, 0) << c.name;
        EXPECT_EQ(s->diameterMm, expected) << c.name;
        EXPECT_EQ(s->dText, std::to_string(expected)) << c.name;
        EXPECT_EQ(s->ra, at.values.ra) << c.name;
        EXPECT_EQ(s->rc, at.values.rc) << c.name;
    }
}

// Broken rock needs a socket of at least one diameter, so a kept 2000 mm socket caps the diameter
// at 2000 mm. Intact rock is bounded only by the 1000000 mm the message names.
TEST(LeastDiameter, ASocketInMillimetresBoundsTheDiameterInBrokenRock) {
    // Broken rock wants a socket of one diameter: with 2000 mm kept, no diameter above 2000 mm.
    module1::Inputs in = pile(SectionType::Round, "1000", "0", "40", "较破碎");
    in.hr = "2000";
    const auto s = leastDiameter(in, Target{1e6, std::nullopt});
    ASSERT_TRUE(s);
    ASSERT_EQ(s->kind, SolveKind::Unreachable);
    EXPECT_EQ(s->message,
              "无解：桩径加大到 2000 mm 仍达不到所需承载力（再大则较破碎岩体上嵌入深度小于1倍桩径）");
    EXPECT_EQ(s->hrText, "2000");

    in.integrity = "完整";
    const auto open = leastDiameter(in, Target{1e15, std::nullopt});
    ASSERT_TRUE(open);
    ASSERT_EQ(open->kind, SolveKind::Unreachable);
    EXPECT_EQ(open->message, "无解：桩径加大到 1000000 mm 仍达不到所需承载力");

    // Shorter than 1 m in broken rock, no diameter passes: the calculation's own message.
    in.integrity = "较破碎";
    // 800 mm is under 1 m, so every diameter fails, and the calculation's own message and field
    // come back.
    in.hr = "800";
    const auto none = leastDiameter(in, Target{1000.0, std::nullopt});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->kind, SolveKind::Failed);
    EXPECT_EQ(none->message, "较破碎岩体上嵌入深度小于1m");
    EXPECT_EQ(none->field, "cbe_hr");
}

// leastDiameter returns no solution for oblong and rectangular piles, in module 1 or module 3.
TEST(LeastDiameter, OnlyForRoundPilesThatCanPass) {
    EXPECT_FALSE(
        leastDiameter(pile(SectionType::Oblong, "1000", "500", "25", "完整"), Target{5000.0, std::nullopt}));
    module3::Inputs rectangle;
    static_cast<module1::Inputs&>(rectangle) = pile(SectionType::Rectangular, "1000", "800", "25", "完整");
    EXPECT_FALSE(leastDiameter(rectangle, Target{5000.0, std::nullopt}));

    // A socket shorter than one diameter in broken rock fails whatever the diameter.
    module1::Inputs shortSocket = pile(SectionType::Round, "1000", "0", "25", "较破碎");
    shortSocket.hr = "0.8d";
    const auto s = leastDiameter(shortSocket, Target{5000.0, std::nullopt});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kind, SolveKind::Failed);
    EXPECT_EQ(s->message, "较破碎岩体上嵌入深度小于1倍桩径");
    EXPECT_EQ(s->field, "cbe_hr");

    // Unlike the depth solver, which replaces hr, the least-diameter search keeps the typed
    // socket. So an unreadable one fails as a Conversion on the hr field.
    module1::Inputs unread = pile(SectionType::Round, "1000", "0", "25", "完整");
    unread.hr = "xd";
    const auto u = leastDiameter(unread, Target{5000.0, std::nullopt});
    ASSERT_TRUE(u);
    EXPECT_EQ(u->kind, SolveKind::Failed);
    EXPECT_EQ(u->failure, sp::core::OutcomeKind::Conversion);
    EXPECT_EQ(u->field, "cbe_hr");
}
