// Whatever the bytes, the site readers answer with rows and holes and piles or with a refusal that
// says where and why, never a crash: the bytes as CSV and as an .xlsx workbook, and whatever table
// comes of them as a boreholes file and as a piles file. What is read keeps the model's promises.

#include "fuzzcheck.h"
#include "engine/site/sitereader.h"

#include <cstdint>
#include <string_view>

namespace {

using namespace sp::site;

// Two holes with positions for the piles to be tied to.
const std::vector<Borehole>& someHoles() {
    static const std::vector<Borehole> holes = [] {
        Table table;
        table.rows = {{1, {"钻孔编号", "孔口标高", "层底深度", "岩土名称", "类别", "X", "Y"}},
                      {2, {"ZK1", "100", "10", "黏土", "土", "0", "0"}},
                      {3, {"ZK2", "100", "10", "黏土", "土", "3", "4"}}};
        return readBoreholes(table, "holes");
    }();
    return holes;
}

bool wellFormedUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || s.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

void readAsSite(const Table& table) {
    // Rows in the file's order, numbered from 1, none blank, every cell UTF-8.
    int last = 0;
    for (const Table::Row& row : table.rows) {
        sp::fuzz::check(row.number > last);
        last = row.number;
        for (const std::string& cell : row.cells)
            sp::fuzz::check(wellFormedUtf8(cell));
    }
    for (const bool byIndex : {false, true}) {
        Settings settings;
        settings.integrityByIndex = byIndex;
        try {
            for (const Borehole& hole : readBoreholes(table, "holes", settings)) {
                sp::fuzz::check(!hole.name.empty() && !hole.strata.empty());
                long long top = 0;
                for (const Stratum& s : hole.strata) {
                    sp::fuzz::check(s.bottom > top);
                    top = s.bottom;
                    sp::fuzz::check(s.kind != Kind::Rock || (s.weathering && s.integrity));
                    const bool sound = s.kind == Kind::Rock &&
                                       (s.weathering == Weathering::Moderate || s.weathering == Weathering::Slight);
                    sp::fuzz::check(!sound || (s.frk && (!byIndex || s.kv)));
                }
            }
        } catch (const SiteError& e) {
            sp::fuzz::check(*e.what() != '\0');
        }
    }
    try {
        for (const Pile& pile : readPiles(table, "piles", someHoles(), Settings{})) {
            sp::fuzz::check(pile.hole < someHoles().size());
            sp::fuzz::check(pile.d > 0.0 && pile.raRequired > 0.0);
        }
    } catch (const SiteError& e) {
        sp::fuzz::check(*e.what() != '\0');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (Table (*parse)(std::string_view, const std::string&) : {parseCsv, parseXlsx}) {
        try {
            readAsSite(parse(bytes, "fuzz"));
        } catch (const SiteError& e) {
            sp::fuzz::check(*e.what() != '\0');
        }
    }
    return 0;
}
