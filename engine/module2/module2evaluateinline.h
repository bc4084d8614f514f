#pragma once
// Module 2's evaluation written inline, for the callers that run it millions of times (the
// optimisation's candidates): the compiler then drops what a caller never asks for, as one layer
// with its coefficients looked up already. module2::evaluate is this same function; everyone else
// calls that.

#include "engine/core/sectioncheck.h"
#include "engine/module2/module2evaluate.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace sp::module2 {

namespace detail {

inline constexpr double kShortSocket = 0.5; // m: a shorter socket carries no side resistance

inline void stopAt(Evaluation& e, Field field, int layer, Reason reason) {
    e.stop = Stop{field, layer, reason};
}

// Under the rock-strength basis qpk = C1·frk and qsrk = C2·frk, with no C2 for a short socket;
// false when the layer's lookup stopped.
inline bool useCoefficients(Evaluation& e, LayerFigures& f, const RockLayer& rock, const Coefficients& c,
                            const Settings& settings) {
    if (c.stop) {
        e.stop = c.stop;
        return false;
    }
    if (settings.mode == CoefficientMode::Manual)
        e.overrideCount = 1;
    else
        e.overrideCount += c.overrides;
    f.c1 = c.c1;
    f.c2 = e.shortSocket ? 0.0 : c.c2;
    f.qpk = f.c1 * rock.frk * 1000.0;
    f.qsrk = f.c2 * rock.frk * 1000.0;
    return true;
}

} // namespace detail

// Always inlined: left to itself the compiler keeps one out-of-line copy, which is the cost to save.
[[gnu::always_inline]] inline Evaluation evaluateInline(const Pile& pile, std::span<LayerFigures> figures) {
    const std::size_t count = pile.layers.size();
    if ((!pile.coefficients.empty() && pile.coefficients.size() != count) ||
        (!figures.empty() && figures.size() != count))
        throw std::invalid_argument("a pile's coefficients and figures are one for each of its layers");
    using namespace sp::core;
    Evaluation e;
    const SectionStop section = sectionStop(pile.section, pile.d, pile.c);
    if (section.field) {
        detail::stopAt(e, section.onFirst() ? Field::D : Field::C, 0, Reason::Invalid);
        return e;
    }
    e.first = pile.d;
    e.second = pile.section == SectionType::Round ? 0.0 : pile.c;
    if (isRectangular(pile.section) && e.second >= e.first) {
        std::swap(e.first, e.second);
        e.exchanged = true;
    }
    e.perimeter = sectionPerimeter(pile.section, e.first, e.second);
    e.area = sectionArea(pile.section, e.first, e.second);

    // The whole socket first, which decides whether any layer carries side resistance.
    const int n = static_cast<int>(count);
    for (int i = 0; i < n; ++i) {
        const double lr = pile.layers[static_cast<std::size_t>(i)].lr;
        if (lr < 0.0) {
            detail::stopAt(e, Field::Lr, i + 1, Reason::Negative);
            return e;
        }
        e.lr += lr;
    }
    e.shortSocket = e.lr < detail::kShortSocket;

    // Each layer's resistances, top first: ∑Qsrik over the layers, Qpk from the bottom one.
    const bool given = pile.settings.strengthBasis == StrengthBasis::GivenResistances;
    double qpkBottom = 0.0; // kPa
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const RockLayer& rock = pile.layers[at];
        LayerFigures own;
        LayerFigures& f = figures.empty() ? own : figures[at];
        double sideLength = rock.lr; // m
        if (given) {
            if (rock.qpk < 0.0) {
                detail::stopAt(e, Field::Qpk, i + 1, Reason::Negative);
                return e;
            }
            if (rock.qsrk < 0.0) {
                detail::stopAt(e, Field::Qsrk, i + 1, Reason::Negative);
                return e;
            }
            f.qpk = rock.qpk;
            f.qsrk = rock.qsrk;
            if (e.shortSocket)
                sideLength = 0.0;
        } else {
            const Settings& s = pile.settings;
            const bool used = pile.coefficients.empty()
                                  ? detail::useCoefficients(e, f, rock, coefficientsOf(rock, i + 1, s), s)
                                  : detail::useCoefficients(e, f, rock, pile.coefficients[at], s);
            if (!used)
                return e;
        }
        f.qsrik = f.qsrk * sideLength * e.perimeter / 1000.0; // kPa·m·mm/1000 = kN
        e.qsrk += f.qsrik;
        f.sumQsrik = e.qsrk;
        qpkBottom = f.qpk;
    }
    e.qpk = qpkBottom * e.area / 1e6; // kPa·mm²/10⁶ = kN
    e.quk = e.qpk + e.qsrk;

    // Quk divides the shares, so it has to be finite and above 0.
    if (!std::isfinite(e.quk)) {
        detail::stopAt(e, Field::Quk, 0, Reason::Overflow);
        return e;
    }
    if (e.quk <= 0.0) {
        detail::stopAt(e, Field::Quk, 0, Reason::NoResistance);
        return e;
    }
    e.ra = e.quk / kSafetyFactor;
    return e;
}

} // namespace sp::module2
