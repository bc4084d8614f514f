/*
 * Builds the site's hand-in book: a basis chapter, the pile-length table and one section per pile.
 * siteBook walks the piles in file order, pairing each with the design at the same index. A
 * designed pile gets its module's own section, recalculated from the designed inputs written as
 * field text, with a socket-division step before the module's steps and a toe check after them. A
 * pile without an answer gets only its inputs and its reason. Each section also gets a profile
 * drawing numbered by a counter shared across the walk. The clauses the sections cite are gathered
 * for the basis chapter, built last.
 */
#include "engine/site/sitebook.h"

#include "engine/site/sitedrawings.h"
#include "engine/core/geometry.h"
#include "engine/core/tables.h"
#include "engine/core/text.h"
#include "engine/module1/module1handin.h"
#include "engine/module2/module2handin.h"
#include "engine/report/handinassembly.h"
#include "engine/report/handinpieces.h"
#include "engine/report/reportdocuments.h"
#include "engine/site/moduleinputs.h"
#include "engine/site/sitecolumns.h"
#include "engine/site/sitetables.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace sp::site {

using handin::Entry;
using handin::FormulaLine;
using handin::PileSection;
using handin::Step;

namespace {

inline constexpr const char* kSiteBookTitle = "嵌岩桩桩长计算书";

std::string plain(double value) {
    return core::generalText(value);
}
// Elevations and lengths as the pile-length table shows them (m, two decimals), and to the mm.
std::string metres(long long mm) {
    return metresText(mm) + " m";
}
std::string exactMetres(long long mm) {
    return exactMetresText(mm);
}
// Forces as the table shows them, in whole kN.
std::string kiloNewtons(double kn) {
    // Rounded to no decimals, then digit-grouped.
    return handin::groupDigits(core::fixedText(kn, 15, 0)) + " kN";
}

// The separator goes only between items; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& items, const std::string& between) {
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k)
        text += (k > 0 ? between : std::string()) + items[k];
    return text;
}

const char* weatheringText(const std::optional<Weathering>& w) { return w ? weatheringName(*w) : ""; }

const char* integrityText(const std::optional<Integrity>& i) { return i ? integrityName(*i) : ""; }

const char* methodText(Method method) {
    return method == Method::C1C2 ? "多层嵌岩：各岩层按端阻、侧阻系数 C_{1}、C_{2} 计算"
                                  : "单层嵌岩：按综合系数 ζ_{r} 计算";
}

// The rule for the sound depth under the toe, with d left as a symbol; checkStep evaluates it
// through zoneBelow.
std::string zoneText(const Settings& settings) {
    return "max(" + plain(settings.belowTimes) + "d, " + plain(settings.belowMin) + " m)";
}

// ---- the design basis -----------------------------------------------------------------------

std::vector<Entry> settingEntries(const Settings& s, const core::Moment& at) {
    // When a reduction is on, the text names the factor it applies to C1 and C2.
    const auto yesNo = [](bool value, const char* factor) {
        return value ? std::string("考虑（C_{1}、C_{2} × ") + factor + "）" : std::string("不考虑");
    };
    // Strength basis, coefficient mode and both reductions appear only for C1C2, matching the
    // fixed choices severalSettings makes; the integrity basis shows for both methods.
    std::vector<Entry> entries{{"计算方法", methodText(s.method)}};
    if (s.method == Method::C1C2) {
        entries.push_back({"强度取值依据", "岩石单轴抗压强度标准值 f_{rk}"});
        entries.push_back({"端阻、侧阻系数", "程序自动插值"});
    }
    entries.push_back({"完整程度插值依据", s.integrityByIndex ? "岩体完整性指数 K_{v}" : "岩体完整程度"});
    if (s.method == Method::C1C2) {
        entries.push_back({"地下水折减", yesNo(s.groundwater, "0.85")});
        entries.push_back({"软质岩折减", yesNo(s.softRock, "0.8")});
    }
    entries.push_back({"桩身混凝土强度等级", core::gradeItem(s.grade)});
    entries.push_back({"成桩工艺", core::processItem(s.process)});
    entries.push_back({"桩底试算步长", std::to_string(s.step) + " mm"});
    entries.push_back({"最小有效嵌岩长度", std::to_string(s.minDepth) + " mm"});
    entries.push_back({"桩端以下完整基岩厚度", zoneText(s)});
    entries.push_back({"按坐标取孔的最大距离", plain(s.maxDistance) + " m"});
    entries.push_back({"计算时间", core::DateTimeText(at)});
    return entries;
}

