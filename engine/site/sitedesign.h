#pragma once
// The design of a site pile by pile: for each pile, the shallowest toe below its rock head that
// carries the required Ra with sound ground under it, found by the one-layer or the several-layer
// module's own evaluation.

#include "engine/site/site.h"

#include <vector>

namespace sp::site {

// One pile from its own hole.
Design designPile(const Borehole& hole, const Pile& pile, const Settings& settings);

// Every pile of the site, in the site's order, spread over `threads` threads (0: every core).
std::vector<Design> designSite(const Site& site, const Settings& settings, unsigned threads = 0);

} // namespace sp::site
