/*
 * Module 1's profile of the optimisation: it supplies the sixteen option rows with their default
 * texts, reads the module's own rows (basis, class, index, grade, process) into ranges of Options,
 * and turns grades and processes into loops nested inside integrity. A candidate key becomes a Key
 * through keyOf, then either the window's field texts (oneLayerInputs) or a module1::Pile
 * evaluated through the one-layer arithmetic. The Evaluation feeds the sort and filter keys and
 * the result cells. writeBack recomputes the last candidate, and after a stop the one decoded from
 * index passed − 1, and leaves the shared finishing to finishWriteBack.
 */
#include "engine/optimise/profiles/module1profile.h"

#include "engine/core/numbers.h"
#include "engine/core/sectioncheck.h"
#include "engine/core/tables.h"
#include "engine/core/zetar.h"
#include "engine/optimise/options/rowreader.h"
#include "engine/optimise/profiles/inputlayer.h"
#include "engine/optimise/profiles/profilecells.h"
#include "engine/optimise/results/fasttext.h"

#include <charconv>

namespace sp::optimise {

using core::SectionType;

namespace {

// Default texts of each row, indexed by OptionRow: item, smallest, largest, step, note. Row 13 is
// blank, and the two filter rows have no step.
constexpr std::array<OptionRowTexts, 16> kRows = {{
    {"桩身截面类型", "1", "4", "1", "圆桩1/椭圆桩2/矩形桩3/方桩4"},
    {"桩身直径 d(mm)", "1000", "2000", "500", "桩径取值范围"},
    {"椭圆直段长度 c(mm)", "1000", "2000", "500", "椭圆直段取值范围"},
    {"矩形桩长边尺寸 a(mm)", "2000", "3000", "500", "矩形桩长边取值范围"},
    {"矩形桩短边尺寸 b(mm)", "1000", "2000", "500", "矩形桩短边取值范围"},
    {"方桩边长 a(mm)", "1000", "2000", "500", "方桩边长取值范围"},
    {"嵌岩深度 hr(mm)", "1.0d", "3.0d", "1.0d", "矩形为短边倍数,也可直接输入数值(不可混用)"},
    {"岩石强度 frk(MPa)", "35.00", "40.00", "5.00", "岩石单轴抗压强度标准值取值应大于0"},
    {"自动插值依据", "1", "2", "1", "岩体完整程度1/岩体完整性指数2"},
    {"岩体完整程度", "1", "3", "1", "完整1/较完整2/较破碎3"},
    {"岩体完整性指数", "0.46", "0.66", "0.10", "取值范围[0.35,1.00]"},
    {"混凝土强度等级", "C25", "C30", "5", "混凝土强度等级范围C25～C60"},
    {"成桩工艺", "1", "2", "1", "人工挖孔1/泥浆护壁2/后注浆3/水下浇筑4"},
    {"", "", "", "", ""},
    {"筛选 Ra(kN)", "10000", "11000", "", "筛选条件一，输入0不起控制作用"},
    {"筛选 Rc(kN)", "6000", "8000", "", "筛选条件二，输入0不起控制作用"},
}};

constexpr FileField kFileFields[] = {
    {kColDepth, 6, 4, false},   {kColFrk, 6, 4, false},   {kColIntegrity, 8, 2, true}, {kColProcess, 8, 2, true},
    {kColDeqMethod, 8, 2, true}, {kColDeq, 6, 4, false},   {kColRatio, 8, 2, true},     {kColZetaR, 7, 3, false},
    {kColRa, 7, 3, false},      {kColGrade, 8, 2, true},  {kColPsiC, 8, 2, true},      {kColRc, 7, 2, false},
};

// Position in the window's grade list, C25 at 0: "C30" gives digits "30", then 30, then (30 − 25)
// / 5 = 1. A cell shorter than two bytes, or one whose first byte is not ASCII, has no position.
std::optional<int> gradePositionOf(const std::string& cell) {
    // The number formed by the second and third characters, as "C30" gives 30.
    if (cell.size() < 2 || static_cast<unsigned char>(cell[0]) >= 0x80)
        return std::nullopt;
    // At most two characters are taken, so "C305" reads as "30", while "C3" reads as "3".
    const std::string digits = cell.substr(1, 2);
    int grade = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), grade);
    // Both taken characters must parse; "C3a" stops at "a" and has no position.
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return (grade - 25) / 5;
}

