/*
 * Turns an optimisation result table into plot points of socket volume against Ra, then prepares
 * them for drawing in large numbers. designSpace walks the visible rows in table order and looks
 * up each volume through a cache keyed on geometry. It also marks the rows inside the filter band
 * read from the option table and picks the cheapest of them. frameAround derives the axis ranges
 * from the points and the band's closed Ra sides. thinnedPoints and PointLocator both map points
 * to pixels of that frame: one chooses what to draw, the other finds the row under the pointer,
 * which recallAt hands to the page.
 */
#include "engine/charts/designspace.h"

#include "engine/core/numbers.h"
#include "engine/optimise/results/filter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace sp::charts {

using namespace sp::optimise;

namespace {

// What a socket's volume depends on: the section and its sizes, and the depth. Candidates that
// differ only in rock, integrity, grade, process or method share it, so a run's million rows
// need the calculation's geometry for a few hundred of them.
struct GeometryKey {
    // Defaulted equality over all four fields decides when two candidates share one cached volume.
    core::SectionType kind;
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t depth;
    bool operator==(const GeometryKey&) const = default;
};

struct GeometryKeyHash {
    std::size_t operator()(const GeometryKey& k) const {
        // Mixes the kind, then each size and the depth, into one 64-bit value; the final shift
        // folds the high bits down into the low ones.
        std::uint64_t h = static_cast<std::uint64_t>(k.kind);
        for (std::uint64_t part : {std::uint64_t{k.first}, std::uint64_t{k.second}, std::uint64_t{k.depth}})
            h = (h ^ part) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// Memoises the socket volume per geometry for the length of one designSpace call. It holds a
// reference to the space, so it must not outlive it. A row whose geometry matches the previous
// row's returns at once, without a hash lookup.
class Volumes {
public:
    explicit Volumes(const CandidateSpace& space) : m_space(space) {}

    double of(const CandidateKey& key) {
        const GeometryKey g{key.kind, key.first, key.second, key.depth};
        if (m_hasLast && g == m_last)
            return m_lastVolume;
        auto found = m_known.find(g);
        if (found == m_known.end())
            found = m_known.emplace(g, m_space.evaluation().socketVolume(m_space, key)).first;
        m_last = g;
        m_lastVolume = found->second;
        m_hasLast = true;
        return m_lastVolume;
    }

private:
    const CandidateSpace& m_space;
    std::unordered_map<GeometryKey, double, GeometryKeyHash> m_known;
    GeometryKey m_last{};
    double m_lastVolume = 0.0;
    bool m_hasLast = false;
};

bool blank(const std::string& text) {
    // True for an empty cell and for one holding only spaces and tabs; both leave the bound at 0,
    // which marks that side open.
    return text.find_first_not_of(" \t") == std::string::npos;
}

struct BandReading {
    std::optional<Band> band;
    FilterBounds windows;
    std::optional<OptionError> error;
};

// The filter rows read as the filter reads them, except that an empty cell is an open side.
BandReading readBand(const OptionTable& table) {
    BandReading out;
    const ModuleProfile& profile = profileOf(table.module());
    // Reads the min and max cells of one filter row. An unreadable cell records the filter's own
    // error and stops the reading, so `band` stays empty while any window already read is kept.
    auto range = [&](int row, BandRange& r, Window& w) {
        double bound[2] = {0.0, 0.0};
        for (int c = 0; c < 2; ++c) {
            const std::string& text = table.cell(row, kColMin + c);
            if (blank(text))
                continue;
            const auto value = core::readStrict(text);
            if (!value) {
                out.error = unreadCell(table, row, kColMin + c);
                return false;
            }
            bound[c] = *value;
        }
        w = windowOf(bound[0], bound[1]);
        r.lower = w.lower;
        r.upper = w.upper;
        // Open sides come from the entered bounds alone: a blank cell, 0 and a negative value all
        // count as open.
        r.lowerOpen = !(bound[0] > 0.0);
        r.upperOpen = !(bound[1] > 0.0);
        return true;
    };
    Band band;
    if (!range(profile.filterRaRow(), band.ra, out.windows.ra))
        return out;
    // Rc is read only where the module's profile has an Rc filter row; the range is emplaced first
    // so that the lambda has something to fill.
    if (const std::optional<int> rcRow = profile.filterRcRow()) {
        band.rc.emplace();
        if (!range(*rcRow, *band.rc, out.windows.rc))
            return out;
    }
    out.band = band;
    return out;
}

// Less volume first; on equal volumes the larger Ra; then the first row.
bool cheaper(const CandidatePoint& a, std::size_t rowA, const CandidatePoint& b, std::size_t rowB) {
    // Every tie is broken down to the row, so two different rows never compare equal, and the
    // cheapest pick does not depend on visiting order.
    if (a.volume != b.volume)
        return a.volume < b.volume;
    if (a.ra != b.ra)
        return a.ra > b.ra;
    return rowA < rowB;
}

bool finite(const CandidatePoint& p) {
    // Rows whose volume or Ra is infinite or NaN are left out of the extent, the band, thinning
    // and the locator.
    return std::isfinite(p.volume) && std::isfinite(p.ra);
}

// Pixel coordinates of the frame: x from the left, y from the bottom, both from 0.
struct Pixels {
    double x0, xScale, y0, yScale;
    explicit Pixels(const PlotFrame& f)
        : x0(f.xMin), xScale(f.xMax > f.xMin ? f.width / (f.xMax - f.xMin) : 0.0), y0(f.yMin),
          yScale(f.yMax > f.yMin ? f.height / (f.yMax - f.yMin) : 0.0) {}
    double x(double v) const { return (v - x0) * xScale; }
    double y(double v) const { return (v - y0) * yScale; }
};

// The pixel a point falls in, or false outside the frame.
bool pixelOf(const Pixels& px, const PlotFrame& f, const CandidatePoint& p, int& cx, int& cy) {
    const double x = std::floor(px.x(p.volume));
    const double y = std::floor(px.y(p.ra));
    // The right and top edges belong to the last pixel.
    const double xi = x == f.width && p.volume == f.xMax ? f.width - 1 : x;
    const double yi = y == f.height && p.ra == f.yMax ? f.height - 1 : y;
    // The negated test also rejects NaN coordinates.
    if (!(xi >= 0.0 && xi < f.width && yi >= 0.0 && yi < f.height))
        return false;
    cx = static_cast<int>(xi);
    cy = static_cast<int>(yi);
    return true;
}

} // namespace

int pointClass(const CandidatePoint& p) {
    // The section's enum value minus 1 gives 0 to 3, and the mask keeps the class below 16. A kind
    // of 1 with the 超规 mark, outside the band, gives 1·4 + 2 + 0 = 6.
    const int kind = static_cast<int>(p.section) - 1; // 0 … 3
    return (kind & 3) * 4 + (p.overStandard ? 2 : 0) + (p.inBand ? 1 : 0);
}

DesignSpace designSpace(const ResultTable& table, const OptionTable& options) {
    DesignSpace out;
    out.module = table.module();
    const BandReading band = readBand(options);
    out.band = band.band;
    // The band and its error are set before the early return, so an empty table still reports a
    // bad bound.
    out.bandError = band.error;

    const std::size_t n = table.rowCount();
    if (n == 0 || !table.store())
        return out;
    const CandidateStore& store = *table.store();
    const CandidateSpace& space = store.space();
    const ModuleProfile& profile = profileOf(space.module());
    // Only module 3 rows can carry the 超规 mark.
    const bool withVerdict = out.module == ModuleKind::Module3;
    Volumes volumes(space);
    out.points.resize(n);
    const std::vector<RowId>& order = table.order();
    std::optional<std::size_t> cheapest;
    for (std::size_t row = 0; row < n; ++row) {
        const RowId id = order[row];
        const CandidateKey key = space.decode(id);
        CandidatePoint& p = out.points[row];
        p.volume = volumes.of(key);
        p.ra = store.raKey(id);
        p.section = key.kind;
        p.overStandard = withVerdict && profile.overStandard(space, key);
        // Without a band, inBand keeps its default of true and no cheapest row is chosen.
        if (band.band) {
            p.inBand =
                band.windows.ra.contains(p.ra) && band.windows.rc.contains(store.rcKey(id)) && finite(p);
            if (p.inBand && (!cheapest || cheaper(p, row, out.points[*cheapest], *cheapest)))
                cheapest = row;
        }
    }
    out.cheapest = cheapest;

    bool any = false;
    // The extent covers finite points only; when there are none, it stays at 0.
    for (const CandidatePoint& p : out.points) {
        if (!finite(p))
            continue;
        if (!any) {
            out.xMin = out.xMax = p.volume;
            out.yMin = out.yMax = p.ra;
            any = true;
            continue;
        }
        out.xMin = std::min(out.xMin, p.volume);
        out.xMax = std::max(out.xMax, p.volume);
        out.yMin = std::min(out.yMin, p.ra);
        out.yMax = std::max(out.yMax, p.ra);
    }
    return out;
}

DesignSpace designSpace(const OptimisePage& page) {
    return designSpace(page.visibleTable(), page.optionTable());
}

PlotFrame frameAround(const DesignSpace& space, int width, int height) {
    PlotFrame f;
    // A width or height below 1 is raised to 1, so the pixel scales and cell counts stay positive.
    f.width = std::max(1, width);
    f.height = std::max(1, height);
    double x0 = space.xMin, x1 = space.xMax, y0 = space.yMin, y1 = space.yMax;
    // Only the Ra window can widen the y axis, since that axis plots Ra. Each closed side is
    // pulled into the range, and open sides are ignored.
    if (space.band) {
        auto include = [&](const BandRange& r) {
            if (!r.lowerOpen) {
                y0 = std::min(y0, r.lower);
                y1 = std::max(y1, r.lower);
            }
            if (!r.upperOpen) {
                y0 = std::min(y0, r.upper);
                y1 = std::max(y1, r.upper);
            }
        };
        include(space.band->ra);
    }
    auto pad = [](double& lo, double& hi) {
        const double span = hi - lo;
        // The spare is a twentieth of the span, so 10 to 110 pads to 5 to 115. A single value has
        // no span and gets a twentieth of its size, at least 1: 500 alone becomes 475 to 525, and
        // 0 alone becomes 0 to 1.
        const double spare = span > 0.0 ? span / 20.0 : std::max(1.0, std::abs(lo) / 20.0);
        // Volumes and resistances are never negative: an axis that starts at or above 0 does
        // not run below it for the spare.
        lo = lo >= 0.0 ? std::max(0.0, lo - spare) : lo - spare;
        hi += spare;
    };
    pad(x0, x1);
    pad(y0, y1);
    f.xMin = x0;
    f.xMax = x1;
    f.yMin = y0;
    f.yMax = y1;
    return f;
}

std::vector<std::uint32_t> thinnedPoints(const DesignSpace& space, const PlotFrame& frame,
                                         std::size_t maxPoints) {
    const Pixels px(frame);
    // One bit per class in every cell; a cell is `cell` × `cell` pixels.
    std::vector<std::uint16_t> seen;
    // Per cell and class, only the first point visited is kept. Both passes visit rows in
    // ascending order, so the kept point is the lowest row and the result stays sorted.
    auto thin = [&](const std::vector<std::uint32_t>* from, int cell) {
        const int columns = (frame.width + cell - 1) / cell;
        const int rows = (frame.height + cell - 1) / cell;
        seen.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
        std::vector<std::uint32_t> kept;
        auto visit = [&](std::uint32_t i) {
            const CandidatePoint& p = space.points[i];
            int cx = 0, cy = 0;
            if (!finite(p) || !pixelOf(px, frame, p, cx, cy))
                return;
            std::uint16_t& mask =
                seen[static_cast<std::size_t>(cy / cell) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(cx / cell)];
            const auto bit = static_cast<std::uint16_t>(1u << pointClass(p));
            if (mask & bit)
                return;
            mask = static_cast<std::uint16_t>(mask | bit);
            kept.push_back(i);
        };
        if (from) {
            for (std::uint32_t i : *from)
                visit(i);
        } else {
            for (std::uint32_t i = 0; i < space.points.size(); ++i)
                visit(i);
        }
        return kept;
    };
    static_assert(kPointClasses <= 16, "a cell's classes are the bits of a 16-bit mask");

    std::vector<std::uint32_t> kept = thin(nullptr, 1);
    const bool hasCheapest = space.cheapest.has_value();
    const auto cheapest = static_cast<std::uint32_t>(space.cheapest.value_or(0));
    // Thinning can drop the cheapest row, and it is added back at the end, so the count includes
    // it to keep the final size within maxPoints.
    auto missingCheapest = [&](const std::vector<std::uint32_t>& points) {
        return hasCheapest && !std::binary_search(points.begin(), points.end(), cheapest);
    };
    auto count = [&](const std::vector<std::uint32_t>& points) {
        return points.size() + (missingCheapest(points) ? 1 : 0);
    };
    // The first row of a coarse cell is the first of its fine cells, so thinning the kept points
    // again gives what thinning every point at the coarse size would.
    int cell = 1;
    const int largest = std::max(frame.width, frame.height);
    // Cells double until the count fits or one cell covers the whole frame. For an 800 × 600 frame
    // the last size is 1024, which leaves at most one point per class (16) plus the cheapest.
    while (maxPoints > 0 && count(kept) > maxPoints && cell < largest) {
        cell *= 2;
        kept = thin(&kept, cell);
    }
    // Even then more than maxPoints can remain. The lowest rows are kept, with one place held back
    // for the cheapest; with maxPoints 1 and a cheapest row, only that row is left.
    if (maxPoints > 0 && count(kept) > maxPoints) {
        // More classes than room even in one cell: the first rows.
        const std::size_t room = hasCheapest ? maxPoints - 1 : maxPoints;
        std::vector<std::uint32_t> first;
        for (std::uint32_t i : kept)
            if (first.size() < room && (!hasCheapest || i != cheapest))
                first.push_back(i);
        kept = std::move(first);
    }
    if (missingCheapest(kept))
        kept.insert(std::lower_bound(kept.begin(), kept.end(), cheapest), cheapest);
    return kept;
}

// The locator's buckets are this many pixels square.
constexpr int kBucket = 8;

// Keeps a pointer to `space`, which must outlive the locator. Points are sorted into buckets by
// counting: the first pass counts each bucket at m_start[b + 1], the prefix sum turns counts into
// starts, and the second pass writes rows in ascending order. Counts of 2, 0 and 1 give starts 0,
// 2, 2 and 3.
PointLocator::PointLocator(const DesignSpace& space, const PlotFrame& frame)
    : m_space(&space), m_frame(frame) {
    const Pixels px(frame);
    m_xScale = px.xScale;
    m_yScale = px.yScale;
    // Filled by counting, so that the rows of each bucket stay ascending.
    m_columns = std::max(1, (frame.width + kBucket - 1) / kBucket);
    m_rows = std::max(1, (frame.height + kBucket - 1) / kBucket);
    const std::size_t buckets = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
    // UINT32_MAX marks non-finite rows and rows outside the frame, which the second pass skips.
    std::vector<std::uint32_t> bucketOf(space.points.size(), UINT32_MAX);
    m_start.assign(buckets + 1, 0);
    for (std::size_t i = 0; i < space.points.size(); ++i) {
        int cx = 0, cy = 0;
        if (!finite(space.points[i]) || !pixelOf(px, frame, space.points[i], cx, cy))
            continue;
        const auto b = static_cast<std::uint32_t>((cy / kBucket) * m_columns + cx / kBucket);
        bucketOf[i] = b;
        ++m_start[b + 1];
    }
    for (std::size_t b = 0; b < buckets; ++b)
        m_start[b + 1] += m_start[b];
    m_points.resize(m_start[buckets]);
    std::vector<std::uint32_t> fill(m_start.begin(), m_start.end() - 1);
    for (std::size_t i = 0; i < bucketOf.size(); ++i)
        if (bucketOf[i] != UINT32_MAX)
            m_points[fill[bucketOf[i]]++] = static_cast<std::uint32_t>(i);
}

std::optional<std::size_t> PointLocator::rowAt(double x, double y, double radius) const {
    // A negative or NaN radius, or a frame with no point in it, finds nothing.
    if (!(radius >= 0.0) || m_points.empty())
        return std::nullopt;
    const double cx = pixelX(x);
    const double cy = pixelY(y);
    if (!std::isfinite(cx) || !std::isfinite(cy))
        return std::nullopt;
    // Gives the bucket indices that cover centre ± radius, clamped to the grid; it returns false
    // when the circle lies wholly outside the grid.
    auto bucketRange = [&](double centre, int count, int& lo, int& hi) {
        lo = static_cast<int>(std::max(0.0, std::floor((centre - radius) / kBucket)));
        hi = static_cast<int>(
            std::min(static_cast<double>(count - 1), std::floor((centre + radius) / kBucket)));
        return lo <= hi;
    };
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (!bucketRange(cx, m_columns, c0, c1) || !bucketRange(cy, m_rows, r0, r1))
        return std::nullopt;
    const double limit = radius * radius;
    std::optional<std::size_t> best;
    double bestDistance = 0.0;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t b = static_cast<std::size_t>(r) * static_cast<std::size_t>(m_columns) +
                                  static_cast<std::size_t>(c);
            for (std::uint32_t k = m_start[b]; k < m_start[b + 1]; ++k) {
                const std::uint32_t i = m_points[k];
                const CandidatePoint& p = m_space->points[i];
                // Distances use the exact pixel positions, not the floored pixel the point was
                // bucketed by.
                const double dx = pixelX(p.volume) - cx;
                const double dy = pixelY(p.ra) - cy;
                const double d = dx * dx + dy * dy;
                if (d > limit)
                    continue;
                // Squared distances compare without a square root. On a tie the lower row wins,
                // whichever bucket is visited first.
                if (!best || d < bestDistance || (d == bestDistance && i < *best)) {
                    best = i;
                    bestDistance = d;
                }
            }
        }
    }
    return best;
}

std::optional<Recall> recallAt(const OptimisePage& page, const PointLocator& locator, double x, double y,
                               double radius) {
    // Point indices are rows of the visible table, so the row passes straight to the page's
    // recall.
    const std::optional<std::size_t> row = locator.rowAt(x, y, radius);
    if (!row)
        return std::nullopt;
    return page.recall(*row);
}

} // namespace sp::charts
