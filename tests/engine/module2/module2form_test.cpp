/*
 * Tests module 2's form rules and the Session that drives them. The free functions are checked
 * first: column visibility for every view setting, editable columns, enabled controls, mode hints,
 * section defaults and field checks while typing. RockLayerGrid is tested for its defaults and for
 * how it keeps cells across layer-count changes. Session tests usually compute at kMoment first,
 * then check that a handler clears the results. They also cover the status line's colour rules,
 * expand and edit rules, a failed compute, the manual-mode verdict and writeLayer, which applies a
 * run's end without running handlers.
 */
#include "engine/module2/module2form.h"
#include "engine/module2/module2session.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace sp::core;
using namespace sp::module2;

namespace {

// Renders the visibility flags as a string of '1' and '0', one character per column in order, so
// each expected row compares against one literal and a mismatch shows the column position
// directly.
std::string mask(const ColumnVisibility& shown) {
    std::string out;
    for (bool on : shown)
        out += on ? '1' : '0';
    return out;
}

// One fixed moment passed to every compute call in these tests, so runs do not depend on when the
// test executes.
const Moment kMoment{2026, 12, 10, 9, 30, 0};

} // namespace

// The table covers all 2 × 4 × 2 × 2 = 32 combinations. Read from the strings, integrity picks
// column 3 (ClassName) or 4 (Index), Manual shows 5 to 7 and drops 2 to 4, and Larger or Smaller
// add 2 and 6 to 7. Under GivenResistances only 0, 1, 10 and 11 show whatever the mode or
// integrity. Expanding adds 8 to 18 under RockStrength and 12 to 18 under GivenResistances.
TEST(Module2Form, ColumnVisibilityForEverySetting) {
    using S = StrengthBasis;
    using M = CoefficientMode;
    using I = IntegrityBasis;
    // Columns 0 … 21; 19 to 21 are never shown.
    const struct {
        S basis;
        M mode;
        I integrity;
        bool expanded;
        const char* shown;
    } cases[] = {
        {S::RockStrength, M::Automatic, I::ClassName, false, "1111010000000000000000"},
        {S::RockStrength, M::Automatic, I::ClassName, true, "1111010011111111111000"},
        {S::RockStrength, M::Automatic, I::Index, false, "1110110000000000000000"},
        {S::RockStrength, M::Automatic, I::Index, true, "1110110011111111111000"},
        {S::RockStrength, M::Manual, I::ClassName, false, "1100011100000000000000"},
        {S::RockStrength, M::Manual, I::ClassName, true, "1100011111111111111000"},
        {S::RockStrength, M::Manual, I::Index, false, "1100011100000000000000"},
        {S::RockStrength, M::Manual, I::Index, true, "1100011111111111111000"},
        {S::RockStrength, M::Larger, I::ClassName, false, "1111011100000000000000"},
        {S::RockStrength, M::Larger, I::ClassName, true, "1111011111111111111000"},
        {S::RockStrength, M::Larger, I::Index, false, "1110111100000000000000"},
        {S::RockStrength, M::Larger, I::Index, true, "1110111111111111111000"},
        {S::RockStrength, M::Smaller, I::ClassName, false, "1111011100000000000000"},
        {S::RockStrength, M::Smaller, I::ClassName, true, "1111011111111111111000"},
        {S::RockStrength, M::Smaller, I::Index, false, "1110111100000000000000"},
        {S::RockStrength, M::Smaller, I::Index, true, "1110111111111111111000"},
        {S::GivenResistances, M::Automatic, I::ClassName, false, "1100000000110000000000"},
        {S::GivenResistances, M::Automatic, I::ClassName, true, "1100000000111111111000"},
        {S::GivenResistances, M::Automatic, I::Index, false, "1100000000110000000000"},
        {S::GivenResistances, M::Automatic, I::Index, true, "1100000000111111111000"},
        {S::GivenResistances, M::Manual, I::ClassName, false, "1100000000110000000000"},
        {S::GivenResistances, M::Manual, I::ClassName, true, "1100000000111111111000"},
        {S::GivenResistances, M::Manual, I::Index, false, "1100000000110000000000"},
        {S::GivenResistances, M::Manual, I::Index, true, "1100000000111111111000"},
        {S::GivenResistances, M::Larger, I::ClassName, false, "1100000000110000000000"},
        {S::GivenResistances, M::Larger, I::ClassName, true, "1100000000111111111000"},
        {S::GivenResistances, M::Larger, I::Index, false, "1100000000110000000000"},
        {S::GivenResistances, M::Larger, I::Index, true, "1100000000111111111000"},
        {S::GivenResistances, M::Smaller, I::ClassName, false, "1100000000110000000000"},
        {S::GivenResistances, M::Smaller, I::ClassName, true, "1100000000111111111000"},
        {S::GivenResistances, M::Smaller, I::Index, false, "1100000000110000000000"},
        {S::GivenResistances, M::Smaller, I::Index, true, "1100000000111111111000"},
    };
    // Each case builds its own GridView, so no visibility result can leak from one case into the
    // next.
    for (const auto& c : cases) {
        const GridView view{c.basis, c.mode, c.integrity, c.expanded};
        // On failure the basis, mode, integrity and expanded flag are streamed back to back as
        // numbers, which identifies the failing case.
        EXPECT_EQ(mask(columnVisibility(view)), c.shown)
            << static_cast<int>(c.basis) << static_cast<int>(c.mode) << static_cast<int>(c.integrity) << c.expanded;
    }
}