// Grades step by five from C25; the list ends at C60: a smallest grade above it is taken as C60
// rather than left to point past the list, as a largest grade above it is.
OptionRange gradeRange(const long long (&n)[3]) {
    // Bounds and step round down to multiples of five, and a step under five becomes five: {27,
    // 63, 7} gives min 25, max 60 and step 5.
    long long min = n[0] / 5 * 5;
    long long max = n[1] / 5 * 5;
    const long long step = n[2] < 5 ? 5 : n[2] / 5 * 5;
    // Only the smallest grade is raised to C25; a largest grade under 25 is left as it is.
    min = clampCode(min, 25, 60);
    if (max > 60)
        max = 60;
    return OptionRange::integers(min, max, step);
}

} // namespace

std::span<const OptionRowTexts> Module1Profile::optionRows() const {
    return kRows;
}

// The process row is the last of the value rows; row 13 is blank and rows 14 and 15 are filters.
int Module1Profile::lastValueRow() const {
    return kRowProcess;
}

int Module1Profile::filterRaRow() const {
    return kRowFilterRa;
}

// Module 1 filters on Rc as well as Ra.
std::optional<int> Module1Profile::filterRcRow() const {
    return kRowFilterRc;
}

// Rows are read in the order basis, class, index, grade, process, and the first failure returns
// false. A cell that is not a number is recorded through the reader's error; a failed range check
// is recorded in `reading`. Steps pass as read, and only the bounds are brought into each list's
// code range.
bool Module1Profile::readRows(RowReader& read, Options& o, OptionsReading& reading) const {
    long long n[3] = {};
    double x[3] = {};
    if (!read.integers(kRowBasis, n))
        return false;
    // Both bounds pass through clampCode with the list's codes, 1-2 here and 1-3 for classes.
    o.bases = OptionRange::integers(clampCode(n[0], 1, 2), clampCode(n[1], 1, 2), n[2]);

    if (!read.integers(kRowClass, n))
        return false;
    o.classes = OptionRange::integers(clampCode(n[0], 1, 3), clampCode(n[1], 1, 3), n[2]);

    if (!read.decimals(kRowIndex, x))
        return false;
    // Only the two bounds are checked, not the step. The limit lies a hair below 0.35, so
    // 0.3499995 still passes.
    if (x[0] < 0.349999 || x[1] < 0.349999) {
        reading = checkFailed(kRowIndex, "岩体完整性指数不能小于0.35");
        return false;
    }
    // 1.0 itself is allowed, matching the row's note "[0.35,1.00]".
    if (x[0] > 1.0 || x[1] > 1.0) {
        reading = checkFailed(kRowIndex, "岩体完整性指数不能大于1");
        return false;
    }
    o.indices = OptionRange::decimals(x[0], x[1], x[2]);

    if (!read.grades(n))
        return false;
    o.grades = gradeRange(n);

    if (!read.integers(kRowProcess, n))
        return false;
    // Process codes 1-4, the four processes named in the row's note.
    o.processes = OptionRange::integers(clampCode(n[0], 1, 4), clampCode(n[1], 1, 4), n[2]);
    return true;
}

// Candidates of one size: depths × frk × integrities × grades × processes, each product saturating
// instead of wrapping. For example, 3 × 2 × 5 × 2 × 2 gives 120.
std::uint64_t Module1Profile::candidatesPerSize(const Options& o, std::uint64_t integrities) const {
    const std::uint64_t perIntegrity = timesSaturating(o.depth.count(), o.frk.count());
    return timesSaturating(timesSaturating(timesSaturating(perIntegrity, integrities), o.grades.count()),
                           o.processes.count());
}

