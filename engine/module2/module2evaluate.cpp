#include "engine/module2/module2evaluate.h"
#include "engine/module2/module2evaluateinline.h"

#include "engine/core/sectioncheck.h"
#include "engine/module2/coefficientlookup.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace sp::module2 {

using namespace sp::core;

namespace {

constexpr double kGroundwaterFactor = 0.85;
constexpr double kSoftRockFactor = 0.8;

// Chooses between the automatic and the specified value; a tie goes to the specified one.
double choose(CoefficientMode mode, double automatic, double specified, int& overrides) {
    const bool takeSpecified =
        mode == CoefficientMode::Larger ? specified >= automatic : specified <= automatic;
    if (!takeSpecified)
        return automatic;
    ++overrides;
    return specified;
}

// The table's coefficients for a class given by name: the upper values for intact rock, the
// middle for fairly intact rock, the lower ones for fairly broken rock (and for an index between
// 0.35 and 0.55).
void byClass(IntegrityClass cls, const CoefficientBounds& b, Coefficients& out) {
    out.integrity = cls;
    switch (cls) {
    case IntegrityClass::Intact:
        out.c1Auto = b.c1Upper;
        out.c2Auto = b.c2Upper;
        break;
    case IntegrityClass::FairlyIntact:
        out.c1Auto = (b.c1Lower + b.c1Upper) / 2.0;
        out.c2Auto = (b.c2Lower + b.c2Upper) / 2.0;
        break;
    default:
        out.integrity = IntegrityClass::FairlyBroken;
        out.c1Auto = b.c1Lower;
        out.c2Auto = b.c2Lower;
        break;
    }
}

// Ends the lookup on a field of the layer.
void stopAt(Coefficients& out, Field field, int layer, Reason reason) {
    out.stop = Stop{field, layer, reason};
}

} // namespace

Coefficients coefficientsOf(const RockLayer& in, int layer, const Settings& settings) {
    Coefficients out;
    if (!(in.frk > 0.0)) {
        stopAt(out, Field::Frk, layer, Reason::Invalid);
        return out;
    }
    if (in.frk <= 5.0) {
        stopAt(out, Field::Frk, layer, Reason::TooSoft);
        return out;
    }

    // Manual mode takes the specified coefficients as they are, each within [0, 1].
    if (settings.mode == CoefficientMode::Manual) {
        out.overrides = 1;
        if (in.c1 < 0.0 || in.c1 > 1.0) {
            stopAt(out, Field::C1, layer, Reason::Invalid);
            return out;
        }
        if (in.c2 < 0.0 || in.c2 > 1.0) {
            stopAt(out, Field::C2, layer, Reason::Invalid);
            return out;
        }
        out.c1 = in.c1;
        out.c2 = in.c2;
        return out;
    }

    if (!in.weathering) {
        stopAt(out, Field::Weathering, layer, Reason::Unnamed);
        return out;
    }
    const CoefficientBounds b = coefficientBounds(*in.weathering, in.frk);
    if (settings.integrityBasis == IntegrityBasis::ClassName) {
        if (!in.integrity || *in.integrity == IntegrityClass::Interpolated) {
            stopAt(out, Field::Integrity, layer, Reason::Unnamed);
            return out;
        }
        byClass(*in.integrity, b, out);
    } else {
        // The bounds of the index are those of module 1's classes, tolerance included.
        const IndexIntegrity reading = integrityOfIndex(in.kv);
        if (reading.verdict == IndexIntegrity::Verdict::Invalid) {
            stopAt(out, Field::Kv, layer, Reason::Invalid);
            return out;
        }
        if (reading.verdict == IndexIntegrity::Verdict::Broken) {
            stopAt(out, Field::Kv, layer, Reason::BrokenRock);
            return out;
        }
        if (reading.cls == IntegrityClass::FairlyIntact) {
            out.integrity = IntegrityClass::FairlyIntact;
            out.c1Auto = lin(0.55, b.c1Lower, 0.75, b.c1Upper, in.kv);
            out.c2Auto = lin(0.55, b.c2Lower, 0.75, b.c2Upper, in.kv);
        } else {
            byClass(reading.cls, b, out);
        }
    }

    if (settings.groundwater) {
        out.c1Auto *= kGroundwaterFactor;
        out.c2Auto *= kGroundwaterFactor;
    }
    // "软岩" and "较软岩".
    if (settings.softRock && rockGroupOf(in.frk) != RockGroup::Hard) {
        out.c1Auto *= kSoftRockFactor;
        out.c2Auto *= kSoftRockFactor;
    }
    if (settings.mode == CoefficientMode::Automatic) {
        out.c1 = out.c1Auto;
        out.c2 = out.c2Auto;
        return out;
    }

    // The larger and the smaller mode weigh the specified coefficients against the looked-up
    // ones. A negative one would turn a resistance negative; the smaller mode would take it.
    if (in.c1 < 0.0) {
        stopAt(out, Field::C1, layer, Reason::Negative);
        return out;
    }
    if (in.c2 < 0.0) {
        stopAt(out, Field::C2, layer, Reason::Negative);
        return out;
    }
    out.c1 = choose(settings.mode, out.c1Auto, in.c1, out.overrides);
    out.c2 = choose(settings.mode, out.c2Auto, in.c2, out.overrides);
    return out;
}

Evaluation evaluate(const Pile& pile, std::span<LayerFigures> figures) { return evaluateInline(pile, figures); }

} // namespace sp::module2