// Editability depends on the column alone. Enabled controls depend on basis and mode. The hint
// depends on mode alone.
TEST(Module2Form, EditableColumnsEnabledControlsAndModeHints) {
    std::string editable;
    for (int column = 0; column < kColumnCount; ++column)
        editable += cellEditable(column) ? '1' : '0';
    // Only columns 1 to 7, 10 and 11 accept typing. Column 0, columns 8 and 9, and columns 12 to
    // 21 reject it.
    EXPECT_EQ(editable, "0111111100110000000000");

    using S = StrengthBasis;
    using M = CoefficientMode;
    EXPECT_EQ(enabledControls(S::RockStrength, M::Automatic), (Enabled{true, true, true}));
    EXPECT_EQ(enabledControls(S::RockStrength, M::Larger), (Enabled{true, true, true}));
    // Manual leaves only the first of the three controls enabled. GivenResistances disables all
    // three even under Automatic.
    EXPECT_EQ(enabledControls(S::RockStrength, M::Manual), (Enabled{true, false, false}));
    EXPECT_EQ(enabledControls(S::GivenResistances, M::Automatic), (Enabled{false, false, false}));

    // All three non-automatic modes give the same hint. Applying it sets the text, makes the line
    // magenta and visible, and colours the label magenta as well.
    for (auto mode : {M::Manual, M::Larger, M::Smaller}) {
        const ModeHint hint = modeHint(mode);
        StatusLine line;
        hint.status.applyTo(line);
        EXPECT_EQ(hint.labelColour, kMagenta);
        EXPECT_EQ(line.text, "提示：指定的系数需自行确定其合理性");
        EXPECT_EQ(line.colour, kMagenta);
        EXPECT_TRUE(line.visible);
    }
    // The line starts as hidden magenta text. This proves the Automatic hint overwrites the text,
    // colour and visibility, not just the text.
    StatusLine line{"old", kMagenta, false};
    const ModeHint automatic = modeHint(M::Automatic);
    automatic.status.applyTo(line);
    EXPECT_EQ(automatic.labelColour, kBlack);
    EXPECT_EQ(line.text, "");
    EXPECT_EQ(line.colour, kBlack);
    EXPECT_TRUE(line.visible);

    EXPECT_STREQ(expandCaption(false), "展开");
    EXPECT_STREQ(expandCaption(true), "折叠");
    // Picker index 0 gives one layer and index 8 gives nine. An index past 8 still gives nine.
    EXPECT_EQ(layerCountOf(0), 1);
    EXPECT_EQ(layerCountOf(8), 9);
    EXPECT_EQ(layerCountOf(12), 9);
}