// Basis 1 takes `value` as class code 1-3 and stores position code − 1 with its name. Basis 2
// formats the index as the field shows it and reads that text back strictly. It is valid only when
// the read succeeds and integrityOfIndex assigns a class.
IntegrityValue Module1Profile::integrityValue(int basis, double value) const {
    IntegrityValue v;
    v.basis = basis;
    if (basis == 1) {
        v.cls = static_cast<core::IntegrityClass>(static_cast<int>(value) - 1);
        v.text = core::integrityText(v.cls);
        return v;
    }
    v.text = core::fixedText(value, 10, 2);
    const auto kv = core::readStrict(v.text);
    v.kv = kv.value_or(0.0);
    const core::IndexIntegrity reading = core::integrityOfIndex(v.kv);
    v.valid = kv.has_value() && reading.verdict == core::IndexIntegrity::Verdict::Class;
    v.cls = reading.cls;
    return v;
}

// The grades, then the processes, inside the integrity loop.
ModuleLoops Module1Profile::loops(const Options& o) const {
    // perIntegrity[0] holds grade positions and perIntegrity[1] process positions, in the same
    // order as the ranges' values: grade 30 → 1, process 3 → 2.
    ModuleLoops loops;
    std::vector<int>& grades = loops.perIntegrity[0];
    std::vector<int>& processes = loops.perIntegrity[1];
    grades.clear();
    processes.clear();
    for (double g : o.grades.values())
        grades.push_back((static_cast<int>(g) - 25) / 5);
    for (double p : o.processes.values())
        processes.push_back(static_cast<int>(p) - 1);
    return loops;
}

// Field texts come from the candidate space's stored texts, so the window receives exactly what
// each value's cell shows. A round pile's c field is "0".
module1::Inputs Module1Profile::oneLayerInputs(const CandidateSpace& space, const Key& key,
                                               core::Precision precision) const {
    module1::Inputs in;
    in.section = CandidateSpace::calculatedSection(key.kind);
    in.d = space.firstValue(key).text;
    in.c = key.kind == SectionType::Round ? "0" : space.secondValue(key).text;
    in.hr = space.depthText(key);
    in.grade = key.grade;
    in.process = key.process;
    in.frk = space.frkValue(key).text;
    in.integrity = space.integrityValue(key).text;
    in.precision = precision;
    return in;
}

CandidateInputs Module1Profile::inputs(const CandidateSpace& space, const CandidateKey& key,
                                       core::Precision precision) const {
    return oneLayerInputs(space, keyOf(space, key), precision);
}

// Module 1 has no deq rule of its own, so module1::evaluate runs without one.
Module1Profile::Evaluation Module1Profile::evaluate(const CandidateSpace& space, const Key& key) const {
    return evaluateOneLayer(space, key, nullptr);
}

bool Module1Profile::rowKeys(const CandidateSpace& space, const CandidateKey& key, core::Precision precision,
                             RowKeys& keys) const {
    return profileRowKeys(*this, space, key, precision, keys);
}

// Ap (mm²) × hr (mm) in m³.
double Module1Profile::socketVolume(const CandidateSpace& space, const CandidateKey& key) const {
    // Example: a round pile of d 1000 has Ap ≈ 785398 mm², which becomes 0.785398 m²; with hr 2000
    // mm the volume is ≈ 1.571 m³.
    const Evaluation e = evaluate(space, keyOf(space, key));
    const double area = e.geometry.area / 1e6;
    return area * (e.geometry.hr / 1000.0);
}

// The candidate's pile in numbers, each as its field reads back, evaluated as the calculation
// evaluates it; which message a failing candidate gets comes from the calculation itself.
Module1Profile::Evaluation Module1Profile::evaluateOneLayer(const CandidateSpace& space, const Key& key,
                                                            const module1::DeqRule* rule) const {
    module1::Pile pile;
    pile.section = CandidateSpace::calculatedSection(key.kind);
    pile.d = space.firstValue(key).number;
    pile.c = key.kind == SectionType::Round ? 0.0 : space.secondValue(key).number;
    // The depth field read once per value, for a base of 1 mm: a multiple's factor × 1 is the
    // factor itself, so the product below is the very product the reading forms for the
    // candidate's d, or the shorter side of its rectangle.
    const DepthValue& depthValue = space.depthValue(key);
    const core::SocketDepth& read =
        pile.section == SectionType::Rectangular ? depthValue.perMillimetreB : depthValue.perMillimetreD;
    // A depth that did not read gets module1::kUnread, which module1::evaluate receives as it
    // stands.
    if (read.status != core::SocketDepth::Status::Ok)
        pile.hr = module1::kUnread;
    else if (read.givenAsMultiple)
        pile.hr = read.hr * module1::multipleBase(pile.section, pile.d, pile.c);
    else
        pile.hr = read.hr;
    pile.frk = space.frkValue(key).number;
    const IntegrityValue& integrity = space.integrityValue(key);
    // Basis 1 passes the named class, and basis 2 the index that was read back.
    pile.integrity = integrity.basis == 1 ? module1::Integrity::named(integrity.cls)
                                          : module1::Integrity::index(integrity.kv);
    pile.grade = key.grade;
    pile.process = key.process;

    // Only a caller with a rule (module 3) reaches module1::evaluate with one.
    const module1::Evaluation found = rule ? module1::evaluate(pile, *rule) : module1::evaluate(pile);
    Evaluation e;
    e.passed = found.passed();
    e.first = found.first;
    e.second = found.second;
    e.exchanged = found.exchanged;
    e.geometry = found.geometry;
    e.geometry.depthGivenAsMultiple = read.givenAsMultiple;
    e.capacity = found.capacity;
    return e;
}

