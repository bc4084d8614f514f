#pragma once
// Module 2 on numbers: one pile, its section and the rock layers its socket crosses as typed
// values, taken through every check of the calculation in order to Quk and Ra, or to the first
// check that stops it, named by its field, its layer and its reason. No texts and no messages:
// the calculation reads the grid and says what a stop means; the optimisation, the depth solver
// and any other caller that tries many piles or many socket lengths call this directly.

#include "engine/core/geometry.h"
#include "engine/core/tables.h"
#include "engine/module2/module2settings.h"
#include "engine/module2/rocklayergrid.h"

#include <optional>
#include <span>

namespace sp::module2 {

// The pile's inputs: the section's sizes, a layer's cells, and the total they come to.
enum class Field {
    D,          // d, or the long side a of a rectangle
    C,          // c, or the short side b
    Lr,         // a layer's socket length
    Qpk,        // a layer's given end resistance
    Qsrk,       // a layer's given side resistance
    Frk,        // a layer's uniaxial compressive strength
    Weathering, // a layer's weathering
    Integrity,  // a layer's integrity class
    Kv,         // a layer's integrity index
    C1,         // a layer's specified end-resistance coefficient
    C2,         // a layer's specified side-resistance coefficient
    Quk,        // the total resistance of the pile
};

enum class Reason {
    Invalid,      // no usable value: a size without a positive finite area and perimeter, frk ≤ 0,
                  // a Kv outside (0, 1], a manual C1 or C2 outside [0, 1]
    Negative,     // a length, a given resistance or a specified coefficient below 0
    TooSoft,      // frk ≤ 5 MPa: extremely soft rock takes no socketed pile
    Unnamed,      // a weathering or an integrity class that is none of the list's
    BrokenRock,   // Kv below 0.35: broken and very broken rock take no socketed pile
    Overflow,     // Quk too large to be a number
    NoResistance, // Quk = 0: no layer carries anything
};

struct Stop {
    Field field = Field::D;
    int layer = 0; // 1 for the top layer; 0 for the section and the total
    Reason reason = Reason::Invalid;
    bool operator==(const Stop&) const = default;
};

// One rock layer. Under the given-resistances basis its qpk and qsrk are taken as they are; under
// the rock-strength basis they come from frk through C1 and C2, which the weathering, the
// integrity (by class or by Kv, as the settings say) and the coefficients the engineer specified
// decide. A value left at 0 is taken as 0.
struct RockLayer {
    double lr = 0.0;                               // socket length in the layer, m
    double qpk = 0.0;                              // kPa
    double qsrk = 0.0;                             // kPa
    double frk = 0.0;                              // MPa
    std::optional<Weathering> weathering;          // none: not one of the list's
    std::optional<core::IntegrityClass> integrity; // 完整, 较完整 or 较破碎; none: none of them
    double kv = 0.0;
    double c1 = 0.0; // specified
    double c2 = 0.0;
};

// C1 and C2 of one layer under the rock-strength basis, as far as the lookup went.
struct Coefficients {
    std::optional<Stop> stop;
    // The class the table was read for (完整, 较完整 or 较破碎); set by a lookup that passed.
    core::IntegrityClass integrity = core::IntegrityClass::Intact;
    double c1Auto = 0.0; // after the reductions; 0 in manual mode
    double c2Auto = 0.0;
    double c1 = 0.0; // used
    double c2 = 0.0;
    int overrides = 0; // how often a specified coefficient was used
};
// `layer` numbers the layer from 1 for its stop.
Coefficients coefficientsOf(const RockLayer& rock, int layer, const Settings& settings);

// One layer's share of the pile.
struct LayerFigures {
    double c1 = 0.0;       // C1 used (rock-strength basis)
    double c2 = 0.0;       // C2 used: the coefficients' C2, or 0 for a socket shorter than 0.5 m
    double qpk = 0.0;      // kPa
    double qsrk = 0.0;     // kPa
    double qsrik = 0.0;    // kN
    double sumQsrik = 0.0; // kN, from the top layer down to this one
};

struct Pile {
    core::SectionType section = core::SectionType::Round;
    double d = 0.0; // d, or a side of a rectangle, mm
    double c = 0.0; // c, or the other side, mm; ignored for a round pile
    Settings settings;
    std::span<const RockLayer> layers; // top first; the window's grid holds up to kMaxLayers
    // Under the rock-strength basis, the layers' coefficients when the caller has looked them up
    // already (coefficientsOf, one for each layer under these settings), as for many piles or many
    // socket lengths that share them; empty: the evaluation looks them up.
    std::span<const Coefficients> coefficients;
};

// What the evaluation found, as far as it went: every figure stands as it was when a check stopped.
struct Evaluation {
    std::optional<Stop> stop;
    double first = 0.0;       // d or a, mm
    double second = 0.0;      // c or b (0 for a round pile), mm; a rectangle's b ≤ a
    bool exchanged = false;   // a rectangle whose sides were given shorter first
    double area = 0.0;        // Ap, mm²
    double perimeter = 0.0;   // μ, mm
    double lr = 0.0;          // the whole socket, m
    bool shortSocket = false; // shorter than 0.5 m: no layer carries side resistance
    double qsrk = 0.0;        // ∑Qsrik, kN
    double qpk = 0.0;         // Qpk of the bottom layer, kN
    double quk = 0.0;         // kN
    double ra = 0.0;          // kN
    int overrideCount = 0;    // how often a specified coefficient was used (manual mode: 1)

    bool passed() const { return !stop; }
};

// The checks in the calculation's order: the section (d, then c), every layer's length, then
// layer by layer its resistances (its given qpk and qsrk, or its coefficients), then Quk. When
// `figures` is given, one for each layer, each layer the evaluation went through gets its
// figures. std::invalid_argument for coefficients or figures not one for each layer.
Evaluation evaluate(const Pile& pile, std::span<LayerFigures> figures = {});

} // namespace sp::module2
