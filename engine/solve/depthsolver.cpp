#include "engine/solve/depthsolver.h"

#include "engine/core/geometry.h"
#include "engine/core/numbers.h"
#include "engine/core/text.h"
#include "engine/module1/module1evaluate.h"
#include "engine/module2/module2evaluate.h"
#include "engine/module2/rocklayergrid.h"
#include "engine/module3/module3evaluate.h"
#include "engine/solve/gridsearch.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace sp::solve {

using namespace sp::core;

namespace {

// How far, relative, Ra computed in floating point may lie off the growing function it stands
// for. The ζ table is read by a few interpolations of values of the order of 1, so the true error
// is some 1e-15; the margin only decides when the search reads steps one by one (gridsearch.h).
constexpr double kSlack = 1e-9;

// Past 6·deq every rock group reads ζ at the end of its table (soft rock at 6·deq, the others
// already at 4·deq), so Ra grows no more beyond it.
constexpr double kPlateauRatio = 6.0;
// Broken rock wants at least this much socket (and one diameter).
constexpr double kBrokenRockSocket = 1000.0; // mm

// The first step of the search: the least multiple of the step that is no shorter than the least
// socket, and at least one step.
long long firstStep(long long step, long long minDepth) {
    if (step < 1 || step > kLengthLimit)
        throw std::invalid_argument("the step of the socket depth must be 1 to " +
                                    std::to_string(kLengthLimit) + " mm, got " + std::to_string(step));
    if (minDepth < 0 || minDepth > kLengthLimit)
        throw std::invalid_argument("the least socket depth must be 0 to " + std::to_string(kLengthLimit) +
                                    " mm, got " + std::to_string(minDepth));
    return std::max(1LL, (minDepth + step - 1) / step);
}

// The figures in the messages are written as the result boxes write them (the same precision and
// rounding), so that the Rc a message names is the one the window shows.
std::string unreachableMessage(const std::string& maxRa, const std::string& where) {
    return "无解：该截面最大可达 Ra = " + maxRa + " kN（" + where + "），请加大桩径";
}

std::string rcMessage(const std::string& rc, double n) {
    return "无解：该截面 Rc = " + rc + " kN，达不到 N = " + generalText(n) +
           " kN（Rc 与嵌岩深度无关），请加大截面或提高混凝土强度等级";
}

template <class Solution, class Outcome> Solution failedWith(const Outcome& outcome) {
    Solution s;
    s.kind = SolveKind::Failed;
    s.message = outcome.message;
    s.field = outcome.field;
    s.failure = outcome.kind;
    return s;
}

// The one-layer modules differ in their calculation and in the equivalent diameter it takes.
module1::Outcome calculateWith(const module1::Inputs& in) {
    return module1::calculate(in);
}
module1::Outcome calculateWith(const module3::Inputs& in) {
    return module3::calculate(in);
}

const module1::DeqRule& deqRuleOf(const module1::Inputs&) {
    static const module1::DeqRule equalArea;
    return equalArea;
}
const module1::DeqRule& deqRuleOf(const module3::Inputs& in) {
    return module3::deqRuleOf(in.method);
}

// Modules 1 and 3. The calculation is run in full where it decides: once with a socket long
// enough for every depth rule, which shows whether the other inputs pass their checks, and once
// for the answer. In between, the search evaluates the pile the fields make, read once, at every
// depth it tries, so that every step costs little and gives the calculation's very Ra.
template <class In> DepthSolution solveOneLayer(const In& inputs, const Target& target, long long step) {
    const long long lowest = firstStep(step, target.minDepth);
    In at = inputs;
    const auto calculateAt = [&](long long k) {
        at.hr = depthFieldText(k * step);
        return calculateWith(at);
    };
    module1::Pile pile = module1::readInputs(inputs).pile;
    const module1::DeqRule& rule = deqRuleOf(inputs);
    const auto evaluateAt = [&](long long k) {
        pile.hr = static_cast<double>(k * step);
        return module1::evaluate(pile, rule);
    };

    // The section first: its equivalent diameter bounds the search.
    const module1::Evaluation bare = evaluateAt(0);
    if (bare.stoppedOnSection())
        return failedWith<DepthSolution>(calculateAt(0));
    // The first step past the end of the ζ table, which is also past the broken-rock rules.
    const double plateau = std::max({kPlateauRatio * bare.geometry.deq, kBrokenRockSocket, bare.first});
    const long long limit = kLengthLimit / step;
    // A least socket past the plateau (or, within a step, past the length limit) moves the end up.
    const long long top =
        std::max(lowest, plateau / static_cast<double>(step) < static_cast<double>(limit)
                             ? static_cast<long long>(plateau / static_cast<double>(step)) + 1
                             : limit);

    const module1::Outcome probe = calculateAt(top);
    if (!probe.ok())
        return failedWith<DepthSolution>(probe);
    DepthSolution s;
    s.rc = probe.values.rc;
    if (target.n && !(probe.values.rc >= *target.n)) {
        s.kind = SolveKind::RcShort;
        s.message = rcMessage(module1::forceBoxText(probe.values.rc, inputs.precision), *target.n);
        return s;
    }

    // Every other input passes at the probe's depth and so at any; the broken-rock rules stop
    // every socket shorter than some length and none longer, and most piles not even the least.
    const auto passes = [&](long long k) { return evaluateAt(k).passed(); };
    const auto raAt = [&](long long k) { return evaluateAt(k).capacity.ra; };
    const long long first = passes(lowest) ? lowest : firstHolding(lowest, top, passes);
    long long k = 0;
    if (const auto reaching = firstReaching(first, top, target.ra, kSlack, raAt)) {
        k = *reaching;
        s.kind = SolveKind::Found;
    } else {
        // The largest Ra is reached at `top` or, within the slack, before it: first the least step
        // that reaches Ra at `top`, then the largest value from there on.
        k = *firstReaching(first, top, raAt(top), kSlack, raAt);
        double best = raAt(k);
        for (long long j = k + 1; j <= top; ++j)
            if (const double ra = raAt(j); ra > best) {
                best = ra;
                k = j;
            }
        s.kind = SolveKind::Unreachable;
    }
    const module1::Outcome answer = calculateAt(k);
    if (!answer.ok() || (s.kind == SolveKind::Found && !(answer.values.ra >= target.ra)))
        throw std::logic_error("the socket depth found does not pass the calculation");
    s.depthMm = k * step;
    s.depthText = depthFieldText(s.depthMm);
    s.ra = answer.values.ra;
    if (s.kind == SolveKind::Unreachable)
        s.message =
            unreachableMessage(module1::forceBoxText(s.ra, inputs.precision), "hr = " + s.depthText + " mm");
    return s;
}

template <class In> std::optional<DiameterSolution> leastDiameterOf(const In& inputs, const Target& target) {
    if (inputs.section != SectionType::Round)
        return std::nullopt;
    // The socket as it stands; a socket the calculation cannot read, or a multiple of no
    // diameter, stops it.
    const module1::Reading reading = module1::readInputs(inputs);
    const SocketDepth& depth = reading.depth;
    if (depth.status != SocketDepth::Status::Ok || !(reading.pile.d > 0.0)) {
        const module1::Outcome stop = calculateWith(inputs);
        if (stop.ok())
            throw std::logic_error("a socket depth the solver cannot read passed the calculation");
        return failedWith<DiameterSolution>(stop);
    }
    In at = inputs; // the socket text is kept, whichever way it was given
    const auto calculateAt = [&](long long j) {
        at.d = std::to_string(j * kDiameterStep);
        return calculateWith(at);
    };
    // The same pile evaluated at each diameter, its socket read from the text as the calculation
    // reads it: a multiple of that diameter (the factor is the reading for a base of 1 mm), or the
    // same millimetres.
    module1::Pile pile = reading.pile;
    const double perMillimetre = readSocketDepth(inputs.hr, multipleLetter(SectionType::Round), 1.0).hr;
    const module1::DeqRule& rule = deqRuleOf(inputs);
    const auto evaluateAt = [&](long long j) {
        pile.d = static_cast<double>(j * kDiameterStep);
        pile.hr = depth.givenAsMultiple ? perMillimetre * pile.d : perMillimetre;
        return module1::evaluate(pile, rule);
    };
    const auto carries = [&](const module1::Evaluation& e) {
        return e.passed() && e.capacity.ra >= target.ra && (!target.n || e.capacity.rc >= *target.n);
    };
    DiameterSolution s;
    s.hrText = inputs.hr;

    // With the socket a fixed multiple of d the ratio stays, and Ra and Rc grow with the area; only
    // the 1 m rule of broken rock depends on the diameter, and it stops the small ones. With the
    // socket fixed in millimetres the ratio r falls as d grows, but along every column of the table
    // ζ grows more slowly than r² (r·dζ/dr < 2ζ), so Ra ∝ ζ·d² = ζ·hr²/r² still grows with d;
    // broken rock then stops every diameter above the socket, and the search ends below them.
    long long top = kLengthLimit / kDiameterStep;
    const module1::Outcome probe = calculateAt(depth.givenAsMultiple ? top : 1);
    if (!probe.ok())
        return failedWith<DiameterSolution>(probe);
    std::string above; // why no larger diameter is tried, when something stops it
    if (!depth.givenAsMultiple && !evaluateAt(top).passed()) {
        const long long stopped = firstHolding(1, top, [&](long long j) { return !evaluateAt(j).passed(); });
        above = calculateAt(stopped).message;
        top = stopped - 1;
    }
    if (!carries(evaluateAt(top))) {
        s.kind = SolveKind::Unreachable;
        s.message = "无解：桩径加大到 " + std::to_string(top * kDiameterStep) + " mm 仍达不到所需承载力" +
                    (above.empty() ? std::string() : "（再大则" + above + "）");
        return s;
    }
    const long long j = firstHolding(1, top, [&](long long step) { return carries(evaluateAt(step)); });
    const module1::Outcome answer = calculateAt(j);
    s.kind = SolveKind::Found;
    s.diameterMm = j * kDiameterStep;
    s.dText = at.d;
    s.ra = answer.values.ra;
    s.rc = answer.values.rc;
    return s;
}

} // namespace