// Ra and Rc are taken as their seven-digit cells at the run's precision read back, so sorting and
// filtering use the figures the table shows.
RowKeys Module1Profile::keys(const Evaluation& e, core::Precision precision) const {
    return {precisionTextValue(e.capacity.ra, precision, 7), precisionTextValue(e.capacity.rc, precision, 7)};
}

// Each returned view either points into the space's stored texts, into a literal, or into `out`,
// so it stays good only while those do. Columns without a case return an empty view.
std::string_view Module1Profile::cellText(const CandidateStore& store, const Key& key, const Evaluation& e,
                                          int column, char* out) const {
    const CandidateSpace& space = store.space();
    const core::Precision precision = store.precision();
    switch (column) {
    case kColRa:
        return {out, writePrecisionText(out, e.capacity.ra, precision, 7)};
    case kColRc:
        return {out, writePrecisionText(out, e.capacity.rc, precision, 7)};
    case kColDepth:
        return space.depthText(key);
    case kColFrk:
        return space.frkValue(key).text;
    case kColBasis:
        // The basis is shown as its code, "1" or "2".
        return space.integrityValue(key).basis == 1 ? "1" : "2";
    case kColIntegrity:
        return space.integrityValue(key).text;
    case kColProcess:
        return core::processShortText(key.process);
    case kColDeqMethod:
        // Module 1 always takes deq by equal areas.
        return "面积相等";
    case kColDeq:
        return {out, writeFixedText(out, e.geometry.deq, 7, 0)};
    case kColRatio:
        return {out, writeFixedText(out, e.geometry.ratioToDeq, 7, 2)};
    case kColZetaR:
        return {out, writeFixedText(out, e.capacity.zetaR, 7, 4)};
    case kColGrade:
        return core::gradeItem(key.grade);
    case kColPsiC:
        // The ψc the calculation took for Rc, as the pile table prints it.
        return {out, writeFixedText(out, e.capacity.psiC, 3, 2)};
    default:
        return {};
    }
}

// The 18 columns as component, header, width and centring; module 2 copies these and replaces the
// headers from column 5 on.
const std::array<ResultColumnInfo, 18>& Module1Profile::resultColumns() const {
    static const std::array<ResultColumnInfo, 18> columns = {{
        {"01_Str_YHzhuangbianhao", "桩编号", 70, true},
        {"02_Str_YHjiemianleixing", "截面类型", 70, true},
        {"03_Str_YHzhuangD", "d|a(mm)", 80, true},
        {"04_Str_YHtuoyuanzhiduanC", "c|b(mm)", 70, true},
        {"05_Str_YHRa", "Ra(kN)", 70, true},
        {"06_Str_YHRc", "Rc(kN)", 70, true},
        {"07_Str_YHzhuangHr", "hr(mm)", 70, true},
        {"08_Str_YHfrk", "frk(MPa)", 70, true},
        {"09_Str_YHczyj", "插值依据", 70, true},
        {"10_Str_YHwzcd", "完整程度", 70, true},
        {"11_Str_YHczgy", "成桩工艺", 70, true},
        {"12_Str_YHjmdxlx", "等效算法", 70, true},
        {"13_Str_YHzhuangDeq", "deq(mm)", 70, true},
        {"14_Str_YHsjb", "hr/deq", 70, true},
        {"15_Str_YHkesair", "ζr", 70, true},
        {"16_Str_YHhnt", "混凝土", 70, true},
        {"17_Str_YHPsai", "ψc", 70, true},
        {"18_Str_YHBeizhu", "备注", 0, false},
    }};
    return columns;
}