// The rules of the design as a designer states them.
std::vector<std::string> ruleParagraphs(const Settings& s) {
    // Only step and minDepth are put into the rules' wording, in rules (3) and (6); rule (5) takes
    // one of two texts by method.
    const std::string step = std::to_string(s.step) + " mm";
    const std::string least = std::to_string(s.minDepth) + " mm";
    std::string capacity;
    if (s.method == Method::C1C2)
        capacity = "（5）承载力按多层岩石嵌岩桩计算：嵌岩段的每一完整岩段为一个计算岩层，l_{ri} "
                   "取该段长度，风化程度、"
                   "完整程度、K_{v} 与 f_{rk} 取该岩层的值，强度取岩石单轴抗压强度标准值，C_{1}、C_{2} "
                   "按程序自动插值，"
                   "折减按设计参数；嵌岩长度不足 0.5 m 时不计侧阻。试算到某桩底时岩层超过 9 "
                   "层而尚未得解者，该桩无解。";
    else
        capacity = "（5）承载力按单层岩石嵌岩桩计算：h_{r} 取嵌岩段各完整岩段长度之和，f_{rk} "
                   "取其中最小值，岩体完整程度"
                   "取其中最差者（完整、较完整、较破碎依次变差；按完整性指数时取最小 "
                   "K_{v}），截面、混凝土强度等级与成桩"
                   "工艺按本桩及设计参数。";
    // Eleven paragraphs numbered (1) to (11); `capacity` supplies (5), and zoneText fills (7).
    return {
        "（1）完整基岩：类别为岩、风化程度为中风化或微风化、完整程度为完整、较完整或较破碎，且 f_{rk} > 5 "
        "MPa 的岩层。"
        "土层、全风化与强风化岩、破碎与极破碎岩、溶洞及 f_{rk} ≤ 5 MPa 的岩层均不是完整基岩。",
        "（2）深度自孔口向下计，取整至 mm；桩顶深度 z_{0} = 孔口标高 − 桩顶标高。岩面 z_{r} "
        "取桩顶以下第一层完整基岩的"
        "顶面，桩顶已在完整基岩内时取桩顶。桩顶以下无完整基岩者无解。",
        "（3）桩底自岩面起每 " + step + " 试算一次（z = z_{r} + k × " + step +
            "），至钻孔底为止；桩底只取在完整基岩内。",
        "（4）嵌岩段 [z_{r}, z] "
        "按岩层界面分段，其完整基岩段为计算岩层；溶洞、软弱夹层等不完整段穿越而过，不计长度，"
        "不计阻力，并在桩长表中列出。",
        capacity,
        "（6）计算中止的桩底（如较破碎岩嵌入深度小于 1 m）不采用，继续向下试算。有效嵌岩长度不小于 " + least +
            " 且 R_{a}（未修约）≥ R_{a,req} 时承载力满足。",
        "（7）桩端以下 " + zoneText(s) + " 范围须在钻孔深度以内且全部为完整基岩；不满足时继续向下试算。",
        "（8）取同时满足（6）、（7）的最浅桩底。",
        "（9）桩身正截面受压承载力 R_{c} 按截面、混凝土强度等级与成桩工艺计算（两种方法相同）；R_{c} < N "
        "时不试算桩底，"
        "该桩无解。",
        "（10）孔内无承载力满足的桩底时无解，给出孔内最大 R_{a} "
        "及其桩底标高；有承载力满足的桩底而钻孔深度不足以确认"
        "桩端以下持力层时无解，给出满足承载力的最高桩底标高及钻孔须钻至的标高。",
        "（11）桩长 L = 桩顶标高 − 桩底标高。标高与长度以 m 计、保留两位小数，力以 kN 计、取整。",
    };
}

