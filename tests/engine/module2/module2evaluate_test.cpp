/*
 * Checks evaluate(), which takes a Pile in numbers (section, two dimensions, settings, layers and
 * optionally coefficients looked up beforehand) and returns an Evaluation with the totals, an
 * optional Stop naming field, layer and reason, and, when a span is given, each layer's figures.
 * The tests check the order in which stops are found, that a passing pile matches what calculate()
 * gives for the same pile typed into the grid, bit for bit, and that mismatched coefficient or
 * figure counts throw.
 */
#include "engine/core/text.h"
#include "engine/module2/module2calc.h"
#include "engine/module2/module2evaluate.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace sp::core;
using namespace sp::module2;

namespace {

// Slightly weathered, intact, frk 40 MPa, 1 m long: a layer every check passes.
RockLayer soundLayer() {
    // Slight weathering, intact, frk 40 and Kv 0.8 pass every check under any basis or mode; qpk
    // and qsrk serve the given-resistance cases.
    RockLayer r;
    r.lr = 1.0;
    r.frk = 40;
    r.weathering = Weathering::Slight;
    r.integrity = IntegrityClass::Intact;
    r.kv = 0.8;
    r.qpk = 6000;
    r.qsrk = 500;
    return r;
}

// The sound layer with one number changed.
RockLayer soundWith(double RockLayer::*number, double value) {
    // The member pointer picks which number of the sound layer to change.
    RockLayer r = soundLayer();
    r.*number = value;
    return r;
}

Settings settingsOf(StrengthBasis basis, CoefficientMode mode = CoefficientMode::Automatic,
                    IntegrityBasis integrity = IntegrityBasis::ClassName) {
    Settings s;
    s.strengthBasis = basis;
    s.mode = mode;
    s.integrityBasis = integrity;
    return s;
}

// An empty coefficient list makes evaluate() look the coefficients up itself, and an empty span
// asks for no per-layer figures.
Evaluation evaluateOf(const Settings& settings, const std::vector<RockLayer>& layers, double d = 1000,
                      double c = 0, SectionType section = SectionType::Round,
                      std::span<LayerFigures> figures = {}) {
    return evaluate(Pile{section, d, c, settings, layers, {}}, figures);
}

} // namespace

// Every check stops on its field, its layer and its reason; the section first, then the lengths
// of all layers before any layer's resistances, the layers top first.
TEST(Module2Evaluate, EachCheckStopsOnItsFieldLayerAndReason) {
    using B = StrengthBasis;
    using M = CoefficientMode;
    using I = IntegrityBasis;
    const Settings strength = settingsOf(B::RockStrength);
    const struct {
        SectionType section;
        double d, c;
        Field field;
    } sections[] = {
        {SectionType::Round, 0, 0, Field::D},
        {SectionType::Oblong, 1000, 0, Field::C},
        {SectionType::Rectangular, 1000, 0, Field::C},
        {SectionType::Rectangular, -1, 1000, Field::D},
    };
    // The layer has a negative length, yet the stop is on the section with layer 0, so the section
    // is checked first.
    for (const auto& c : sections) {
        const Evaluation e = evaluateOf(strength, {soundWith(&RockLayer::lr, -1)}, c.d, c.c, c.section);
        ASSERT_TRUE(e.stop) << c.d << " " << c.c;
        EXPECT_EQ(*e.stop, (Stop{c.field, 0, Reason::Invalid})) << c.d << " " << c.c;
    }

    const RockLayer sound = soundLayer();
    RockLayer noWeathering = sound;
    noWeathering.weathering.reset();
    RockLayer noClass = sound;
    noClass.integrity.reset();
    RockLayer manualC2 = soundWith(&RockLayer::c2, -0.1);
    manualC2.c1 = 0.5;
    RockLayer nothing = soundWith(&RockLayer::qpk, 0);
    nothing.qsrk = 0;
    const Settings given = settingsOf(B::GivenResistances);
    const Settings manual = settingsOf(B::RockStrength, M::Manual);
    const Settings byIndex = settingsOf(B::RockStrength, M::Automatic, I::Index);
    const struct {
        const char* what;
        Settings settings;
        std::vector<RockLayer> layers;
        Stop stop;
    } cases[] = {
        {"negative length",
         strength,
         {soundWith(&RockLayer::frk, 0), soundWith(&RockLayer::lr, -0.5)},
         {Field::Lr, 2, Reason::Negative}},
        {"negative qpk", given, {sound, soundWith(&RockLayer::qpk, -1)}, {Field::Qpk, 2, Reason::Negative}},
        {"negative qsrk", given, {soundWith(&RockLayer::qsrk, -1)}, {Field::Qsrk, 1, Reason::Negative}},
        {"frk 0", strength, {sound, soundWith(&RockLayer::frk, 0)}, {Field::Frk, 2, Reason::Invalid}},
        {"extremely soft", strength, {soundWith(&RockLayer::frk, 5)}, {Field::Frk, 1, Reason::TooSoft}},
        {"manual C1 above 1", manual, {soundWith(&RockLayer::c1, 1.2)}, {Field::C1, 1, Reason::Invalid}},
        {"manual C2 below 0", manual, {manualC2}, {Field::C2, 1, Reason::Invalid}},
        {"no weathering", strength, {noWeathering}, {Field::Weathering, 1, Reason::Unnamed}},
        {"no class", strength, {noClass}, {Field::Integrity, 1, Reason::Unnamed}},
        {"Kv above 1", byIndex, {soundWith(&RockLayer::kv, 1.01)}, {Field::Kv, 1, Reason::Invalid}},
        {"Kv of broken rock",
         byIndex,
         {sound, sound, soundWith(&RockLayer::kv, 0.3)},
         {Field::Kv, 3, Reason::BrokenRock}},
        {"negative C1 to weigh",
         settingsOf(B::RockStrength, M::Larger),
         {soundWith(&RockLayer::c1, -0.1)},
         {Field::C1, 1, Reason::Negative}},
        {"negative C2 to weigh",
         settingsOf(B::RockStrength, M::Smaller),
         {soundWith(&RockLayer::c2, -0.1)},
         {Field::C2, 1, Reason::Negative}},
        {"Quk too large", strength, {soundWith(&RockLayer::frk, 1e300)}, {Field::Quk, 0, Reason::Overflow}},
        {"nothing carried", given, {nothing, nothing}, {Field::Quk, 0, Reason::NoResistance}},
    };
    for (const auto& c : cases) {
        const Evaluation e = evaluateOf(c.settings, c.layers);
        ASSERT_TRUE(e.stop) << c.what;
        EXPECT_EQ(*e.stop, c.stop) << c.what;
        EXPECT_FALSE(e.passed()) << c.what;
        // A stopped evaluation reports Ra 0 and does not pass.
        EXPECT_EQ(e.ra, 0.0) << c.what;
    }
}

