/*
 * Takes one pile in numbers through the section, socket-depth, integrity, fairly-broken-rock and
 * frk checks in that order. The first check that fails is recorded as a Stop and the evaluation
 * returns at once; otherwise the capacity is filled in. The geometry and capacity arithmetic are
 * templates shared with sectionGeometry and capacityOf, so those give the same figures as a full
 * evaluation. The deq rule is chosen once per call: EqualArea when the DeqRule is empty, ByRule
 * wrapping it otherwise.
 */
#include "engine/module1/module1evaluate.h"

#include "engine/core/sectioncheck.h"
#include "engine/core/zetar.h"

#include <cmath>
#include <utility>

namespace sp::module1 {

using namespace sp::core;

namespace {

// The check that stops the pile; the evaluation returns as it stands.
void stopAt(Evaluation& e, Field field, Reason reason) {
    // This only records the stop. Each caller returns right after it, so no later check can
    // overwrite the first stop.
    e.stop = Stop{field, reason};
}

// The equivalent diameter by the module's own rule, equal areas, or by the rule given.
struct EqualArea {
    // The second side and the perimeter are ignored, since the equal-area diameter needs only the
    // area (and the first size, for the section kind).
    double operator()(SectionType section, double first, double, double area, double) const {
        return equalAreaDiameter(section, area, first);
    }
};

struct ByRule {
    // Holds a reference, so a ByRule must not outlive the DeqRule it wraps; in this file each one
    // lives only inside the call that builds it.
    const DeqRule& rule;
    double operator()(SectionType section, double first, double second, double area, double perimeter) const {
        return rule(section, first, second, area, perimeter);
    }
};

// The steps write into the evaluation's own figures, which a caller of many piles then need not copy.
template <class Deq>
void takeGeometry(SectionGeometry& g, SectionType section, double first, double second,
                  const SocketDepth& depth, const Deq& deqOf) {
    const bool rectangular = isRectangular(section);
    g.area = sectionArea(section, first, second);
    g.perimeter = sectionPerimeter(section, first, second);
    g.deq = deqOf(section, first, second, g.area, g.perimeter);
    // A round pile's deq is always its diameter, whatever the rule returned, so a rule only
    // changes oblong and rectangular sections.
    if (section == SectionType::Round)
        g.deq = first;
    g.hr = depth.hr;
    g.depthGivenAsMultiple = depth.givenAsMultiple;
    // For example, hr 1500 and deq 1000 give 1.5. For a rectangle ratioToD is the same figure;
    // otherwise it is hr over d itself.
    g.ratioToDeq = g.hr / g.deq;
    g.ratioToD = rectangular ? g.ratioToDeq : g.hr / first;
}

void takeCapacity(Capacity& c, const SectionGeometry& g, double frk, IntegrityClass integrity, double kv,
                  int process, int grade) {
    c.zeta = zetaOf(g.ratioToDeq, frk, integrity, kv);
    c.processFactor = processFactorOf(process);
    c.zetaR = c.zeta * c.processFactor;
    // frk (MPa) times area (mm²) gives N, and /1000 gives kN: ζr 1.0, frk 25 and area 785398 give
    // about 19635 kN. Quk then takes Qrk with no other resistance added.
    c.qrk = c.zetaR * frk * g.area / 1000.0;
    c.quk = c.qrk;
    c.ra = c.quk / kSafetyFactor;
    c.fc = fcOf(grade);
    c.psiC = psiCOf(process, grade);
    c.rc = c.psiC * c.fc * g.area / 1000.0;
}

template <class Deq> Evaluation evaluateWith(const Pile& pile, const Deq& deqOf) {
    Evaluation e;
    const SectionStop section = sectionStop(pile.section, pile.d, pile.c);
    // A set field means the section failed; onFirst tells whether d or c is blamed.
    if (section.field) {
        stopAt(e, section.onFirst() ? Field::D : Field::C, Reason::Invalid);
        return e;
    }
    e.first = pile.d;
    // c is dropped for a round pile. A rectangle is reordered so first ≥ second: 800 × 1200
    // becomes 1200 × 800 with exchanged set. Equal sides also count as exchanged, because the test
    // is >=.
    e.second = pile.section == SectionType::Round ? 0.0 : pile.c;
    if (isRectangular(pile.section) && e.second >= e.first) {
        std::swap(e.first, e.second);
        e.exchanged = true;
    }

    // The negated test also rejects NaN, which is how kUnread arrives, because NaN >= 0 is false.
    // Infinity fails isfinite. A depth of 0 passes.
    if (!(pile.hr >= 0.0 && std::isfinite(pile.hr))) {
        stopAt(e, Field::Hr, Reason::Invalid);
        return e;
    }
    // Only hr is filled here, so the geometry's depthGivenAsMultiple stays false; the calculation
    // copies it from its own reading afterwards.
    SocketDepth depth;
    depth.hr = pile.hr;
    takeGeometry(e.geometry, pile.section, e.first, e.second, depth, deqOf);

    if (pile.integrity.byIndex) {
        const IndexIntegrity reading = integrityOfIndex(pile.integrity.kv);
        if (reading.verdict == IndexIntegrity::Verdict::Invalid) {
            stopAt(e, Field::Integrity, Reason::Invalid);
            return e;
        }
        if (reading.verdict == IndexIntegrity::Verdict::Broken) {
            stopAt(e, Field::Integrity, Reason::BrokenRock);
            return e;
        }
        e.integrity = reading.cls;
    } else {
        e.integrity = pile.integrity.cls;
    }

    // Fairly broken rock asks for a deeper socket; one shorter than deq only earns a hint.
    if (isBroken(e.integrity)) {
        // This check reads the geometry, so the depth must be taken before the integrity.
        switch (checkBrokenRock(pile.section, e.geometry)) {
        case BrokenRockCheck::ShorterThan1m:
            stopAt(e, Field::Hr, Reason::ShorterThan1m);
            return e;
        case BrokenRockCheck::ShorterThanOneDiameter:
            stopAt(e, Field::Hr, Reason::ShorterThanDiameter);
            return e;
        case BrokenRockCheck::HintShorterThanDeq:
            e.shorterThanDeq = true;
            break;
        case BrokenRockCheck::Pass:
            break;
        }
    }

    // Written as a negation so that NaN also stops here.
    if (!(pile.frk > 0.0)) {
        stopAt(e, Field::Frk, Reason::Invalid);
        return e;
    }
    // For an integrity given by name, kv is the 0.0 that Integrity::named sets.
    takeCapacity(e.capacity, e.geometry, pile.frk, e.integrity, pile.integrity.kv, pile.process, pile.grade);
    return e;
}

} // namespace

SectionGeometry sectionGeometry(SectionType section, double first, double second, const SocketDepth& depth,
                                const DeqRule& deqRule) {
    SectionGeometry g;
    // An empty std::function tests false, which selects the equal-area rule.
    if (deqRule)
        takeGeometry(g, section, first, second, depth, ByRule{deqRule});
    else
        takeGeometry(g, section, first, second, depth, EqualArea{});
    return g;
}

Capacity capacityOf(const SectionGeometry& g, double frk, IntegrityClass integrity, double kv, int process,
                    int grade) {
    Capacity c;
    takeCapacity(c, g, frk, integrity, kv, process, grade);
    return c;
}

Evaluation evaluate(const Pile& pile) {
    return evaluateWith(pile, EqualArea{});
}

Evaluation evaluate(const Pile& pile, const DeqRule& deqRule) {
    return deqRule ? evaluateWith(pile, ByRule{deqRule}) : evaluateWith(pile, EqualArea{});
}

} // namespace sp::module1
