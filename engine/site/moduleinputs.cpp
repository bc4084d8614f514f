/*
 * Turns the sound pieces of a pile's socket into the inputs of the module that `settings.method`
 * picks. For Zeta, the pieces become one module1 pile: the summed sound length, the least frk and
 * Kv, and the worst integrity. Otherwise, they become module2 settings plus one rock layer per
 * sound piece, with the piece's stratum index kept beside each layer. designedInputs recuts the
 * socket between a design's rock head and toe and sends it through moduleInputs. oneLayerFields
 * and severalLayerFields then write those inputs as field text with fieldText, so the module
 * recalculates from the numbers the design took.
 */
#include "engine/site/moduleinputs.h"

#include "engine/core/tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace sp::site {

namespace {

// Maps onto the module's three classes; Broken, VeryBroken and any other value past FairlyIntact
// also come out as FairlyBroken.
core::IntegrityClass classOf(Integrity integrity) {
    switch (integrity) {
    case Integrity::Intact:
        return core::IntegrityClass::Intact;
    case Integrity::FairlyIntact:
        return core::IntegrityClass::FairlyIntact;
    default:
        return core::IntegrityClass::FairlyBroken;
    }
}

// A sound stratum as a row of the several-layer module's grid, `length` mm of it.
module2::RockLayer rockLayerOf(const Stratum& s, long long length) {
    module2::RockLayer rock;
    // The division gives the double nearest to the decimal metres, as the cell "1.234" reads.
    rock.lr = static_cast<double>(length) / 1000.0;
    // A missing frk becomes 0, which severalLayerFields writes as an empty cell.
    rock.frk = s.frk.value_or(0.0);
    if (s.weathering == Weathering::Slight)
        rock.weathering = module2::Weathering::Slight;
    else if (s.weathering == Weathering::Moderate)
        rock.weathering = module2::Weathering::Moderate;
    // Integrity runs from Intact to VeryBroken, so `<= FairlyBroken` keeps only the three classes
    // the module names; a worse or missing integrity leaves the layer's integrity unset, an empty
    // cell.
    if (s.integrity && *s.integrity <= Integrity::FairlyBroken)
        rock.integrity = classOf(*s.integrity);
    rock.kv = s.kv.value_or(0.0);
    return rock;
}

// Strength basis and coefficient mode are fixed here; only the integrity basis and the two
// reductions come from the site settings.
module2::Settings severalSettings(const Settings& settings) {
    module2::Settings m;
    m.strengthBasis = module2::StrengthBasis::RockStrength;
    m.mode = module2::CoefficientMode::Automatic;
    m.integrityBasis =
        settings.integrityByIndex ? module2::IntegrityBasis::Index : module2::IntegrityBasis::ClassName;
    m.groundwater = settings.groundwater;
    m.softRock = settings.softRock;
    return m;
}

// The one-layer module: the sound length, the weakest frk and the worst integrity of the sound
// pieces (by the index: the least Kv).
module1::Pile oneLayerPile(const Borehole& hole, const Pile& pile, const Settings& settings,
                           std::span<const SocketPiece> pieces) {
    // Example: sound 800 mm (frk 30, Kv 0.6, Intact), an unsound piece, then sound 400 mm (frk 20,
    // Kv 0.7, FairlyIntact) give hr 1200, frk 20, Kv 0.6 and FairlyIntact.
    long long sound = 0;
    double frk = 0.0;
    double kv = 0.0;
    Integrity worst = Integrity::Intact;
    // `first` makes the first sound piece seed every running value, so the initial zeros never win
    // a min; with no sound piece the result is hr 0, frk 0, Kv 0 and Intact.
    bool first = true;
    for (const SocketPiece& p : pieces) {
        if (!p.sound)
            continue;
        const Stratum& s = hole.strata[p.stratum];
        const double f = s.frk.value_or(0.0);
        const double k = s.kv.value_or(0.0);
        // A missing integrity counts as FairlyBroken, the worst class the module takes.
        const Integrity i = s.integrity.value_or(Integrity::FairlyBroken);
        sound += p.length();
        frk = first ? f : std::min(frk, f);
        kv = first ? k : std::min(kv, k);
        // max, because the enumeration grows worse from Intact downwards.
        worst = first ? i : std::max(worst, i);
        first = false;
    }
    module1::Pile m;
    m.section = pile.section;
    m.d = pile.d;
    m.c = pile.c;
    m.hr = static_cast<double>(sound);
    m.frk = frk;
    m.integrity =
        settings.integrityByIndex ? module1::Integrity::index(kv) : module1::Integrity::named(classOf(worst));
    m.grade = settings.grade;
    m.process = settings.process;
    return m;
}

} // namespace

