#pragma once
// The design of a site pile by pile: for each pile, the shallowest toe below its rock head that
// carries the required Ra with sound ground under it, found by the one-layer or the several-layer
// module's own evaluation.
//
// Depths are in whole millimetres below the hole's collar. From the pile top at z0 = collar − top
// the rock head zr is the first sound rock; the toes tried are z = zr + k·step inside the hole,
// each in a sound stratum; the socket [zr, z] is cut at the strata boundaries, its sound pieces
// are the rock layers and the others are passed through. A toe is taken when the socket's sound
// length reaches minDepth, its Ra reaches Ra,req and the ground under it is sound for
// max(times·d, min) inside the hole.

#include "engine/site/site.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace sp::site {

// Rock a socket can be carried by: 岩, 中风化 or 微风化, 完整, 较完整 or 较破碎, frk > 5 MPa.
bool isSound(const Stratum& stratum);

// The rock head zr, mm below the collar, for a pile top at depth z0: the top of the first sound
// stratum whose bottom is below z0, or z0 itself inside sound rock; none without such a stratum.
std::optional<long long> rockHeadDepth(const Borehole& hole, long long z0);

// One piece of a socket: the part of one stratum between the rock head and the toe.
struct SocketPiece {
    std::size_t stratum = 0; // index into the hole's strata
    long long top = 0;       // mm below the collar
    long long bottom = 0;
    bool sound = false;
    long long length() const { return bottom - top; }
};

// The socket [zr, z] cut at the strata boundaries, top down, into `pieces` (cleared first, so that
// one buffer serves every toe of a pile).
void cutSocket(const Borehole& hole, long long zr, long long z, std::vector<SocketPiece>& pieces);

// The length of the ground under the toe that must be sound, mm: max(times·d, min) rounded.
long long zoneBelow(const Pile& pile, const Settings& settings);

// The ground (z, z + zone] under a toe at depth z.
struct GroundBelow {
    bool inside = false; // it ends within the hole
    bool sound = false;  // its part inside the hole is sound all the way
    bool passes() const { return inside && sound; }
};
GroundBelow groundBelow(const Borehole& hole, long long z, long long zone);

// The pile body's strength Rc (kN) from its section, grade and process, as the one-layer module
// computes it; 0 for a section that module refuses.
double bodyStrength(const Pile& pile, const Settings& settings);

// One pile from its own hole.
Design designPile(const Borehole& hole, const Pile& pile, const Settings& settings);

// Every pile of the site, in the site's order, spread over `threads` threads (0: every core).
// std::invalid_argument for a step not above 0 or a pile whose hole is not the site's.
std::vector<Design> designSite(const Site& site, const Settings& settings, unsigned threads = 0);

// The same for a window that shows progress and may cancel: `progress` is told the number of piles
// designed so far, from the worker threads (it must be safe to call from any of them); once `stop`
// is requested no further pile is begun, and the piles not designed are left as a default Design
// (ok false, reason None).
std::vector<Design> designSite(const Site& site, const Settings& settings, unsigned threads,
                               const std::function<void(std::size_t designed)>& progress, std::stop_token stop);

} // namespace sp::site
