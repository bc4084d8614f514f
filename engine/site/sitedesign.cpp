/*
 * Finds, for each pile, the shallowest toe in its borehole where the socket carries the required
 * capacity and the ground below the toe passes. Depths z are millimetres below the collar, and
 * elevations are collar minus depth. designPile starts at the rock head and steps down by
 * settings.step. At each toe it cuts the socket into stratum pieces and asks Capacity for Ra. The
 * first toe passing every check is the design; otherwise the trials recorded on the way choose the
 * failure reason and its figures. designSite spreads the piles over worker threads, each writing
 * only its own slot.
 */
#include "engine/site/sitedesign.h"

#include "engine/site/moduleinputs.h"

#include "engine/module1/module1evaluate.h"
#include "engine/module2/module2evaluate.h"
#include "engine/module2/rocklayergrid.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <span>
#include <stdexcept>
#include <thread>

namespace sp::site {

namespace {

// What one toe gave.
struct Trial {
    enum class Kind { TooManyLayers, Stopped, Evaluated };
    // Stopped is the default, so a trial that the module does not pass stays Stopped and is
    // skipped.
    Kind kind = Kind::Stopped;
    long long soundLength = 0; // mm
    double ra = 0.0;           // kN, when evaluated
};

// The capacity of one pile at its toes, through the module the settings choose, of the inputs
// moduleInputs gives. Each sound stratum's coefficients are looked up once per pile; the buffers
// serve every toe.
class Capacity {
public:
    Capacity(const Borehole& hole, const Pile& pile, const Settings& settings)
        : hole_(hole), pile_(pile), settings_(settings) {
        // For C1C2 it passes moduleInputs one socket made of every sound stratum whole, so each
        // stratum's coefficients are found once. They are stored by stratum index, and entries for
        // unsound strata stay default.
        if (settings.method == Method::C1C2) {
            std::vector<SocketPiece> whole;
            for (std::size_t i = 0; i < hole.strata.size(); ++i)
                if (isSound(hole.strata[i]))
                    whole.push_back({i, hole.topOf(i), hole.strata[i].bottom, true});
            moduleInputs(hole, pile, settings, whole, inputs_);
            coefficients_.resize(hole.strata.size());
            for (std::size_t k = 0; k < inputs_.layers.size(); ++k)
                coefficients_[inputs_.strata[k]] = module2::coefficientsOf(inputs_.layers[k], 1, inputs_.several);
        }
    }

    Trial at(std::span<const SocketPiece> pieces) {
        Trial t;
        for (const SocketPiece& p : pieces)
            if (p.sound)
                t.soundLength += p.length();
        moduleInputs(hole_, pile_, settings_, pieces, inputs_);
        if (settings_.method == Method::C1C2) {
            // More sound layers than module2 takes ends the whole pile with Reason::Layers, not
            // just this toe.
            if (inputs_.layers.size() > static_cast<std::size_t>(module2::kMaxLayers)) {
                t.kind = Trial::Kind::TooManyLayers;
                return t;
            }
            return several(t);
        }
        return one(t);
    }

private:
    // The several-layer module, one layer per sound piece.
    Trial several(Trial t) {
        const std::size_t count = inputs_.layers.size();
        // The check in at keeps count within looked_'s kMaxLayers slots.
        for (std::size_t k = 0; k < count; ++k)
            looked_[k] = coefficients_[inputs_.strata[k]];
        module2::Pile m;
        m.section = pile_.section;
        m.d = pile_.d;
        m.c = pile_.c;
        m.settings = inputs_.several;
        m.layers = {inputs_.layers.data(), count};
        m.coefficients = {looked_.data(), count};
        const module2::Evaluation e = module2::evaluate(m);
        if (!e.passed())
            return t;
        t.kind = Trial::Kind::Evaluated;
        t.ra = e.ra;
        return t;
    }

    // The one-layer module.
    Trial one(Trial t) {
        const module1::Evaluation e = module1::evaluate(inputs_.one);
        if (!e.passed())
            return t;
        t.kind = Trial::Kind::Evaluated;
        t.ra = e.capacity.ra;
        return t;
    }