// Only the vectors are cleared, so their capacity carries over between toes. For Zeta, `several`
// keeps what it held before; for C1C2, `one` does.
void moduleInputs(const Borehole& hole, const Pile& pile, const Settings& settings,
                  std::span<const SocketPiece> pieces, ModuleInputs& out) {
    out.method = settings.method;
    out.layers.clear();
    out.strata.clear();
    if (settings.method == Method::Zeta) {
        out.one = oneLayerPile(hole, pile, settings, pieces);
        return;
    }
    out.several = severalSettings(settings);
    // Unsound pieces are skipped in step for both vectors, so layers[i] and strata[i] stay paired;
    // nothing caps the count here.
    for (const SocketPiece& p : pieces) {
        if (!p.sound)
            continue;
        out.layers.push_back(rockLayerOf(hole.strata[p.stratum], p.length()));
        out.strata.push_back(p.stratum);
    }
}

ModuleInputs designedInputs(const Borehole& hole, const Pile& pile, const Settings& settings,
                            const Design& design) {
    // Throws std::invalid_argument unless the design has an answer and a rock head.
    if (!design.ok || !design.rockHead)
        throw std::invalid_argument("pile " + pile.name + " has no toe to take its inputs at");
    std::vector<SocketPiece> pieces;
    // Elevations become depths below the collar: collar − elevation.
    cutSocket(hole, hole.collar - *design.rockHead, hole.collar - design.toe, pieces);
    ModuleInputs inputs;
    moduleInputs(hole, pile, settings, pieces, inputs);
    return inputs;
}

std::string fieldText(double value) {
    // Zero gives "0"; NaN and infinities give an empty string.
    if (value == 0.0 || !std::isfinite(value))
        return value == 0.0 ? "0" : "";
    const double size = std::fabs(value);
    // to_chars without a precision writes the shortest text that reads back as the same double.
    // Fixed format keeps site-sized magnitudes free of an exponent; the general format takes over
    // outside that range.
    const auto format = size >= 1e-6 && size < 1e15 ? std::chars_format::fixed : std::chars_format::general;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, written.ptr);
}

module1::Inputs oneLayerFields(const Pile& pile, const ModuleInputs& inputs) {
    const module1::Pile& m = inputs.one;
    module1::Inputs in;
    in.section = pile.section;
    in.d = fieldText(m.d);
    in.c = fieldText(m.c);
    in.hr = fieldText(m.hr); // whole mm
    in.grade = m.grade;
    in.process = m.process;
    in.frk = fieldText(m.frk);
    // By index, the Kv number is written; otherwise the class's name.
    in.integrity = m.integrity.byIndex ? fieldText(m.integrity.kv) : core::integrityText(m.integrity.cls);
    return in;
}

module2::Inputs severalLayerFields(const Pile& pile, const ModuleInputs& inputs) {
    module2::Inputs in;
    in.section = pile.section;
    in.d = fieldText(pile.d);
    in.c = fieldText(pile.c);
    in.settings = inputs.several;
    // Layers past kMaxLayers are dropped. The grid keeps at least one row, so with no layers row 1
    // is left as the grid sets it up.
    const int count = static_cast<int>(std::min<std::size_t>(inputs.layers.size(), module2::kMaxLayers));
    in.grid.setLayerCount(std::max(count, 1));
    for (int layer = 1; layer <= count; ++layer) {
        const module2::RockLayer& rock = inputs.layers[static_cast<std::size_t>(layer - 1)];
        // Every input cell written, the new grid's defaults in row 1 too; a number left at 0 is an
        // empty cell, which reads as 0.
        const auto number = [](double value) { return value == 0.0 ? std::string() : fieldText(value); };
        // lr is always written, so a zero length reads "0", never empty.
        in.grid.setCell(layer, module2::kColLr, fieldText(rock.lr));
        in.grid.setCell(layer, module2::kColWeathering,
                        rock.weathering ? module2::itemText(*rock.weathering) : "");
        in.grid.setCell(layer, module2::kColIntegrity,
                        rock.integrity ? core::integrityText(*rock.integrity) : "");
        in.grid.setCell(layer, module2::kColKv, number(rock.kv));
        in.grid.setCell(layer, module2::kColFrk, number(rock.frk));
        // rockLayerOf never sets c1, c2, qpk or qsrk, so these cells carry whatever a RockLayer
        // holds as constructed.
        in.grid.setCell(layer, module2::kColC1, number(rock.c1));
        in.grid.setCell(layer, module2::kColC2, number(rock.c2));
        in.grid.setCell(layer, module2::kColQpk, number(rock.qpk));
        in.grid.setCell(layer, module2::kColQsrk, number(rock.qsrk));
    }
    return in;
}

} // namespace sp::site
