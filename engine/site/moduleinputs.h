#pragma once
// What a pile's socket gives the module the settings choose, as that module takes it: the
// one-layer module's pile (hr the sound length, the least frk, the worst integrity) or the
// several-layer module's settings with one rock layer per sound piece. The design evaluates these
// at every toe it tries, and the book works a designed pile from the same inputs written into the
// module window's fields, so that both take one and the same pile.

#include "engine/module1/module1calc.h"
#include "engine/module2/module2calc.h"
#include "engine/site/sitedesign.h"

#include <cstddef>
#include <span>
#include <vector>

namespace sp::site {

struct ModuleInputs {
    Method method = Method::C1C2;
    module1::Pile one;                      // Zeta: the whole pile
    module2::Settings several;              // C1C2: the settings of the rock group box,
    std::vector<module2::RockLayer> layers; // one layer per sound piece, top down (lr in m),
    std::vector<std::size_t> strata;        // and the stratum each layer is a piece of
};

// The inputs for the socket `pieces` (cutSocket) of `pile` in `hole`, into `out`, whose buffers
// serve every toe of a pile. C1C2 gives a layer for every sound piece, more than the module's nine
// too: the caller decides what that means.
void moduleInputs(const Borehole& hole, const Pile& pile, const Settings& settings,
                  std::span<const SocketPiece> pieces, ModuleInputs& out);

// The inputs of a designed pile at the toe its design found (design.ok, with its rock head).
ModuleInputs designedInputs(const Borehole& hole, const Pile& pile, const Settings& settings,
                            const Design& design);

// The inputs as the module window's fields would hold them, each number written so that it reads
// back as the very number the design took (a layer of 1234 mm is the cell "1.234"): the module's
// own calculation of them gives the design's Ra.
module1::Inputs oneLayerFields(const Pile& pile, const ModuleInputs& inputs);
module2::Inputs severalLayerFields(const Pile& pile, const ModuleInputs& inputs);

// The shortest text that reads back as `value`, without an exponent for the sizes a site has:
// 1000 → "1000", 0.62 → "0.62", 1.234 → "1.234".
std::string fieldText(double value);

} // namespace sp::site
