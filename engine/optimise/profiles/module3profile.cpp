/*
 * Module 3's optimisation profile is built on module 1's one-layer profile, adding one more loop
 * over equivalent-diameter methods. Option rows, row reading, loops, evaluation, grid cells and
 * recall all call module 1's code first, then add or replace the method-related parts. makeTables
 * builds one diameter rule per method, and stores the method that round piles use. keyOf attaches
 * each candidate's method, which then picks the rule in evaluate and feeds the module3 calculation
 * in calculate. Candidates that pass are then checked against the compliance verdict for their
 * section and method.
 */
#include "engine/optimise/profiles/module3profile.h"

#include "engine/optimise/options/rowreader.h"
#include "engine/optimise/profiles/inputlayer.h"
#include "engine/optimise/profiles/profilecells.h"
#include "engine/optimise/profiles/runcontext.h"

namespace sp::optimise {

using core::SectionType;
using Key = Module3Profile::Key;

namespace {

// Module 1's rows are kept except four: index 6 (socket depth, in mm or multiples of d), 9 and 10
// (integrity grade and index), and 13, which becomes the method row. Index 14 is left blank, and
// module 1's rows 14 and 15 move down to 15 and 16.
std::array<OptionRowTexts, 17> makeRows() {
    const std::span<const OptionRowTexts> one = profileOf(ModuleKind::Module1).optionRows();
    return {{
        one[0],
        one[1],
        one[2],
        one[3],
        one[4],
        one[5],
        {"嵌岩深度 hr(mm)", "2.0d", "3.0d", "1.0d", "矩形为短边倍数,也可直接输入数值(不可混用)"},
        one[7],
        one[8],
        {"岩体完整程度", "1", "2", "1", "完整1/较完整2/较破碎3"},
        {"岩体完整性指数", "0.56", "0.66", "0.10", "取值范围[0.35,1.00]"},
        one[11],
        one[12],
        {"等效直径算法", "1", "2", "1", "面积相等1/周长相等2/imax3/imin4/截面长边5/截面短边6/最大包络7/最小包络8"},
        {"", "", "", "", ""},
        one[14],
        one[15],
    }};
}

// These are the text file's value columns with their per-column layout settings; methodFileLayout
// points the layout at this array, so its order is the order written.
constexpr FileField kFileFields[] = {
    {kColDepth, 6, 4, false},    {kColFrk, 6, 4, false}, {kColIntegrity, 8, 2, true}, {kColProcess, 8, 2, true},
    {kColDeqMethod, 8, 2, true}, {kColDeq, 6, 4, false}, {kColRatio, 8, 2, true},     {kColZetaR, 7, 3, false},
    {kColRa, 7, 3, false},       {kColGrade, 8, 2, true}, {kColPsiC, 8, 2, true},     {kColRc, 7, 3, false},
    {kColRemark, 8, 1, true},
};

// The equivalent-diameter rule of each method, made once per run, and the method of round piles.
struct DeqRules : RunTables {
    // Indexed by the zero-based method number, the same index that loops() stores and keyOf
    // returns.
    std::array<module1::DeqRule, module3::kDeqMethodCount> rules;
    // Copied from the run context when one is given; otherwise it keeps its default, and keyOf
    // reads its method for round piles.
    RoundPileMethod round;
};

module3::DeqMethod methodOf(const Key& key) {
    return static_cast<module3::DeqMethod>(key.method);
}

// module1's fields are moved into the base part of module3::Inputs, then the method is set, so
// module 1's settings and module 3's method travel together.
module3::Inputs module3Inputs(module1::Inputs oneLayer, const Key& key) {
    module3::Inputs in;
    static_cast<module1::Inputs&>(in) = std::move(oneLayer);
    in.method = methodOf(key);
    return in;
}

} // namespace

std::span<const OptionRowTexts> Module3Profile::optionRows() const {
    // Built once on first use; being static, the returned span stays valid for the program's
    // lifetime.
    static const std::array<OptionRowTexts, 17> rows = makeRows();
    return rows;
}

// The method row is read only after module 1's rows succeed. Its start and end codes are bounded
// to 1–8 and its third figure is the step, so a row reading 0, 9, 1 gives methods 1 to 8.
bool Module3Profile::readRows(RowReader& read, Options& o, OptionsReading& reading) const {
    if (!Module1Profile::readRows(read, o, reading))
        return false;
    long long n[3] = {};
    if (!read.integers(kRow3Method, n))
        return false;
    o.methods = OptionRange::integers(clampCode(n[0], 1, 8), clampCode(n[1], 1, 8), n[2]);
    return true;
}

std::uint64_t Module3Profile::methodLoop(const Options& o) const {
    return o.methods.count();
}

// Module 1's loops, and the methods for the sections that are not round.
ModuleLoops Module3Profile::loops(const Options& o) const {
    // Each 1-based method code m is appended as m − 1; codes 1, 2, 3 add indices 0, 1, 2, which
    // keyOf later reads back by key.perSection.
    ModuleLoops loops = Module1Profile::loops(o);
    for (double m : o.methods.values())
        loops.perSection.push_back(static_cast<int>(m) - 1);
    return loops;
}

std::unique_ptr<const RunTables> Module3Profile::makeTables(const CandidateSpace&,
                                                            const RunContext* context) const {
    auto tables = std::make_unique<DeqRules>();
    if (context)
        tables->round = *context;
    // Each lambda captures its own method by value, so the rule at index m always computes with
    // method m.
    for (int m = 0; m < module3::kDeqMethodCount; ++m)
        tables->rules[static_cast<std::size_t>(m)] = [method = static_cast<module3::DeqMethod>(m)](
                                                         SectionType section, double first, double second,
                                                         double area, double perimeter) {
            return module3::equivalentDiameter(section, method, first, second, area, perimeter);
        };
    return tables;
}

// A non-negative perSection indexes the loop's method list; a negative one marks a round pile.
Key Module3Profile::keyOf(const CandidateSpace& space, const CandidateKey& key) const {
    // Round piles take the method the input layer shows.
    const int method = key.perSection >= 0
                           ? space.loops().perSection[static_cast<std::size_t>(key.perSection)]
                           : static_cast<int>(space.tables<DeqRules>().round.method);
    return {Module1Profile::keyOf(space, key), method};
}

CandidateInputs Module3Profile::inputs(const CandidateSpace& space, const CandidateKey& key,
                                       core::Precision precision) const {
    const Key k = keyOf(space, key);
    return module3Inputs(oneLayerInputs(space, k, precision), k);
}

bool Module3Profile::rowKeys(const CandidateSpace& space, const CandidateKey& key, core::Precision precision,
                             RowKeys& keys) const {
    return profileRowKeys(*this, space, key, precision, keys);
}

// Ap (mm²) × hr (mm) in m³.
double Module3Profile::socketVolume(const CandidateSpace& space, const CandidateKey& key) const {
    // A full evaluation is run only to get the geometry. Area in mm² becomes m², and hr in mm
    // becomes m: 785,398 mm² and 2,000 mm give 0.785 × 2 ≈ 1.57 m³.
    const Evaluation e = evaluate(space, keyOf(space, key));
    const double area = e.geometry.area / 1e6;
    return area * (e.geometry.hr / 1000.0);
}

Module3Profile::Evaluation Module3Profile::evaluate(const CandidateSpace& space, const Key& key) const {
    const DeqRules& tables = space.tables<DeqRules>();
    // Only passed candidates get the over-standard check; the others keep the evaluation's default
    // flag.
    Evaluation e = evaluateOneLayer(space, key, &tables.rules[static_cast<std::size_t>(key.method)]);
    if (e.passed)
        e.overStandard = overStandard(space, key);
    return e;
}

// The verdict depends only on the calculated section type and the method, not on any figures.
bool Module3Profile::overStandard(const CandidateSpace&, const Key& key) const {
    return module3::verdictOf(CandidateSpace::calculatedSection(key.kind), methodOf(key)) ==
           module3::ComplianceVerdict::OverStandard;
}

bool Module3Profile::overStandard(const CandidateSpace& space, const CandidateKey& key) const {
    return overStandard(space, keyOf(space, key));
}

std::string_view Module3Profile::cellText(const CandidateStore& store, const Key& key, const Evaluation& e,
                                          int column, char* buffer) const {
    // Round piles show "-" because they follow the input layer's method rather than the loop.
    if (column == kColDeqMethod)
        return key.kind == SectionType::Round ? "-" : module3::deqMethodShortName(methodOf(key));
    if (column == kColRemark)
        return module3::verdictText(e.overStandard ? module3::ComplianceVerdict::OverStandard
                                                   : module3::ComplianceVerdict::Compliant);
    return Module1Profile::cellText(store, key, e, column, buffer);
}

const std::array<ResultColumnInfo, 18>& Module3Profile::resultColumns() const {
    // Module 1's columns are copied once, and only the header of the last one (index 17) is
    // changed.
    static const std::array<ResultColumnInfo, 18> columns = [] {
        std::array<ResultColumnInfo, 18> c = profileOf(ModuleKind::Module1).resultColumns();
        c[17].header = "合规判定";
        return c;
    }();
    return columns;
}

ModuleCells* Module3Profile::cells(const CandidateStore& store, ModuleCellsRoom& room) const {
    return profileCells(*this, store, room);
}

namespace {

FileLayout methodFileLayout() {
    FileLayout layout;
    layout.width = 190;
    layout.bannerLeft = layout.bannerRight = 83;
    layout.heading1 =
        " 基    桩  桩身截面  桩身直径  椭圆直段  矩形长边  矩形短边  嵌岩深度  岩石强度  完整程度  成    桩  "
        "等效直径  等效直径  深 径 比  综合系数  桩承载力  桩混凝土  工艺系数  桩身强度  计算结果 ";
    // The two second headings differ only in the method column's label.
    layout.heading2Raw =
        " 编    号  类    型    d(mm)     c(mm)     a(mm)     b(mm)     lr(m)   frk(MPa)  或 指 数  工    艺  算 "
        "   法   deq(mm)    hr/d      ζr      Ra(kN)   强度等级    ψc      Rc(kN)   合规判定 ";
    layout.heading2Filtered =
        " 编    号  类    型    d(mm)     c(mm)     a(mm)     b(mm)     lr(m)   frk(MPa)  或 指 数  工    艺  方 "
        "   法   deq(mm)    hr/d      ζr      Ra(kN)   强度等级    ψc      Rc(kN)   合规判定 ";
    layout.fields = kFileFields;
    return layout;
}

} // namespace

const FileLayout& Module3Profile::fileLayout() const {
    static const FileLayout layout = methodFileLayout();
    return layout;
}

// If the method name cannot be recognised, methodPosition keeps whatever module 1's recall set.
Recall Module3Profile::recall(const RowCells& row) const {
    Recall r = Module1Profile::recall(row);
    module3::DeqMethod method = module3::kDefaultDeqMethod;
    if (module3::deqMethodFromShortName(row[kColDeqMethod], method))
        r.methodPosition = static_cast<int>(method);
    return r;
}

// The extras are filled only when a pointer is given; the method is written for non-round piles
// only.
module1::Outcome Module3Profile::calculate(const CandidateSpace& space, const CandidateKey& key,
                                           core::Precision precision, OneLayerFields* extras) const {
    const Key k = keyOf(space, key);
    const module3::Outcome outcome =
        module3::calculate(module3Inputs(oneLayerInputs(space, k, precision), k));
    if (extras) {
        extras->verdict = outcome.verdict;
        extras->boxColours = outcome.boxColours;
        // Round piles come first and leave the list alone; any later pile selected its method.
        if (key.kind != SectionType::Round)
            extras->method = methodOf(k);
    }
    return outcome;
}

} // namespace sp::optimise