std::string depthFieldText(long long mm) {
    return std::to_string(mm);
}

std::string layerLengthText(long long mm) {
    std::string millimetres = std::to_string(mm % 1000);
    millimetres.insert(0, 3 - millimetres.size(), '0');
    while (millimetres.size() > 2 && millimetres.back() == '0')
        millimetres.pop_back();
    return std::to_string(mm / 1000) + "." + millimetres;
}

DepthSolution solveDepth(const module1::Inputs& inputs, const Target& target, long long step) {
    return solveOneLayer(inputs, target, step);
}

DepthSolution solveDepth(const module3::Inputs& inputs, const Target& target, long long step) {
    return solveOneLayer(inputs, target, step);
}

// Module 2: the bottom layer's length adds to the side resistance and nothing else, and the whole
// socket reaching 0.5 m lets every layer carry side resistance; so Ra grows with it, exactly, also
// in floating point (each operation on it is a sum or a product with numbers that stay), and the
// search bisects on the evaluation of the grid's layers, read once, with the bottom layer's length
// of each step put in as its cell would read it. Ra grows no more when the bottom layer has no side
// resistance; otherwise the length limit bounds it.
DepthSolution solveDepth(const module2::Inputs& inputs, const Target& target, long long step) {
    const long long lowest = firstStep(step, target.minDepth);
    module2::Inputs at = inputs;
    const int bottom = inputs.grid.layerCount();
    const auto calculateAt = [&](long long k) {
        at.grid.setCell(bottom, module2::kColLr, layerLengthText(k * step));
        return module2::calculate(at);
    };
    // The layers' coefficients, which no length changes, are looked up once.
    module2::GridLayers read = module2::readLayers(inputs.grid);
    std::array<module2::Coefficients, module2::kMaxLayers> looked;
    for (int i = 0; i < read.count; ++i)
        looked[static_cast<std::size_t>(i)] =
            module2::coefficientsOf(read.layers[static_cast<std::size_t>(i)], i + 1, inputs.settings);
    const module2::Pile pile{inputs.section,  readLenient(inputs.d), readLenient(inputs.c),
                             inputs.settings, read.span(),           {looked.data(), read.span().size()}};
    const auto evaluateAt = [&](long long k) {
        // The metres the cell's text gives: the millimetres over 1000, rounded once.
        read.layers[static_cast<std::size_t>(bottom - 1)].lr = static_cast<double>(k * step) / 1000.0;
        return module2::evaluate(pile);
    };
    const long long top = std::max(lowest, kLengthLimit / step);
    // The checks that a short socket can fail (Quk = 0 when no layer carries anything) pass at the
    // longest one; any other stops at every length.
    const module2::Outcome probe = calculateAt(top);
    if (!probe.ok())
        return failedWith<DepthSolution>(probe);

    DepthSolution s;
    const double goal = probe.values.ra >= target.ra ? target.ra : probe.values.ra;
    s.kind = probe.values.ra >= target.ra ? SolveKind::Found : SolveKind::Unreachable;
    const long long k = firstHolding(lowest, top, [&](long long j) {
        const module2::Evaluation e = evaluateAt(j);
        return e.passed() && e.ra >= goal;
    });
    const module2::Outcome answer = calculateAt(k);
    s.depthMm = k * step;
    s.depthText = layerLengthText(s.depthMm);
    s.ra = answer.values.ra;
    if (s.kind == SolveKind::Unreachable)
        s.message =
            unreachableMessage(module2::forceBoxText(s.ra, inputs.precision), "lri = " + s.depthText + " m");
    return s;
}

std::optional<DiameterSolution> leastDiameter(const module1::Inputs& inputs, const Target& target) {
    return leastDiameterOf(inputs, target);
}

std::optional<DiameterSolution> leastDiameter(const module3::Inputs& inputs, const Target& target) {
    return leastDiameterOf(inputs, target);
}

} // namespace sp::solve