// A pile in numbers gives what the calculation gives for the same pile typed into the grid: the
// totals, and each layer's figures as its cells show them.
TEST(Module2Evaluate, PassingPileGivesTheCalculationsFigures) {
    // An oblong 1200 by 400 pile of three layers, typed into the grid as text and given to
    // evaluate() as numbers.
    const struct {
        const char* what;
        Settings settings;
        const char* lr[3];
    } cases[] = {
        {"automatic", settingsOf(StrengthBasis::RockStrength), {"0.8", "1.2", "2.5"}},
        {"by index, larger",
         settingsOf(StrengthBasis::RockStrength, CoefficientMode::Larger, IntegrityBasis::Index),
         {"0.8", "1.2", "2.5"}},
        {"manual", settingsOf(StrengthBasis::RockStrength, CoefficientMode::Manual), {"0.8", "", "2.5"}},
        {"given", settingsOf(StrengthBasis::GivenResistances), {"0.8", "1.2", "2.5"}},
        {"short socket", settingsOf(StrengthBasis::RockStrength), {"0.1", "0.1", "0.2"}},
    };
    const char* weathering[] = {"中风化", "微风化", "中风化"};
    const char* integrity[] = {"较完整", "完整", "较破碎"};
    const char* kv[] = {"0.62", "0.9", "0.4"};
    const char* frk[] = {"12", "22.5", "45"};
    const char* c1[] = {"0.5", "0.9", "0.45"};
    const char* c2[] = {"0.05", "0.1", "0.06"};
    const char* qpk[] = {"3000", "5000", "9000"};
    const char* qsrk[] = {"300", "450", "800"};
    for (const auto& c : cases) {
        Inputs in;
        in.section = SectionType::Oblong;
        in.d = "1200";
        in.c = "400";
        in.settings = c.settings;
        in.grid.setLayerCount(3);
        std::vector<RockLayer> layers(3);
        for (int i = 0; i < 3; ++i) {
            const int row = i + 1;
            in.grid.setCell(row, kColLr, c.lr[i]);
            in.grid.setCell(row, kColWeathering, weathering[i]);
            in.grid.setCell(row, kColIntegrity, integrity[i]);
            in.grid.setCell(row, kColKv, kv[i]);
            in.grid.setCell(row, kColFrk, frk[i]);
            in.grid.setCell(row, kColC1, c1[i]);
            in.grid.setCell(row, kColC2, c2[i]);
            in.grid.setCell(row, kColQpk, qpk[i]);
            in.grid.setCell(row, kColQsrk, qsrk[i]);
            RockLayer& r = layers[static_cast<std::size_t>(i)];
            // An empty length becomes 0, as the calculation defaults a missing length to 0.00.
            r.lr = *c.lr[i] ? std::stod(c.lr[i]) : 0.0;
            r.weathering = i == 1 ? Weathering::Slight : Weathering::Moderate;
            // Classes 1, 0 and 2 match the integrity texts typed in the grid for the three rows.
            r.integrity = static_cast<IntegrityClass>(i == 0 ? 1 : i == 1 ? 0 : 2);
            r.kv = std::stod(kv[i]);
            r.frk = std::stod(frk[i]);
            r.c1 = std::stod(c1[i]);
            r.c2 = std::stod(c2[i]);
            r.qpk = std::stod(qpk[i]);
            r.qsrk = std::stod(qsrk[i]);
        }
        const Outcome o = calculate(in);
        ASSERT_TRUE(o.ok()) << c.what << ": " << o.message;
        std::vector<LayerFigures> figures(3);
        const Evaluation e = evaluateOf(c.settings, layers, 1200, 400, SectionType::Oblong, figures);
        ASSERT_TRUE(e.passed()) << c.what;
        const Values& v = o.values;
        // Exact equality: both paths must do the same arithmetic, not merely close enough.
        EXPECT_EQ(e.area, v.area) << c.what;
        EXPECT_EQ(e.perimeter, v.perimeter) << c.what;
        EXPECT_EQ(e.lr, v.lr) << c.what;
        EXPECT_EQ(e.qsrk, v.qsrk) << c.what;
        EXPECT_EQ(e.qpk, v.qpk) << c.what;
        EXPECT_EQ(e.quk, v.quk) << c.what;
        EXPECT_EQ(e.ra, v.ra) << c.what;
        EXPECT_EQ(e.overrideCount, v.overrideCount) << c.what;
        // The same with the coefficients looked up beforehand, as for many socket lengths.
        std::vector<Coefficients> looked;
        // Layers are numbered from 1 for the lookup, as in the grid.
        for (int i = 0; i < 3; ++i)
            looked.push_back(coefficientsOf(layers[static_cast<std::size_t>(i)], i + 1, c.settings));
        Pile again{SectionType::Oblong, 1200, 400, c.settings, layers, looked};
        EXPECT_EQ(evaluate(again).ra, e.ra) << c.what;
        for (int row = 1; row <= 3; ++row) {
            const LayerFigures& f = figures[static_cast<std::size_t>(row - 1)];
            EXPECT_EQ(generalText(f.qsrik), v.grid.cell(row, kColQsrik)) << c.what << " " << row;
            EXPECT_EQ(generalText(f.sumQsrik), v.grid.cell(row, kColSumQsrik)) << c.what << " " << row;
            // Only under rock strength are coefficients and per-layer qpk written to the grid.
            if (c.settings.strengthBasis == StrengthBasis::RockStrength) {
                EXPECT_EQ(generalText(f.c1), v.grid.cell(row, kColC1Used)) << c.what << " " << row;
                EXPECT_EQ(generalText(f.c2), v.grid.cell(row, kColC2Used)) << c.what << " " << row;
                EXPECT_EQ(generalText(f.qpk), v.grid.cell(row, kColQpk)) << c.what << " " << row;
            }
        }
    }
}

// Coefficients and figures must number one per layer, else evaluate() throws
// std::invalid_argument; an empty list of either is accepted.
TEST(Module2Evaluate, CoefficientsAndFiguresAreOneForEachLayer) {
    const std::vector<RockLayer> nine(kMaxLayers, soundLayer());
    std::vector<LayerFigures> eight(kMaxLayers - 1);
    EXPECT_THROW(
        evaluateOf(settingsOf(StrengthBasis::RockStrength), nine, 1000, 0, SectionType::Round, eight),
        std::invalid_argument);
    const std::vector<Coefficients> one(1);
    EXPECT_THROW(evaluate(Pile{SectionType::Round, 1000, 0, Settings{}, nine, one}), std::invalid_argument);
    std::vector<LayerFigures> figures(kMaxLayers);
    EXPECT_TRUE(
        evaluateOf(settingsOf(StrengthBasis::RockStrength), nine, 1000, 0, SectionType::Round, figures)
            .passed());
    // Nine equal layers: the running sum of side resistance grows by the same share each layer.
    EXPECT_DOUBLE_EQ(figures[8].sumQsrik, 9 * figures[0].qsrik);
}
