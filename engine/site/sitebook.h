#pragma once
// The book a designer hands in for a site designed pile by pile: the title block as the module
// books have it, the design basis (the settings, the rules in words and the standard's clauses),
// the pile-length table on landscape pages, then one section per pile with its profile drawing
// and its capacity worked as its module's own book works it.

#include "engine/core/moment.h"
#include "engine/handin/handinbook.h"
#include "engine/site/site.h"

#include <vector>

namespace sp::site {

handin::HandInBook siteBook(const Site& site, const std::vector<Design>& designs, const Settings& settings,
                            const handin::TitleBlock& title, const core::Moment& at);

} // namespace sp::site