// Round fixes the second dimension at "0" and disables it. Oblong and Rectangular each bring their
// own default and item list, of 12 and 11 entries.
TEST(Module2Form, SectionAndDimensionFieldsCheckWhileTyping) {
    EXPECT_EQ(sectionSetup(SectionType::Round).secondText, "0");
    EXPECT_FALSE(sectionSetup(SectionType::Round).secondEnabled);
    EXPECT_EQ(sectionSetup(SectionType::Oblong).secondText, "500");
    EXPECT_EQ(sectionSetup(SectionType::Oblong).secondItems.size(), 12u);
    const SectionSetup rect = sectionSetup(SectionType::Rectangular);
    EXPECT_EQ(rect.firstLabel, "矩形长边尺寸    a (mm)");
    EXPECT_EQ(rect.secondText, "1000");
    EXPECT_EQ(rect.secondItems.size(), 11u);
    EXPECT_EQ(initialSecondItems().front(), "  100");

    // A cbe_dd of "0" fails while a cbe_tyzd of "0" passes and "-1" fails, so the first needs a
    // value above zero and the second accepts zero. Text that does not parse as a whole, such as
    // "12x" or "abc", fails both.
    const struct {
        const char *field, *text, *message; // "": the check passes
    } cases[] = {
        {"cbe_dd", "0", "桩身直径数据有错"},      {"cbe_dd", "12x", "桩身直径数据有错"},
        {"cbe_dd", "1200", ""},                   {"cbe_tyzd", "-1", "椭圆直段长度数据有错"},
        {"cbe_tyzd", "abc", "椭圆直段长度数据有错"}, {"cbe_tyzd", "0", ""},
    };
    for (const auto& c : cases) {
        const ChangeEffect e = fieldChanged(c.field, c.text);
        // Every edit clears the three result boxes, whether or not the check passes.
        EXPECT_EQ(e.clearedBoxes, (std::vector<std::string>{"edt_Quk", "edt_ra", "edt_percent"}));
        StatusLine line{"old", kBlack, false};
        e.status.applyTo(line);
        EXPECT_EQ(line.text, c.message) << c.field << " " << c.text;
        // A non-empty message turns the field red. A passing check sets it back to black.
        EXPECT_EQ(e.fields.colourOf(c.field), *c.message ? kRed : kBlack) << c.field << " " << c.text;
    }
}

// A new grid holds one layer, with defaults in row 1 (frk "25.00", qsrk "840.00") and empty rows
// beyond it. columnName maps a column constant to its stored field name.
TEST(RockLayerGrid, DefaultsAndTheLayerCount) {
    RockLayerGrid grid;
    EXPECT_EQ(grid.layerCount(), 1);
    EXPECT_EQ(grid.cell(1, kColFrk), "25.00");
    EXPECT_EQ(grid.cell(1, kColQsrk), "840.00");
    EXPECT_EQ(grid.cell(2, kColLayer), "");
    EXPECT_STREQ(columnName(kColSumQsrik), "strgrd14_Flo_SegemaQsrik");
    EXPECT_STREQ(columnName(kColC2Auto), "strgrd21_Flo_ChazhiC2");

    // Asking for 12 layers gives 9, the same cap layerCountOf applies. New rows get their layer
    // number, and their other cells stay empty.
    grid.setLayerCount(12);
    EXPECT_EQ(grid.layerCount(), 9);
    EXPECT_EQ(grid.cell(9, kColLayer), "9");
    EXPECT_EQ(grid.cell(9, kColLr), "");

    // A layer dropped and brought back keeps what was typed, not what was computed.
    grid.setCell(3, kColFrk, "40");
    grid.setCell(3, kColQsrik, "123");
    grid.setCell(3, kColQpk, "9000");
    // Row 3 is dropped by shrinking to 2 layers, then brought back by growing to 3. qpk comes back
    // with frk because it is an input column, while Qsrik is computed and comes back empty.
    grid.setLayerCount(2);
    grid.setLayerCount(3);
    EXPECT_EQ(grid.cell(3, kColFrk), "40");
    EXPECT_EQ(grid.cell(3, kColQpk), "9000");
    EXPECT_EQ(grid.cell(3, kColQsrik), "");
    EXPECT_EQ(grid.cell(3, kColLayer), "3");
}

// The default session computes to an edt_Quk of "16912". Choosing Manual must clear that result
// and apply the mode's hint, label colour, enabled controls and C1 column.
TEST(Module2Session, HandlersResetTheResultsAndKeepTheModeHint) {
    Session s;
    ASSERT_TRUE(s.compute(kMoment).ok());
    EXPECT_TRUE(s.calculated());
    EXPECT_EQ(s.box("edt_Quk"), "16912");

    s.chooseCoefficientMode(CoefficientMode::Manual);
    EXPECT_FALSE(s.calculated());
    EXPECT_EQ(s.box("edt_Quk"), "");
    EXPECT_EQ(s.status().text, "提示：指定的系数需自行确定其合理性");
    EXPECT_EQ(s.status().colour, kMagenta);
    EXPECT_EQ(s.modeLabelColour(), kMagenta);
    EXPECT_EQ(s.enabled(), (Enabled{true, false, false}));
    EXPECT_TRUE(s.columnVisible(kColC1));

    // Switching the basis away and back leaves the hint and the enabled controls as Manual set
    // them, so a basis change does not reset them.
    s.chooseStrengthBasis(StrengthBasis::GivenResistances);
    s.chooseStrengthBasis(StrengthBasis::RockStrength);
    EXPECT_EQ(s.status().text, "提示：指定的系数需自行确定其合理性");
    EXPECT_EQ(s.enabled(), (Enabled{true, false, false}));

    // Every other input resets the results too.
    const std::function<void(Session&)> changes[] = {
        [](Session& x) { x.chooseLayerCount(2); },
        [](Session& x) { x.chooseIntegrityBasis(IntegrityBasis::Index); },
        [](Session& x) { x.setGroundwater(false); },
        [](Session& x) { x.setSoftRock(true); },
        [](Session& x) { x.editCell(1, kColFrk, "30"); },
        [](Session& x) { x.setFieldText(kFieldD, "1200"); },
        [](Session& x) { x.chooseSection(SectionType::Oblong); },
    };
    // Each change gets its own freshly computed session, so one handler's reset cannot mask
    // another handler that forgets to reset.
    for (const auto& change : changes) {
        Session fresh;
        ASSERT_TRUE(fresh.compute(kMoment).ok());
        change(fresh);
        EXPECT_FALSE(fresh.calculated());
        EXPECT_EQ(fresh.box("edt_ra"), "");
    }
}