ModuleCells* Module1Profile::cells(const CandidateStore& store, ModuleCellsRoom& room) const {
    return profileCells(*this, store, room);
}

namespace {

// The two heading lines are fixed-width texts whose blocks sit above the file's columns; the raw
// and filtered files share the second line.
FileLayout oneLayerFileLayout() {
    FileLayout layout;
    layout.heading1 =
        " 基    桩  桩身截面  桩身直径  椭圆直段  矩形长边  矩形短边  嵌岩深度  岩石强度  完整程度  成    桩  "
        "等效直径  等效直径  深 径 比  综合系数  桩承载力  桩混凝土  工艺系数  桩身强度 ";
    layout.heading2Raw = layout.heading2Filtered =
        " 编    号  类    型    d(mm)     c(mm)     a(mm)     b(mm)     lr(m)   frk(MPa)  或 指 数  工    艺  算 "
        "   法   deq(mm)    hr/d      ζr      Ra(kN)   强度等级    ψc      Rc(kN)  ";
    layout.fields = kFileFields;
    return layout;
}

} // namespace

// Built once on first use and shared by every call.
const FileLayout& Module1Profile::fileLayout() const {
    static const FileLayout layout = oneLayerFileLayout();
    return layout;
}

// A saved result row is turned back into field texts and list positions. The grade's position
// comes from gradePositionOf. The process position is the last short text that matches; with no
// match it stays as Recall leaves it.
Recall Module1Profile::recall(const RowCells& row) const {
    Recall r;
    recallSection(row, r);
    r.depth = row[kColDepth];
    r.frk = row[kColFrk];
    r.gradePosition = gradePositionOf(row[kColGrade]);
    for (int p = 0; p < core::kProcessCount; ++p)
        if (row[kColProcess] == core::processShortText(p))
            r.processPosition = p;
    r.integrity = row[kColIntegrity];
    return r;
}

// Module 1's window shows nothing beyond its Outcome, so `extras` is not filled.
module1::Outcome Module1Profile::calculate(const CandidateSpace& space, const CandidateKey& key,
                                           core::Precision precision, OneLayerFields*) const {
    return module1::calculate(oneLayerInputs(space, keyOf(space, key), precision));
}

void Module1Profile::writeBack(const RunEnding& ending, InputLayerState& s) const {
    // The layer is replaced by fresh one-layer fields before anything else is written into it.
    OneLayerFields& layer = s.layer.emplace<OneLayerFields>();
    const CandidateSpace& space = ending.space;
    const CandidateKey lastKey = space.decode(ending.last);
    layer.fields = oneLayerInputs(space, keyOf(space, lastKey), ending.precision);
    // The outcome is the last candidate's full calculation, including its message and any rewrites
    // of d and c.
    layer.outcome = calculate(space, lastKey, ending.precision, &layer);
    std::optional<module1::Outcome> previous;
    if (needsPrevious(ending))
        previous = calculate(space, space.decode(ending.passed - 1), ending.precision, nullptr);
    // Every passing candidate shows these four fields in black; C is added only when a pile that
    // is not round passed.
    static constexpr const char* kChecked[] = {module1::kFieldD, module1::kFieldHr, module1::kFieldIntegrity,
                                               module1::kFieldFrk};
    static constexpr const char* kBoxes[] = {module1::kBoxDeq, module1::kBoxRatio, module1::kBoxZetaR,
                                             module1::kBoxRa, module1::kBoxRc};
    const WriteBackFields names{kChecked, module1::kFieldD, module1::kFieldC, kBoxes};
    // The calculation's rewrites of d and c go into the fields that the window receives.
    finishWriteBack(ending, s, names, layer.outcome, previous, layer.fields.d, layer.fields.c);
}

} // namespace sp::optimise