// Three parts in order: the standard and the cited clauses, the setting entries, and the rules.
handin::Chapter basisChapter(const Site& site, const std::vector<Design>& designs, const Settings& settings,
                             const core::Moment& at, const std::vector<std::string>& clauses) {
    handin::Chapter chapter;
    chapter.heading = "一、设计依据";
    handin::ChapterPart standard;
    standard.title = "规范与条文";
    standard.paragraphs.push_back(std::string(handin::kStandardTitle) + handin::kStandardNumber);
    // The clause line appears only when some pile section cited a clause.
    if (!clauses.empty())
        standard.paragraphs.push_back("采用条文：" + joined(clauses, "、"));
    // Every design without `ok` counts as unanswered; siteBook has already made designs one per
    // pile.
    const std::size_t answered = static_cast<std::size_t>(
        std::count_if(designs.begin(), designs.end(), [](const Design& d) { return d.ok; }));
    standard.paragraphs.push_back(
        "本场地钻孔 " + std::to_string(site.holes.size()) + " 个，桩 " + std::to_string(designs.size()) +
        " 根，一桩一孔，按各桩自身钻孔确定桩底；得出桩长 " + std::to_string(answered) + " 根，未得出桩长 " +
        std::to_string(designs.size() - answered) + " 根。");
    chapter.parts.push_back(std::move(standard));
    chapter.parts.push_back({"设计参数", {}, settingEntries(settings, at)});
    chapter.parts.push_back({"设计规则", ruleParagraphs(settings), {}});
    return chapter;
}

// ---- one pile -------------------------------------------------------------------------------

std::string pileHeading(const Pile& pile) {
    // A rectangle with equal sides is passed to the report heading as square.
    const bool square = core::isRectangular(pile.section) && pile.d == pile.c;
    // The heading is built for pile number 1, then the characters of the register's name for pile
    // 1 are cut from its front and replaced by this pile's own name.
    const std::string numbered = report::pileHeading(1, pile.section, square, plain(pile.d), plain(pile.c));
    const std::string number = report::PileRegister::pileName(1);
    return pile.name + numbered.substr(number.size());
}

// What every pile's inputs start with: its hole and what it must carry.
std::vector<Entry> siteEntries(const Borehole& hole, const Pile& pile) {
    std::vector<Entry> entries{
        {"钻孔", hole.name + "（孔口标高 " + metres(hole.collar) + "，孔底标高 " +
                     metres(hole.collar - hole.depth()) + "）"},
        {"桩顶标高", metres(pile.top)},
        {"单桩竖向承载力特征值要求 R_{a,req}", plain(pile.raRequired) + " kN"},
    };
    // N is listed only when the pile file gives it.
    if (pile.n)
        entries.push_back({"轴力设计值 N", plain(*pile.n) + " kN"});
    return entries;
}

