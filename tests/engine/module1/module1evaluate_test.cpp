/*
 * Checks evaluate, which judges a Pile already given in numbers and returns an Evaluation: either
 * a stop naming a field and a reason, with no capacity, or the geometry and capacity figures. The
 * stop cases fix which check wins when several fail. The passing cases type the same pile into the
 * window's fields and require calculate's values to match evaluate's, figure for figure.
 */
#include "engine/module1/module1calc.h"
#include "engine/module1/module1evaluate.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sp::core;
using namespace sp::module1;

namespace {

// An infinite depth is a number, yet it must still be refused.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The default window's pile: round, d 1000, hr 1000, frk 25, "较完整", C30, mud-protected.
Pile defaultPile() {
    // Section, c, grade and process keep Pile's defaults; the passing test below expects those to
    // give exactly what Inputs{} gives.
    Pile p;
    p.d = 1000;
    p.hr = 1000;
    p.frk = 25;
    p.integrity = Integrity::named(IntegrityClass::FairlyIntact);
    return p;
}

// Shows a stop as its field and reason in integers, or "passed", so a failing assertion prints
// what evaluate stopped on.
std::string stopText(const std::optional<Stop>& stop) {
    if (!stop)
        return "passed";
    return std::to_string(static_cast<int>(stop->field)) + "/" +
           std::to_string(static_cast<int>(stop->reason));
}

// Compares each figure with EXPECT_EQ, not a tolerance, so both routes must reach identical
// numbers. Values holds the hint text where Evaluation has a flag, so only whether the hint is
// non-empty is compared with shorterThanDeq.
void expectSameFigures(const Evaluation& e, const Values& v, const std::string& what) {
    EXPECT_EQ(e.first, v.first) << what;
    EXPECT_EQ(e.second, v.second) << what;
    EXPECT_EQ(e.geometry.area, v.geometry.area) << what;
    EXPECT_EQ(e.geometry.perimeter, v.geometry.perimeter) << what;
    EXPECT_EQ(e.geometry.deq, v.geometry.deq) << what;
    EXPECT_EQ(e.geometry.hr, v.geometry.hr) << what;
    EXPECT_EQ(e.geometry.ratioToD, v.geometry.ratioToD) << what;
    EXPECT_EQ(e.geometry.ratioToDeq, v.geometry.ratioToDeq) << what;
    EXPECT_EQ(e.integrity, v.integrity) << what;
    EXPECT_EQ(e.shorterThanDeq, !v.hint.empty()) << what;
    EXPECT_EQ(e.capacity.zeta, v.zeta) << what;
    EXPECT_EQ(e.capacity.zetaR, v.zetaR) << what;
    EXPECT_EQ(e.capacity.qrk, v.qrk) << what;
    EXPECT_EQ(e.capacity.ra, v.ra) << what;
    EXPECT_EQ(e.capacity.psiC, v.psiC) << what;
    EXPECT_EQ(e.capacity.rc, v.rc) << what;
}

} // namespace

