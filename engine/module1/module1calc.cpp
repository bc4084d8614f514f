#include "engine/module1/module1calc.h"

#include "engine/core/calculationrun.h"
#include "engine/core/numbers.h"
#include "engine/core/zetar.h"

namespace sp::module1 {

using namespace sp::core;

namespace {

constexpr const char* kMsgDepth = "嵌岩深度数据有错";
constexpr const char* kMsgIndex = "岩体完整性指数有错";
constexpr const char* kMsgBroken = "破碎、极破碎岩体不适用嵌岩桩";
constexpr const char* kMsgShort1m = "较破碎岩体上嵌入深度小于1m";
constexpr const char* kMsgShortD = "较破碎岩体上嵌入深度小于1倍桩径";
constexpr const char* kMsgHintDeq = "提示：较破碎岩体上嵌入深度小于1倍折算直径";
constexpr const char* kMsgFrk = "岩石单轴抗压强度值有错";

// Module 1's run can also end in the generic conversion-error report, for a text no check guards.
class Run : public CalculationRun<Outcome> {
public:
    bool unread(const char* field, const char* label, const std::string& text) {
        out.kind = OutcomeKind::Conversion;
        out.field = field;
        out.unreadText = text;
        out.message = conversionMessage(label, text);
        return false;
    }
};

// The field texts and choices as the calculation found them.
void recordInputs(Values& v, const Inputs& in) {
    v.section = in.section;
    v.dText = in.d;
    v.cText = in.c;
    v.hrText = in.hr;
    v.integrityText = in.integrity;
    v.grade = in.grade;
    v.process = in.process;
    v.precision = in.precision;
    v.frk = readLenient(in.frk);
}

// Whether the evaluation stopped on the field for the reason.
bool stoppedOn(const Evaluation& e, Field field, Reason reason) {
    return e.stop == Stop{field, reason};
}

// hr, read against d (or the short side b of a rectangle), and the section's geometry from it.
bool takeDepth(Run& run, const Inputs& in, const Reading& r, const Evaluation& e) {
    if (r.depth.status == SocketDepth::Status::FactorUnread)
        return run.unread(kFieldHr, "桩身嵌岩深度hr", in.hr);
    if (stoppedOn(e, Field::Hr, Reason::Invalid))
        return run.stop(kFieldHr, kMsgDepth);
    run.pass(kFieldHr);
    Values& v = run.out.values;
    v.geometry = e.geometry;
    v.geometry.depthGivenAsMultiple = r.depth.givenAsMultiple;
    return true;
}

// The integrity as a class name or as the index Kv; the status line then names the rock.
bool takeIntegrity(Run& run, const Inputs& in, const Reading& r, const Evaluation& e) {
    Values& v = run.out.values;
    v.hardness = hardnessOf(v.frk);
    if (r.integrityUnread)
        return run.unread(kFieldIntegrity, "岩体完整程度(或完整性指数)", in.integrity);
    const Integrity& given = r.pile.integrity;
    v.integrityGivenAsIndex = given.byIndex;
    if (given.byIndex)
        v.kv = given.kv;
    if (stoppedOn(e, Field::Integrity, Reason::Invalid))
        return run.stop(kFieldIntegrity, v.hardness + "," + kMsgIndex);
    if (stoppedOn(e, Field::Integrity, Reason::BrokenRock))
        return run.stop(kFieldIntegrity, kMsgBroken);
    v.integrity = e.integrity;
    run.out.fields.setColour(kFieldIntegrity, kBlack);
    run.out.status.showMessage(v.hardness + ",岩体" + integrityStatusText(v.integrity), kBlack);
    return true;
}

// Fairly broken rock asks for a deeper socket; a socket shorter than deq only earns a hint.
bool checkSocketInBrokenRock(Run& run, const Evaluation& e) {
    Values& v = run.out.values;
    if (!isBroken(v.integrity))
        return true;
    if (stoppedOn(e, Field::Hr, Reason::ShorterThan1m))
        return run.stop(kFieldHr, kMsgShort1m);
    if (stoppedOn(e, Field::Hr, Reason::ShorterThanDiameter))
        return run.stop(kFieldHr, kMsgShortD);
    if (e.shorterThanDeq) {
        run.out.status.showMessage(kMsgHintDeq, kMagenta);
        v.hint = kMsgHintDeq;
    } else {
        run.out.fields.setColour(kFieldHr, kBlack);
    }
    return true;
}

bool checkStrength(Run& run, const Evaluation& e) {
    if (stoppedOn(e, Field::Frk, Reason::Invalid))
        return run.stop(kFieldFrk, kMsgFrk);
    run.out.fields.setColour(kFieldFrk, kBlack);
    return true;
}

void recordCapacity(Values& v, const Capacity& c) {
    v.zeta = c.zeta;
    v.processFactor = c.processFactor;
    v.zetaR = c.zetaR;
    v.qrk = c.qrk;
    v.quk = c.quk;
    v.ra = c.ra;
    v.fc = c.fc;
    v.psiC = c.psiC;
    v.rc = c.rc;
}

std::vector<std::pair<std::string, std::string>> resultBoxes(const Values& v) {
    const SectionGeometry& g = v.geometry;
    return {
        {kBoxDeq, fixedText(g.deq, 7, 0)},
        {kBoxRatio, fixedText(g.ratioToDeq, 7, 2)},
        {kBoxZetaR, fixedText(v.zetaR, 7, 4)},
        {kBoxRa, forceBoxText(v.ra, v.precision)},
        {kBoxRc, forceBoxText(v.rc, v.precision)},
    };
}

} // namespace

std::string forceBoxText(double kn, Precision precision) {
    return precisionText(kn, precision, 7);
}

std::string conversionMessage(const std::string& fieldLabel, const std::string& text) {
    return "数据转换错误：" + fieldLabel + "中的“" + excerpt(text) + "”不是有效的数值";
}

Reading readInputs(const Inputs& in) {
    Reading r;
    Pile& p = r.pile;
    p.section = in.section;
    p.d = readLenient(in.d);
    p.c = readLenient(in.c);
    r.depth = readSocketDepth(in.hr, multipleLetter(in.section), multipleBase(in.section, p.d, p.c));
    p.hr = r.depth.status == SocketDepth::Status::Ok ? r.depth.hr : kUnread;
    p.frk = readLenient(in.frk);
    IntegrityClass named = IntegrityClass::FairlyIntact;
    if (integrityFromName(in.integrity, named)) {
        p.integrity = Integrity::named(named);
    } else if (const auto kv = readStrict(in.integrity)) {
        p.integrity = Integrity::index(*kv);
    } else {
        r.integrityUnread = true;
        p.integrity = Integrity::index(kUnread);
    }
    p.grade = in.grade;
    p.process = in.process;
    return r;
}

Outcome calculate(const Inputs& in, const DeqRule& deqRule) {
    Run run;
    Values& v = run.out.values;
    recordInputs(v, in);
    const Reading reading = readInputs(in);
    const Evaluation e = evaluate(reading.pile, deqRule);
    // The section is shown as every module shows it, through the check the evaluation made first;
    // each later step shows what the evaluation found at its field, and a text that could not be
    // read where its check stands.
    if (!run.takeSection(in.section, in.d, in.c) || !takeDepth(run, in, reading, e) ||
        !takeIntegrity(run, in, reading, e) || !checkSocketInBrokenRock(run, e) || !checkStrength(run, e))
        return run.out;
    recordCapacity(v, e.capacity);
    // The same lookup as the evaluation's, kept whole for the book; the optimisation, which
    // evaluates every candidate, has no use for it.
    v.zetaWorking = zetaWorking(v.geometry.ratioToDeq, v.frk, v.integrity, v.kv);
    run.out.boxes = resultBoxes(v);
    return run.out;
}

} // namespace sp::module1