// A new window's status line is red and hidden. A note of the calculation keeps the line's
// colour, so the first note of a fresh window shows red; the short-socket note is always black,
// and a mode hint sets the colour the notes then keep.
TEST(Module2Session, StatusLineStartsRedSoAFirstNoteShowsRed) {
    // The status line of a new window is red, hidden and empty.
    const Session fresh;
    EXPECT_EQ(fresh.status().colour, kRed);
    EXPECT_FALSE(fresh.status().visible);
    EXPECT_EQ(fresh.status().text, "");

    // The first text is left empty, which produces the same note for layer 2 in the first three
    // cases. Only the colour differs, set by what ran before.
    const LayerTexts noDepth{"", "中风化", "较完整", "", "25", "", "", "", ""};
    const struct {
        std::function<void(Session&)> before;
        std::vector<LayerTexts> layers;
        const char* text;
        Colour colour;
    } cases[] = {
        {[](Session&) {}, {defaultLayer(), noDepth}, "第2层岩石嵌岩深度未输入，隐含取0.00", kRed},
        {[](Session& s) { s.chooseCoefficientMode(CoefficientMode::Manual); },
         {LayerTexts{"1", "", "", "", "25", "0.5", "0.04", "", ""}, LayerTexts{"", "", "", "", "25", "0.5", "0.04", "", ""}},
         "第2层岩石嵌岩深度未输入，隐含取0.00",
         kMagenta},
        {[](Session& s) {
             s.chooseCoefficientMode(CoefficientMode::Manual);
             s.chooseCoefficientMode(CoefficientMode::Automatic);
         },
         {defaultLayer(), noDepth},
         "第2层岩石嵌岩深度未输入，隐含取0.00",
         kBlack},
        {[](Session&) {}, {LayerTexts{"0.2", "中风化", "较完整", "", "25", "", "", "", ""}}, "桩身嵌岩深度<0.5m，不计侧阻力",
         kBlack},
    };
    // A new Session per case means the note's colour depends only on that case's before step. The
    // fourth case's single 0.2 m layer gives the short-socket note, which is black.
    for (const auto& c : cases) {
        Session s;
        c.before(s);
        s.enterLayers(c.layers);
        ASSERT_TRUE(s.compute(kMoment).ok()) << c.text;
        EXPECT_EQ(s.status().text, c.text);
        EXPECT_EQ(s.status().colour, c.colour) << c.text;
        EXPECT_TRUE(s.status().visible) << c.text;
    }
}

// Collapsed, Quk is hidden. Expanding shows it along with kColC1Used, which GivenResistances then
// hides. Collapsing again under GivenResistances hides Quk but keeps Qpk.
TEST(Module2Session, ExpandAndEditingFollowTheGrid) {
    Session s;
    EXPECT_FALSE(s.columnVisible(kColQuk));
    s.pressExpand();
    EXPECT_TRUE(s.expanded());
    EXPECT_TRUE(s.columnVisible(kColQuk));
    EXPECT_TRUE(s.columnVisible(kColC1Used));
    s.chooseStrengthBasis(StrengthBasis::GivenResistances);
    EXPECT_FALSE(s.columnVisible(kColC1Used));
    s.pressExpand();
    EXPECT_TRUE(s.columnVisible(kColQpk)) << "the resistances stay shown as inputs";
    EXPECT_FALSE(s.columnVisible(kColQuk));

    // editCell refuses a computed column and a row past the layer count, returning false. It
    // returns true and stores the text only for a shown, editable cell.
    EXPECT_FALSE(s.editCell(1, kColQuk, "1"));
    EXPECT_FALSE(s.editCell(2, kColLr, "1")) << "row 2 is not shown with one layer";
    EXPECT_TRUE(s.editCell(1, kColQpk, "9000"));
    EXPECT_EQ(s.grid().cell(1, kColQpk), "9000");
}

