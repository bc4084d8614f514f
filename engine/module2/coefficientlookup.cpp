/*
 * Turns one rock layer's cell texts into typed values, looks up its C1 and C2 through
 * coefficientsOf, and turns the result into what the grid shows. coefficientBounds gives the table
 * row for a weathering and frk, blending the soft and hard rows in between. describeCoefficients
 * checks the lookup's stop in the same order coefficientsOf makes its checks and returns at the
 * first match, so anything set before the stop (the hardness, manual notes and fill-ins) is kept.
 */
#include "engine/module2/coefficientlookup.h"

#include "engine/core/tables.h"

namespace sp::module2 {

namespace {

constexpr double kSoftLimit = 15.0; // upper bound of "软岩"
constexpr double kHardFrom = 30.0;  // upper bound of "较软岩"

// Each row holds c1Lower, c1Upper, c2Lower, c2Upper; the moderate hard row equals the slight soft
// row.
constexpr CoefficientBounds kSlightHard{0.70, 1.00, 0.08, 0.12};
constexpr CoefficientBounds kSlightSoft{0.50, 0.90, 0.07, 0.11};
constexpr CoefficientBounds kModerateHard{0.50, 0.90, 0.07, 0.11};
constexpr CoefficientBounds kModerateSoft{0.40, 0.80, 0.06, 0.10};

// Only spaces and tabs are cut, and an all-blank text becomes empty.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Every class other than Intact and FairlyIntact gets the fairly-broken remark.
const char* remarkOf(core::IntegrityClass cls) {
    switch (cls) {
    case core::IntegrityClass::Intact:
        return "岩体完整";
    case core::IntegrityClass::FairlyIntact:
        return "岩体较完整";
    default:
        return "岩体较破碎";
    }
}

} // namespace

double lin(double x1, double y1, double x2, double y2, double x) { return y1 + (y2 - y1) * (x - x1) / (x2 - x1); }

CoefficientBounds coefficientBounds(Weathering weathering, double frk) {
    // Every weathering other than Slight uses the moderate rows.
    const bool slight = weathering == Weathering::Slight;
    const CoefficientBounds& soft = slight ? kSlightSoft : kModerateSoft;
    const CoefficientBounds& hard = slight ? kSlightHard : kModerateHard;
    // frk of exactly 15 takes the soft row, and exactly 30 interpolates to the hard row itself.
    if (frk <= kSoftLimit)
        return soft;
    if (frk > kHardFrom)
        return hard;
    // For example, slight weathering at frk 22.5 gives c1Lower 0.50 + 0.20·0.5 = 0.60 and c1Upper
    // 0.90 + 0.10·0.5 = 0.95.
    return {lin(kSoftLimit, soft.c1Lower, kHardFrom, hard.c1Lower, frk),
            lin(kSoftLimit, soft.c1Upper, kHardFrom, hard.c1Upper, frk),
            lin(kSoftLimit, soft.c2Lower, kHardFrom, hard.c2Lower, frk),
            lin(kSoftLimit, soft.c2Upper, kHardFrom, hard.c2Upper, frk)};
}

std::string layerMessage(int layer, const char* text) { return "第" + std::to_string(layer) + text; }

std::optional<Weathering> weatheringNamed(std::string_view text) {
    // The item's index is cast to Weathering, so weatheringItems must list the values in enum
    // order.
    const int position = itemPosition(weatheringItems(), trimmed(text));
    if (position < 0)
        return std::nullopt;
    return static_cast<Weathering>(position);
}

std::optional<core::IntegrityClass> integrityNamed(std::string_view text) {
    const std::string_view name = trimmed(text);
    // Interpolated is never matched by name, so a cell can only give these three classes.
    for (auto cls : {core::IntegrityClass::Intact, core::IntegrityClass::FairlyIntact,
                     core::IntegrityClass::FairlyBroken})
        if (name == core::integrityText(cls))
            return cls;
    return std::nullopt;
}

LayerCoefficients describeCoefficients(const RockLayer& rock, int layer, const Settings& settings,
                                       const Coefficients& found) {
    LayerCoefficients out;
    out.c1Auto = found.c1Auto;
    out.c2Auto = found.c2Auto;
    out.c1 = found.c1;
    out.c2 = found.c2;
    out.overrides = found.overrides;
    // The stop's layer is not compared, because `found` belongs to this layer.
    const auto stoppedOn = [&found](Field field) { return found.stop && found.stop->field == field; };
    if (stoppedOn(Field::Frk)) {
        // The too-soft message carries no layer number, unlike the invalid one.
        out.error = found.stop->reason == Reason::TooSoft ? std::string("极软岩不适用")
                                                          : layerMessage(layer, "层岩石单轴抗压强度值错");
        return out;
    }
    // The hardness is set only once frk passed, so an frk stop leaves the hardness column empty.
    out.hardness = core::hardnessOf(rock.frk);

    // Manual mode: a coefficient left at 0 is taken as 0, with a note and "0.00" filled into its cell.
    if (settings.mode == CoefficientMode::Manual) {
        if (stoppedOn(Field::C1)) {
            out.error = layerMessage(layer, "层岩石端阻系数C1有错");
            return out;
        }
        // The C1 note and fill are set before the C2 check, so a C2 error keeps them.
        if (rock.c1 == 0.0) {
            out.notes.push_back(layerMessage(layer, "层岩石端阻系数未输入，隐含取0.00"));
            out.fillC1 = true;
        }
        if (stoppedOn(Field::C2)) {
            out.error = layerMessage(layer, "层岩石侧阻系数C2有错");
            return out;
        }
        if (rock.c2 == 0.0) {
            out.notes.push_back(layerMessage(layer, "层岩石侧阻系数未输入，隐含取0.00"));
            out.fillC2 = true;
        }
        return out;
    }

    if (stoppedOn(Field::Weathering)) {
        out.error = layerMessage(layer, "层岩石风化程度未明确");
        return out;
    }
    if (stoppedOn(Field::Integrity)) {
        out.error = layerMessage(layer, "层岩体完整程度未明确");
        return out;
    }
    // The index's messages name "较软岩" rock otherwise.
    const bool transition = out.hardness == "较软岩";
    if (stoppedOn(Field::Kv)) {
        if (found.stop->reason == Reason::BrokenRock)
            out.error = transition ? std::string("破碎、极破碎岩体不适用嵌岩桩")
                                   : layerMessage(layer, "层破碎、极破碎岩体不适用嵌岩桩");
        else
            out.error = *rock.weathering == Weathering::Slight && transition
                            ? itemText(*rock.weathering) + out.hardness + ",岩体完整性指数有错"
                            : layerMessage(layer, "层岩体完整性指数有错");
        return out;
    }
    // The remark is set before the C1 and C2 checks, so a coefficient error in the larger or
    // smaller mode still shows it.
    out.remark = itemText(*rock.weathering) + out.hardness + "," + remarkOf(found.integrity);
    if (stoppedOn(Field::C1))
        out.error = layerMessage(layer, "层岩石端阻系数C1有错");
    else if (stoppedOn(Field::C2))
        out.error = layerMessage(layer, "层岩石侧阻系数C2有错");
    return out;
}

LayerCoefficients determineCoefficients(const LayerCells& in, const Settings& settings) {
    RockLayer rock;
    rock.frk = in.frk;
    rock.weathering = weatheringNamed(in.weathering);
    rock.integrity = integrityNamed(in.integrity);
    rock.kv = in.kv;
    rock.c1 = in.c1Specified;
    rock.c2 = in.c2Specified;
    // The lookup runs on the layer just built from the cells, and its result is described for the
    // same layer number.
    return describeCoefficients(rock, in.layer, settings, coefficientsOf(rock, in.layer, settings));
}

} // namespace sp::module2
