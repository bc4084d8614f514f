#include "engine/site/sitedesign.h"

namespace sp::site {

Design designPile(const Borehole&, const Pile&, const Settings&) { return {}; }

std::vector<Design> designSite(const Site& site, const Settings&, unsigned) {
    return std::vector<Design>(site.piles.size());
}

} // namespace sp::site