// The socket cut at the strata boundaries, as a table, and how the module's inputs come of it.
Step socketStep(const Borehole& hole, const Design& design, const std::vector<SocketPiece>& pieces,
                const ModuleInputs& inputs, const Settings& settings) {
    Step step;
    step.title = "嵌岩段划分";
    // Depths below the collar are recovered from elevations. Example: collar 100000, rock head
    // 92500 and toe 90000 give zr 7500 and z 10000.
    const long long zr = hole.collar - *design.rockHead;
    const long long z = hole.collar - design.toe;
    step.lines.push_back({"岩面标高 " + exactMetres(*design.rockHead) + " m，桩底标高 " +
                              exactMetres(design.toe) + " m，入岩深度 z − z_{r} = " + exactMetres(z) + " − " +
                              exactMetres(zr) + " = " + exactMetres(design.socket) + " m",
                          ""});
    handin::Table table;
    table.headers = {"岩段",     "岩土名称", "顶标高 (m)", "底标高 (m)",   "长度 (m)",
                     "风化程度", "完整程度", "K_{v}",      "f_{rk} (MPa)", "计入"};
    // Lengths of counted pieces feed the sum line; passed pieces only decide whether the note is
    // added.
    std::vector<std::string> sound, passed;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const SocketPiece& p = pieces[k];
        const Stratum& s = hole.strata[p.stratum];
        table.rows.push_back({std::to_string(k + 1), s.name, exactMetres(hole.collar - p.top),
                              exactMetres(hole.collar - p.bottom), exactMetres(p.length()),
                              weatheringText(s.weathering), integrityText(s.integrity),
                              s.kv ? plain(*s.kv) : "", s.frk ? plain(*s.frk) : "",
                              p.sound ? "计入" : "穿越"});
        (p.sound ? sound : passed).push_back(exactMetres(p.length()));
    }
    step.table = std::move(table);
    std::string sum = "有效嵌岩长度 = ";
    // One sound piece shows just the total; several show "a + b = total". The total is the
    // design's soundLength, not a new sum.
    if (sound.size() > 1)
        sum += joined(sound, " + ") + " = ";
    step.lines.push_back({sum + exactMetres(design.soundLength) + " m", ""});
    if (inputs.method == Method::Zeta) {
        const module1::Pile& m = inputs.one;
        std::vector<std::string> frks, kvs;
        // Only sound pieces are listed, with a missing value shown as 0, as oneLayerPile reads it.
        for (const SocketPiece& p : pieces)
            if (p.sound) {
                frks.push_back(plain(hole.strata[p.stratum].frk.value_or(0.0)));
                kvs.push_back(plain(hole.strata[p.stratum].kv.value_or(0.0)));
            }
        // One value is shown alone; several show min(…) = the minimum the inputs already hold.
        const auto least = [](const std::vector<std::string>& values, double value) {
            return values.size() > 1 ? "min(" + joined(values, ", ") + ") = " + plain(value) : plain(value);
        };
        // hr is given in mm, the unit oneLayerFields writes it in.
        step.lines.push_back({"h_{r} = " + std::to_string(design.soundLength) +
                                  " mm；f_{rk} 取各岩段最小值 " + least(frks, m.frk) + " MPa",
                              ""});
        // Follows the same basis oneLayerPile used to choose the worst integrity.
        if (settings.integrityByIndex)
            step.lines.push_back({"K_{v} 取各岩段最小值 " + least(kvs, m.integrity.kv), ""});
        else
            step.lines.push_back(
                {std::string("岩体完整程度取各岩段最差者：") + core::integrityText(m.integrity.cls), ""});
    } else {
        // The count is layers.size(), which moduleInputs does not cap at nine.
        step.lines.push_back({"各计入岩段自上而下为计算岩层 1～" + std::to_string(inputs.layers.size()) +
                                  "，l_{ri} 取岩段长度",
                              ""});
    }
    // The note names the unsound strata from design.passes; `passed` only tells whether there were
    // any.
    if (!passed.empty())
        step.notes.push_back("穿越的不完整岩土（" + joined(design.passes, "、") + "）不计长度，不计阻力。");
    return step;
}

// Rc of a several-layer pile, which that module's book does not work: the one-layer module's
// formula, with the section's area the module found.
Step bodyStep(const module2::Values& v, const Settings& settings, double rc) {
    // fc and ψc come from the grade and process tables.
    const double fc = core::fcOf(settings.grade);
    const double psiC = core::psiCOf(settings.process, settings.grade);
    const std::string psi = core::fixedText(psiC, 3, 2);
    // The C40 remark is added only when this grade's ψc differs from the value at grade position 0
    // for the same process.
    const bool gradeRule = psiC != core::psiCOf(settings.process, 0);
    return {"桩身正截面受压承载力",
            {{std::string(core::gradeItem(settings.grade)) + " 混凝土 f_{c} = " + plain(fc) + " MPa；" +
                  core::processItem(settings.process) + " ψ_{c} = " + psi +
                  (gradeRule ? "（C40 及以上取 0.60）" : ""),
              ""},
             {"R_{c} = ψ_{c}·f_{c}·A_{p} = " + psi + " × " + plain(fc) + " × " + report::fixed(v.area, 2) +
                  " / 1000 = " + report::fixed(rc, 2) + " kN",
              "(5.7.1)"}},
            std::nullopt,
            {}};
}