// Every check stops on its field with its reason, the first in the calculation's order winning.
TEST(Module1Evaluate, EachCheckStopsOnItsFieldWithItsReason) {
    const auto round = SectionType::Round;
    const auto oblong = SectionType::Oblong;
    const auto rect = SectionType::Rectangular;
    const auto named = Integrity::named;
    const auto index = Integrity::index;
    const Integrity intact = named(IntegrityClass::Intact);
    const Integrity broken = named(IntegrityClass::FairlyBroken);
    // Rows with more than one bad input show the order: section, then depth, then rock, then
    // socket length, then frk. kUnread is refused as a depth but counts as broken rock when given
    // as an index. An area that underflows to zero or overflows to infinity is refused on the size
    // field.
    const struct {
        SectionType section;
        double d, c, hr, frk;
        Integrity integrity;
        Field field;
        Reason reason;
    } cases[] = {
        {round, 0, 0, 1000, 25, intact, Field::D, Reason::Invalid},
        {round, -1000, 0, 1000, 25, intact, Field::D, Reason::Invalid},
        {round, 1e-320, 0, 1000, 25, intact, Field::D, Reason::Invalid}, // no area
        {oblong, 1000, 0, 1000, 25, intact, Field::C, Reason::Invalid},
        {oblong, 1000, 1e308, 1000, 25, intact, Field::C, Reason::Invalid}, // an infinite area
        {rect, 0, 1000, 1000, 25, intact, Field::D, Reason::Invalid},
        {rect, 1000, 0, 1000, 25, intact, Field::C, Reason::Invalid},
        {round, 0, 0, -1, 0, intact, Field::D, Reason::Invalid}, // the section first
        {round, 1000, 0, -1, 25, intact, Field::Hr, Reason::Invalid},
        {round, 1000, 0, kUnread, 25, intact, Field::Hr, Reason::Invalid},
        {round, 1000, 0, kInf, 25, intact, Field::Hr, Reason::Invalid},
        {round, 1000, 0, -1, 0, index(0.3), Field::Hr, Reason::Invalid}, // the depth before the rock
        {round, 1000, 0, 1000, 25, index(0), Field::Integrity, Reason::Invalid},
        {round, 1000, 0, 1000, 25, index(1.000001), Field::Integrity, Reason::Invalid},
        {round, 1000, 0, 1000, 25, index(0.349998), Field::Integrity, Reason::BrokenRock},
        {round, 1000, 0, 1000, 25, index(kUnread), Field::Integrity, Reason::BrokenRock},
        {round, 1000, 0, 900, 25, broken, Field::Hr, Reason::ShorterThan1m},
        {round, 1000, 0, 900, 25, index(0.45), Field::Hr, Reason::ShorterThan1m},
        {round, 1500, 0, 1200, 25, broken, Field::Hr, Reason::ShorterThanDiameter},
        {oblong, 1200, 500, 1100, 25, index(0.45), Field::Hr, Reason::ShorterThanDiameter},
        {round, 1000, 0, 900, 0, broken, Field::Hr, Reason::ShorterThan1m}, // the socket before frk
        {round, 1000, 0, 1000, 0, intact, Field::Frk, Reason::Invalid},
        {round, 1000, 0, 1000, -5, intact, Field::Frk, Reason::Invalid},
        {round, 1000, 0, 1000, std::numeric_limits<double>::quiet_NaN(), intact, Field::Frk, Reason::Invalid},
    };
    for (const auto& c : cases) {
        Pile p;
        p.section = c.section;
        p.d = c.d;
        p.c = c.c;
        p.hr = c.hr;
        p.frk = c.frk;
        p.integrity = c.integrity;
        const Evaluation e = evaluate(p);
        const std::string what =
            std::to_string(c.d) + " " + std::to_string(c.hr) + " " + std::to_string(c.frk);
        ASSERT_TRUE(e.stop) << what;
        EXPECT_EQ(*e.stop, (Stop{c.field, c.reason})) << what << ": " << stopText(e.stop);
        EXPECT_FALSE(e.passed());
        // stoppedOnSection is true exactly for the stops on D or C, the two section fields.
        EXPECT_EQ(e.stoppedOnSection(), c.field == Field::D || c.field == Field::C) << what;
        // A stopped evaluation leaves Ra at 0.
        EXPECT_EQ(e.capacity.ra, 0.0) << what;
    }
}

// Numbers typed straight into a pile give what the calculation gives for the same pile typed
// into the window's fields.
TEST(Module1Evaluate, PassingPileGivesTheCalculationsFigures) {
    const Evaluation e = evaluate(defaultPile());
    ASSERT_TRUE(e.passed()) << stopText(e.stop);
    const Outcome o = calculate(Inputs{});
    ASSERT_TRUE(o.ok());
    expectSameFigures(e, o.values, "default");
    EXPECT_NEAR(e.capacity.ra, 7723.08, 0.005);
    EXPECT_NEAR(e.capacity.rc, 6738.72, 0.005);

    // The rows cover all three sections, named and index integrity, and several grades and
    // processes.
    const struct {
        SectionType section;
        const char *d, *c, *hr, *frk, *integrity;
        int grade, process;
    } cases[] = {
        {SectionType::Round, "1500", "0", "2.5d", "12", "完整", 0, 0},
        {SectionType::Oblong, "1200", "600", "2600", "40", "0.65", 4, 2},
        // Sides given shorter first, the socket a multiple of the shorter one.
        {SectionType::Rectangular, "1000", "1600", "1.5b", "25", "0.45", 7, 3},
        // Fairly broken rock under a socket shorter than deq: it passes, with the hint.
        {SectionType::Rectangular, "2000", "1000", "1200", "25", "较破碎", 1, 1},
        {SectionType::Rectangular, "1500", "1500", "1.0b", "70", "较完整", 3, 1},
    };
    for (const auto& c : cases) {
        Inputs in;
        in.section = c.section;
        in.d = c.d;
        in.c = c.c;
        in.hr = c.hr;
        in.frk = c.frk;
        in.integrity = c.integrity;
        in.grade = c.grade;
        in.process = c.process;
        const Outcome o = calculate(in);
        ASSERT_TRUE(o.ok()) << c.d << " " << o.message;

        Pile p;
        p.section = c.section;
        p.d = std::stod(c.d);
        p.c = std::stod(c.c);
        p.hr = o.values.geometry.hr; // the millimetres the field's text gives
        p.frk = std::stod(c.frk);
        IntegrityClass cls = IntegrityClass::Intact;
        // A text that integrityFromName knows becomes a named class; any other is read as an
        // index.
        p.integrity = integrityFromName(c.integrity, cls) ? Integrity::named(cls)
                                                          : Integrity::index(std::stod(c.integrity));
        p.grade = c.grade;
        p.process = c.process;
        const Evaluation found = evaluate(p);
        ASSERT_TRUE(found.passed()) << c.d << " " << stopText(found.stop);
        expectSameFigures(found, o.values, c.d);
        // exchanged holds exactly when calculate rewrote the D field's text, as it does for the
        // rectangle given as 1000 by 1600.
        EXPECT_EQ(found.exchanged, o.fields.textOf(kFieldD).has_value()) << c.d;
    }
}
