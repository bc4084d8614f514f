#pragma once
// The drawings of a site designed pile by pile: a pile's profile on its own borehole, and a
// section through a line of piles.

#include "engine/handin/drawing.h"
#include "engine/site/site.h"

#include <cstddef>
#include <vector>

namespace sp::site {

// The profile of one pile: its borehole as a column of strata by elevation (soil, rock by
// weathering, caves hatched, weak seams marked), the pile from top to toe, the rock head, the
// socket's sound pieces and the zone under the toe that must be sound. A pile without an answer
// is drawn to its top, with its reason.
handin::Drawing pileProfile(const site::Borehole& hole, const site::Pile& pile, const site::Design& design,
                            const site::Settings& settings);

// A section through the piles `line` of the site (indices into site.piles, in the order given),
// spaced by their holes' X, Y where both are given, else evenly: every hole's strata, the rock
// head joined from pile to pile, each pile from top to toe.
handin::Drawing siteSection(const site::Site& site, const std::vector<site::Design>& designs,
                            const std::vector<std::size_t>& line, const site::Settings& settings);

} // namespace sp::site