// What the toe is checked for besides the capacity: the sound length, Ra against Ra,req, Rc
// against N and the sound ground under the toe.
Step checkStep(const Borehole& hole, const Pile& pile, const Design& design, const Settings& settings) {
    // Every line states its check as satisfied; only answeredSection calls this.
    Step step;
    step.title = "桩底验算";
    step.lines.push_back({"有效嵌岩长度 " + std::to_string(design.soundLength) + " mm ≥ " +
                              std::to_string(settings.minDepth) + " mm，满足",
                          ""});
    step.lines.push_back({"R_{a} = " + report::fixed(design.ra, 2) +
                              " kN ≥ R_{a,req} = " + plain(pile.raRequired) + " kN，满足",
                          ""});
    if (pile.n)
        step.lines.push_back(
            {"R_{c} = " + report::fixed(design.rc, 2) + " kN ≥ N = " + plain(*pile.n) + " kN，满足", ""});
    // zoneBelow gives the required depth of sound ground in mm; z is the toe's depth below the
    // collar.
    const long long zone = zoneBelow(pile, settings);
    const long long z = hole.collar - design.toe;
    std::vector<std::string> names;
    // Collects the strata overlapping [z, z + zone), each name once, in order down the hole.
    // Example: z 10000 and zone 5000 take every stratum with top < 15000 and bottom > 10000.
    for (std::size_t i = 0; i < hole.strata.size() && hole.topOf(i) < z + zone; ++i)
        if (hole.strata[i].bottom > z &&
            std::find(names.begin(), names.end(), hole.strata[i].name) == names.end())
            names.push_back(hole.strata[i].name);
    // pile.d is in mm and is rounded to a whole mm for the text.
    step.lines.push_back({"桩端以下完整基岩厚度 " + zoneText(settings) + " = max(" +
                              plain(settings.belowTimes) + " × " + exactMetres(std::llround(pile.d)) + ", " +
                              plain(settings.belowMin) + ") = " + exactMetres(zone) + " m",
                          ""});
    step.lines.push_back({"桩底标高 " + exactMetres(design.toe) + " m 以下至 " +
                              exactMetres(design.toe - zone) + " m 均为完整基岩（" + joined(names, "、") +
                              "），钻孔底标高 " + exactMetres(hole.collar - hole.depth()) + " m，满足",
                          ""});
    return step;
}

std::vector<std::string> designConclusions(const Design& design) {
    std::string text = "桩底标高 " + metres(design.toe) + "，桩长 " + metres(design.length) + "，入岩深度 " +
                       metres(design.socket) + "，有效嵌岩长度 " + metres(design.soundLength) + "，持力层为" +
                       design.toeStratum;
    // Passed strata are appended only when the socket crossed any.
    if (!design.passes.empty())
        text += "，嵌岩段穿越" + joined(design.passes, "、");
    return {text + "。"};
}

// A designed pile: its module's own section of the inputs the design took, with the socket's
// division before the module's steps and the checks of the toe after them.
PileSection answeredSection(const Borehole& hole, const Pile& pile, const Design& design,
                            const Settings& settings) {
    // The module runs on the designed inputs written as field text, so its section shows its own
    // working. Refusal throws logic_error, since the design accepted the same inputs.
    const ModuleInputs inputs = designedInputs(hole, pile, settings, design);
    PileSection section;
    if (inputs.method == Method::Zeta) {
        const module1::Outcome outcome = module1::calculate(oneLayerFields(pile, inputs));
        if (!outcome.ok())
            throw std::logic_error("pile " + pile.name + ": the one-layer module refuses the designed pile");
        section = module1::pileSection(outcome.values, 1);
    } else {
        const module2::Outcome outcome = module2::calculate(severalLayerFields(pile, inputs));
        if (!outcome.ok())
            throw std::logic_error("pile " + pile.name +
                                   ": the several-layer module refuses the designed pile");
        section = module2::pileSection(outcome.values, 1);
        // module2's book does not work Rc, so bodyStep is appended and clause 5.7.1 is cited for
        // it.
        section.steps.push_back(bodyStep(outcome.values, settings, design.rc));
        section.clauses.push_back("5.7.1");
    }
    // The socket is recut over the same range designedInputs used, for the division table.
    std::vector<SocketPiece> pieces;
    cutSocket(hole, hole.collar - *design.rockHead, hole.collar - design.toe, pieces);
    // Inserting at the front puts the division before the module's steps; the toe check goes last.
    section.steps.insert(section.steps.begin(), socketStep(hole, design, pieces, inputs, settings));
    section.steps.push_back(checkStep(hole, pile, design, settings));
    // Site entries come first, followed by the module's own inputs.
    std::vector<Entry> entries = siteEntries(hole, pile);
    entries.insert(entries.end(), section.inputs.begin(), section.inputs.end());
    section.inputs = std::move(entries);
    // The design's conclusions follow the module's own.
    const std::vector<std::string> more = designConclusions(design);
    section.conclusions.insert(section.conclusions.end(), more.begin(), more.end());
    return section;
}