    const Borehole& hole_;
    const Pile& pile_;
    const Settings& settings_;
    ModuleInputs inputs_;
    std::vector<module2::Coefficients> coefficients_;
    std::array<module2::Coefficients, module2::kMaxLayers> looked_{};
};

// Only ok, reason and message change, so rc, rockHead and other figures set before the failure are
// kept.
Design fail(Design d, Reason reason) {
    d.ok = false;
    d.reason = reason;
    d.message = reasonMessage(reason);
    return d;
}

void checkSettings(const Settings& settings) {
    // A step of 0 or less would keep the toe loop from ever going deeper.
    if (settings.step <= 0)
        throw std::invalid_argument("the step between toes must be above 0 mm");
}

} // namespace

bool isSound(const Stratum& s) {
    return s.kind == Kind::Rock &&
           (s.weathering == Weathering::Moderate || s.weathering == Weathering::Slight) &&
           (s.integrity == Integrity::Intact || s.integrity == Integrity::FairlyIntact ||
            s.integrity == Integrity::FairlyBroken) &&
           s.frk && *s.frk > 5.0;
}

std::optional<long long> rockHeadDepth(const Borehole& hole, long long z0) {
    for (std::size_t i = 0; i < hole.strata.size(); ++i)
        if (hole.strata[i].bottom > z0 && isSound(hole.strata[i]))
            return std::max(hole.topOf(i), z0);
    return std::nullopt;
}

void cutSocket(const Borehole& hole, long long zr, long long z, std::vector<SocketPiece>& pieces) {
    pieces.clear();
    for (std::size_t i = 0; i < hole.strata.size(); ++i) {
        const long long top = std::max(hole.topOf(i), zr);
        const long long bottom = std::min(hole.strata[i].bottom, z);
        // Strata entirely above zr give bottom ≤ top and are skipped. For strata spanning
        // 3000–5000 and 5000–8000, zr = 4000 and z = 6500 give pieces 4000–5000 and 5000–6500.
        if (top >= z)
            break;
        if (bottom > top)
            pieces.push_back({i, top, bottom, isSound(hole.strata[i])});
    }
}

long long zoneBelow(const Pile& pile, const Settings& settings) {
    // A zone deeper than any hole (or not a number) is held at that bound, so that it never
    // overflows a depth and never passes.
    constexpr double kDeepest = 1e15; // mm
    // For belowTimes 3, d 1200 and belowMin 5 the zone is max(3600, 5000), which is 5000 mm. A
    // negative result is also held at the bound.
    const double zone = std::max(settings.belowTimes * pile.d, settings.belowMin * 1000.0);
    return std::llround(zone >= 0.0 && zone < kDeepest ? zone : kDeepest);
}

GroundBelow groundBelow(const Borehole& hole, long long z, long long zone) {
    const long long end = z + zone;
    GroundBelow g;
    // inside records whether the hole reaches the zone's end. sound is false when any stratum
    // overlapping the span from z to z + zone is unsound.
    g.inside = end <= hole.depth();
    g.sound = true;
    for (std::size_t i = 0; i < hole.strata.size() && hole.topOf(i) < end; ++i)
        if (hole.strata[i].bottom > z && !isSound(hole.strata[i])) {
            g.sound = false;
            break;
        }
    return g;
}

double bodyStrength(const Pile& pile, const Settings& settings) {
    // Rc takes the section, the grade and the process only; any rock the checks pass will do.
    module1::Pile m;
    m.section = pile.section;
    m.d = pile.d;
    m.c = pile.c;
    m.hr = pile.d;
    m.frk = 30.0;
    m.integrity = module1::Integrity::named(core::IntegrityClass::Intact);
    m.grade = settings.grade;
    m.process = settings.process;
    const module1::Evaluation e = module1::evaluate(m);
    // A body the module refuses gets Rc 0, so any given N fails the pile with Reason::Rc.
    return e.passed() ? e.capacity.rc : 0.0;
}

Design designPile(const Borehole& hole, const Pile& pile, const Settings& settings) {
    checkSettings(settings);
    Design d;
    d.rc = bodyStrength(pile, settings);
    const long long z0 = hole.collar - pile.top;
    const std::optional<long long> head = rockHeadDepth(hole, z0);
    if (!head)
        return fail(std::move(d), Reason::NoRock);
    const long long zr = *head;
    d.rockHead = hole.collar - zr;
    // Only a pile with N given is checked against Rc.
    if (pile.n && d.rc < *pile.n)
        return fail(std::move(d), Reason::Rc);

    Capacity capacity(hole, pile, settings);
    const long long zone = zoneBelow(pile, settings);
    std::vector<SocketPiece> pieces;
    pieces.reserve(hole.strata.size());
    std::optional<long long> maxToe, leastCarrying, leastShallow;
    double maxRa = 0.0;
    std::size_t toe = 0; // the toe stratum: top < z ≤ bottom
    // Toes start one step below the rock head. Since z only rises, the toe stratum index only
    // moves forward.
    for (long long z = zr + settings.step; z <= hole.depth(); z += settings.step) {
        while (hole.strata[toe].bottom < z)
            ++toe;
        // A toe in unsound ground is never evaluated.
        if (!isSound(hole.strata[toe]))
            continue;
        cutSocket(hole, zr, z, pieces);
        const Trial t = capacity.at(pieces);
        if (t.kind == Trial::Kind::TooManyLayers)
            return fail(std::move(d), Reason::Layers);
        if (t.kind == Trial::Kind::Stopped)
            continue;
        // The strict > keeps the shallowest of equal maxima. These figures are reported only if no
        // toe is taken.
        if (!maxToe || t.ra > maxRa) {
            maxRa = t.ra;
            maxToe = z;
        }
        // The sound length and the required Ra are checked before the ground below, so
        // leastCarrying means a toe that carries.
        if (t.soundLength < settings.minDepth || t.ra < pile.raRequired)
            continue;
        const GroundBelow below = groundBelow(hole, z, zone);
        if (!below.passes()) {
            if (!leastCarrying)
                leastCarrying = z;
            // A sound zone that still fails can only be one the hole does not reach.
            if (!leastShallow && below.sound)
                leastShallow = z;
            continue;
        }
        // The loop stops at the first passing toe, so the design is the shallowest one.
        d.ok = true;
        d.toe = hole.collar - z;
        d.socket = z - zr;
        d.soundLength = t.soundLength;
        d.length = pile.top - d.toe;
        d.ra = t.ra;
        d.toeStratum = hole.strata[toe].name;
        for (const SocketPiece& p : pieces)
            if (!p.sound)
                d.passes.push_back(hole.strata[p.stratum].name);
        return d;
    }
    if (leastCarrying) {
        // The least toe that only the hole's depth keeps from being taken; failing that, the least
        // toe that carries.
        const long long z = leastShallow.value_or(*leastCarrying);
        d.leastToe = hole.collar - z;
        // With collar 100000, z 20000 and zone 5000, the hole must reach elevation 75000.
        d.holeMustReach = hole.collar - (z + zone);
        return fail(std::move(d), Reason::Hole);
    }
    if (maxToe) {
        d.maxRa = maxRa;
        d.maxToe = hole.collar - *maxToe;
    }
    // maxRa and maxToe are set only when some toe was evaluated.
    return fail(std::move(d), Reason::Unreachable);
}

std::vector<Design> designSite(const Site& site, const Settings& settings, unsigned threads) {
    return designSite(site, settings, threads, {}, std::stop_token{});
}

std::vector<Design> designSite(const Site& site, const Settings& settings, unsigned threads,
                               const std::function<void(std::size_t designed)>& progress, std::stop_token stop) {
    checkSettings(settings);
    // Hole indexes are checked before any thread starts, so the workers never index past
    // site.holes.
    for (const Pile& pile : site.piles)
        if (pile.hole >= site.holes.size())
            throw std::invalid_argument("pile " + pile.name + " has no hole of the site");
    std::vector<Design> designs(site.piles.size());
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // 0 threads means the hardware count, at least 1. The count is then capped at the number of
    // piles, so zero piles run work inline, and it returns at once.
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, site.piles.size()));
    std::atomic<std::size_t> next{0};
    // The count and its report go together, so that the reports rise one by one whichever
    // thread finished the pile.
    std::mutex counting;
    std::size_t designed = 0;
    const auto work = [&] {
        // After a stop request, piles not yet started keep a default Design.
        while (!stop.stop_requested()) {
            // The atomic counter hands each pile index to exactly one worker.
            const std::size_t i = next++;
            if (i >= site.piles.size())
                return;
            const Pile& pile = site.piles[i];
            designs[i] = designPile(site.holes[pile.hole], pile, settings);
            if (progress) {
                const std::lock_guard lock(counting);
                progress(++designed);
            }
        }
    };
    if (threads <= 1) {
        work();
        return designs;
    }
    {
        std::vector<std::jthread> pool;
        pool.reserve(threads);
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back(work);
    }
    return designs;
}

} // namespace sp::site