// The first compute succeeds and the book lines are saved. A second layer with an empty strength
// then makes compute stop with a red message.
TEST(Module2Session, AStopKeepsEarlierRowsButNoPile) {
    Session s;
    ASSERT_TRUE(s.compute(kMoment).ok());
    const auto book = s.documents().book().lines();
    s.enterLayers({defaultLayer(), LayerTexts{"1", "中风化", "较完整", "", "", "", "", "", ""}, defaultLayer()});
    const Outcome o = s.compute(kMoment);
    EXPECT_EQ(o.message, "第2层岩石单轴抗压强度值错");
    EXPECT_EQ(s.status().text, "第2层岩石单轴抗压强度值错");
    EXPECT_EQ(s.status().colour, kRed);
    // Layer 1's Qsrik, reached before the stop, stays filled, while layer 2's stays empty. The
    // result boxes are cleared, and neither the pile register nor the book gains anything.
    EXPECT_FALSE(s.grid().cell(1, kColQsrik).empty());
    EXPECT_TRUE(s.grid().cell(2, kColQsrik).empty());
    EXPECT_EQ(s.box("edt_Quk"), "");
    EXPECT_FALSE(s.calculated());
    EXPECT_EQ(s.documents().pileRegister().count(), 1);
    EXPECT_EQ(s.documents().book().lines(), book);
}

// Manual results show in magenta with one verdict, and Automatic results show in green with the
// other. The status line is cleared by the calculation itself.
TEST(Module2Session, ManualModeShowsMagentaResultsAndTheVerdict) {
    Session s;
    s.chooseCoefficientMode(CoefficientMode::Manual);
    ASSERT_TRUE(s.compute(kMoment).ok());
    EXPECT_EQ(s.boxColour(), kMagenta);
    EXPECT_STREQ(s.verdict(), "超规");
    EXPECT_EQ(s.status().text, "") << "the calculation clears the hint";
    s.chooseCoefficientMode(CoefficientMode::Automatic);
    ASSERT_TRUE(s.compute(kMoment).ok());
    EXPECT_EQ(s.boxColour(), kGreen);
    EXPECT_STREQ(s.verdict(), "合规");
    // Each successful compute registers one pile, so two runs give a count of 2.
    EXPECT_EQ(s.documents().pileRegister().count(), 2);
}

// A run's end is written as it stands: no handler runs, the check boxes stay, the cells follow
// in order (a later write of the same cell wins) and "计算" is offered again.
TEST(Module2Session, ARunsEndIsWrittenWithoutHandlersAndKeepsTheCheckBoxes) {
    Session s;
    s.setSoftRock(true);
    ASSERT_TRUE(s.compute(kMoment).ok());
    LayerWrite write;
    write.fields.section = SectionType::Rectangular;
    write.fields.d = "1200";
    write.fields.c = "800";
    write.fields.settings.mode = CoefficientMode::Manual;
    write.fields.settings.groundwater = false; // not part of the write
    write.layerCount = 1;
    // frk of row 1 is written twice. The later "35" must win.
    write.cells = {{1, kColFrk, "30"}, {1, kColLr, "2.5"}, {1, kColFrk, "35"}};
    write.boxes = {{kBoxQuk, "1"}, {kBoxRa, "2"}, {kBoxPercent, "3%"}};
    write.boxColour = kMagenta;
    write.status.showMessage("note", kBlack);
    // writeLayer runs no handler. The softRock set before stays, calculated is false, and no pile
    // is registered. The mode label still follows the written Manual mode.
    s.writeLayer(write);

    EXPECT_EQ(s.inputs().section, SectionType::Rectangular);
    EXPECT_EQ(s.fieldText(kFieldD), "1200");
    EXPECT_EQ(s.fieldText(kFieldC), "800");
    EXPECT_TRUE(s.inputs().settings.groundwater);
    EXPECT_TRUE(s.inputs().settings.softRock);
    EXPECT_EQ(s.grid().cell(1, kColFrk), "35");
    EXPECT_EQ(s.grid().cell(1, kColLr), "2.5");
    EXPECT_EQ(s.box(kBoxRa), "2");
    EXPECT_EQ(s.boxColour(), kMagenta);
    EXPECT_EQ(s.modeLabelColour(), kMagenta);
    EXPECT_EQ(s.status().text, "note");
    EXPECT_FALSE(s.calculated());
    EXPECT_EQ(s.documents().pileRegister().count(), 1);
}