// A pile without an answer: what it is and why, with the figures the design found; no steps.
PileSection unansweredSection(const Borehole& hole, const Pile& pile, const Design& design) {
    // No module runs here: only the inputs, the rock head when found, and Rc.
    PileSection section;
    section.inputs = siteEntries(hole, pile);
    section.inputs.push_back({"截面", core::sectionItemText(pile.section)});
    if (design.rockHead)
        section.inputs.push_back({"岩面标高", metres(*design.rockHead)});
    section.inputs.push_back({"桩身正截面受压承载力 R_{c}", kiloNewtons(design.rc)});
    std::string reason =
        std::string("未得出桩长（") + reasonLabel(design.reason) + "）：" + remarkText(design);
    // For an Rc failure, the comparison with N is added when N is given.
    if (design.reason == Reason::Rc && pile.n)
        reason += "；R_{c} = " + kiloNewtons(design.rc) + " < N = " + plain(*pile.n) + " kN";
    section.conclusions.push_back(reason + "。");
    return section;
}

PileSection pileSection(const Site& site, std::size_t index, const Design& design, const Settings& settings,
                        int& figures) {
    const Pile& pile = site.piles[index];
    // at() throws if the pile's hole index is out of range.
    const Borehole& hole = site.holes.at(pile.hole);
    PileSection section =
        design.ok ? answeredSection(hole, pile, design, settings) : unansweredSection(hole, pile, design);
    section.pileName = pile.name;
    section.heading = pileHeading(pile) + "（钻孔 " + hole.name + "）";
    handin::Drawing drawing = site::pileProfile(hole, pile, design, settings);
    // Pre-increment numbers figures from 1 across the whole book; an empty caption gets a default
    // one.
    drawing.caption = "图 " + std::to_string(++figures) + "  " +
                      (drawing.caption.empty() ? pile.name + " 桩身与钻孔剖面" : drawing.caption);
    section.drawing = std::move(drawing);
    return section;
}

} // namespace

handin::HandInBook siteBook(const Site& site, const std::vector<Design>& designs, const Settings& settings,
                            const handin::TitleBlock& title, const core::Moment& at) {
    // Designs are matched to piles by index, so the counts must agree; otherwise
    // std::invalid_argument is thrown.
    if (designs.size() != site.piles.size())
        throw std::invalid_argument("a site book needs one design for each pile");
    handin::HandInBook book;
    book.title = title;
    // A date from `at` is filled in only when the title block gives none.
    if (book.title.date.empty())
        book.title.date = report::bookDate(at);
    book.bookTitle = kSiteBookTitle;
    book.tableHeading = "二、桩长表";
    book.pilesHeading = "三、单桩计算";
    book.pileHeadings.bracketed = true;
    book.pileHeadings.first = 1;
    book.pileTable = tableSheet(site, designs);

    int figures = 0;
    std::vector<std::string> clauses;
    book.piles.reserve(site.piles.size());
    // Clauses are kept once each, in first-seen order, with a linear search.
    for (std::size_t k = 0; k < site.piles.size(); ++k) {
        book.piles.push_back(pileSection(site, k, designs[k], settings, figures));
        for (const std::string& clause : book.piles.back().clauses)
            if (std::find(clauses.begin(), clauses.end(), clause) == clauses.end())
                clauses.push_back(clause);
    }
    // Sorted as strings before they reach the basis chapter.
    std::sort(clauses.begin(), clauses.end());
    // Built last, because it needs the collected clauses.
    book.chapters.push_back(basisChapter(site, designs, settings, at, clauses));
    return book;
}

} // namespace sp::site
