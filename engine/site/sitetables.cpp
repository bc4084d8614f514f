#include "engine/site/sitetables.h"

namespace sp::site {

const std::vector<std::string>& tableColumns() {
    static const std::vector<std::string> columns;
    return columns;
}

std::string tablePage(const Site&, const std::vector<Design>&, const Settings&, const std::string&) { return {}; }
std::string tableCsv(const Site&, const std::vector<Design>&) { return {}; }

} // namespace sp::site
