#include "engine/module3/module3calc.h"
#include "engine/module3/module3evaluate.h"

#include <gtest/gtest.h>

using namespace sp::core;
using namespace sp::module3;

// Every method on an oblong and a rectangular pile in fairly broken rock (Kv 0.45): the method's
// deq enters the ratios, the hint and ζr exactly as the calculation takes them; where a socket
// stops, it stops in both.
TEST(Module3Evaluate, EachMethodGivesTheCalculationsFiguresAndStops) {
    const struct {
        SectionType section;
        double d, c, hr;
    } piles[] = {
        {SectionType::Oblong, 1200, 600, 1500},
        {SectionType::Oblong, 1200, 600, 1100}, // shorter than d: stops whatever the method
        {SectionType::Rectangular, 1000, 1800, 1400},
        {SectionType::Rectangular, 1800, 1000, 2600},
    };
    int stopped = 0;
    int hinted = 0;
    for (const auto& p : piles) {
        for (int m = 0; m < kDeqMethodCount; ++m) {
            const auto method = static_cast<DeqMethod>(m);
            Inputs in;
            in.section = p.section;
            in.d = std::to_string(static_cast<int>(p.d));
            in.c = std::to_string(static_cast<int>(p.c));
            in.hr = std::to_string(static_cast<int>(p.hr));
            in.frk = "25";
            in.integrity = "0.45";
            in.method = method;
            const Outcome o = calculate(in);

            sp::module1::Pile pile;
            pile.section = p.section;
            pile.d = p.d;
            pile.c = p.c;
            pile.hr = p.hr;
            pile.frk = 25;
            pile.integrity = sp::module1::Integrity::index(0.45);
            const sp::module1::Evaluation e = evaluate(pile, method);
            const std::string what = in.d + "×" + in.c + " " + in.hr + " " + deqMethodItem(method);
            ASSERT_EQ(e.passed(), o.ok()) << what << ": " << o.message;
            EXPECT_EQ(e.geometry.deq, o.values.geometry.deq) << what;
            if (!o.ok()) {
                ++stopped;
                EXPECT_EQ(*e.stop, (sp::module1::Stop{sp::module1::Field::Hr,
                                                      sp::module1::Reason::ShorterThanDiameter}))
                    << what;
                continue;
            }
            hinted += e.shorterThanDeq ? 1 : 0;
            EXPECT_EQ(e.shorterThanDeq, !o.values.hint.empty()) << what;
            EXPECT_EQ(e.geometry.ratioToDeq, o.values.geometry.ratioToDeq) << what;
            EXPECT_EQ(e.capacity.zetaR, o.values.zetaR) << what;
            EXPECT_EQ(e.capacity.ra, o.values.ra) << what;
            EXPECT_EQ(e.capacity.rc, o.values.rc) << what;
        }
    }
    // The piles reach a stop, a hint and a clean pass.
    EXPECT_EQ(stopped, kDeqMethodCount);
    EXPECT_GT(hinted, 0);
    EXPECT_LT(hinted, 3 * kDeqMethodCount);
}
