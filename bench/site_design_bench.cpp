// Designing a site pile by pile: a made-up site of 3,000 piles, each on its own hole 20 to 40 m
// deep with its rock head 5 to 20 m down, caves and seams in the rock, toes every 10 mm (goal:
// under 1 s on 2 cores); and one pile on a 200 m hole that carries nowhere, every 1 mm.
// The thread count is the argument.

#include "engine/site/sitedesign.h"

#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>

namespace {

using namespace sp;
using namespace sp::site;

// Only bottom, name and kind are set; every other field keeps its default. Depths here are in mm,
// so 5000 is 5 m.
Stratum stratum(long long bottom, const char* name, Kind kind) {
    Stratum s;
    s.bottom = bottom;
    s.name = name;
    s.kind = kind;
    return s;
}

Stratum rock(long long bottom, const char* name, Weathering w, Integrity i, double frk) {
    Stratum s = stratum(bottom, name, Kind::Rock);
    s.weathering = w;
    s.integrity = i;
    s.frk = frk;
    // For Intact, kv = 0.4 + 0.1 × 4 = 0.8. Any other integrity gives 0.4 + 0.1 × (2 − its enum
    // value), so an enum value of 0 gives 0.6.
    s.kv = 0.4 + 0.1 * static_cast<int>(i == Integrity::Intact ? 4 : 2 - static_cast<int>(i));
    return s;
}

// Fill and clay, a weathered crust, then limestone with the odd cave or broken seam.
Borehole madeUpHole(std::mt19937& rng, int number) {
    // All lengths are in mm: the rock head lies 5 to 20 m down, the hole is 20 to 40 m deep, a
    // rock piece is 0.8 to 6 m thick and a cave 0.2 to 1.5 m.
    std::uniform_int_distribution<long long> head(5000, 20000), depth(20000, 40000), piece(800, 6000),
        gap(200, 1500);
    std::uniform_int_distribution<int> pick(0, 99);
    Borehole h;
    h.name = "ZK" + std::to_string(number);
    // The collar lands on one of 100 levels from 1,200,000 to 1,200,990, in steps of 10.
    h.collar = 1200000 + pick(rng) * 10;
    const long long rockHead = head(rng);
    // The hole always reaches at least 6 m below the rock head, so the loop below adds at least
    // one stratum. A head of 18000 with a drawn depth of 20000 gives a bottom of 24000.
    const long long bottom = std::max(depth(rng), rockHead + 6000);
    // Fill reaches a quarter of the rock head, clay reaches 1 m above it, and the weathered crust
    // closes the gap. A head of 12000 gives fill to 3000, clay to 11000 and crust to 12000.
    h.strata.push_back(stratum(rockHead / 4, "素填土", Kind::Soil));
    h.strata.push_back(stratum(rockHead - 1000, "粉质黏土", Kind::Soil));
    h.strata.push_back(rock(rockHead, "强风化灰岩", Weathering::Strong, Integrity::Broken, 15.0));
    long long z = rockHead;
    // Each pass adds one stratum. The min with bottom makes the last stratum end exactly at
    // bottom, which stops the loop.
    while (z < bottom) {
        const int p = pick(rng);
        // A draw below 12 (12 in 100) is a cave: an empty one for draws 0–7, a filled one for
        // 8–11.
        if (p < 12) {
            z = std::min(bottom, z + gap(rng));
            h.strata.push_back(stratum(z, p < 8 ? "溶洞" : "充填溶洞", Kind::Cave));
            continue;
        }
        z = std::min(bottom, z + piece(rng));
        // Draws 12–19 give broken rock with frk 25. Draws 20–59 give fairly intact rock with frk
        // 20 + p % 15, so p = 47 gives 22. Draws 60–99 give intact rock with frk 35 + p % 20, so p
        // = 73 gives 48.
        if (p < 20)
            h.strata.push_back(rock(z, "中风化灰岩", Weathering::Moderate, Integrity::Broken, 25.0));
        else if (p < 60)
            h.strata.push_back(rock(z, "中风化灰岩", Weathering::Moderate, Integrity::FairlyIntact, 20.0 + p % 15));
        else
            h.strata.push_back(rock(z, "微风化灰岩", Weathering::Slight, Integrity::Intact, 35.0 + p % 20));
    }
    return h;
}

// Pile i stands on hole i, one hole each. The constant seed makes every run build the same site.
Site madeUpSite(int piles) {
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_real_distribution<double> load(3000.0, 14000.0);
    static const double sizes[] = {800.0, 1000.0, 1200.0, 1500.0, 1800.0};
    Site site;
    for (int i = 0; i < piles; ++i) {
        site.holes.push_back(madeUpHole(rng, i + 1));
        Pile p;
        p.name = "Z" + std::to_string(i + 1);
        p.hole = static_cast<std::size_t>(i);
        // pick % 5 chooses one of the five diameters.
        p.d = sizes[pick(rng) % 5];
        // The pile top is set 1.5 m below its hole's collar.
        p.top = site.holes.back().collar - 1500;
        // The required Ra scales the drawn load by d / 1200: a load of 6000 on a 1500 pile gives
        // 7500.
        p.raRequired = std::round(load(rng) * p.d / 1200.0);
        site.piles.push_back(p);
    }
    return site;
}

void DesignSite(benchmark::State& state) {
    const Site site = madeUpSite(3000);
    Settings settings;
    // A step of 10 tries a toe every 10 mm.
    settings.step = 10;
    std::size_t answers = 0;
    for (auto _ : state) {
        // The benchmark argument, 1 or 2, is the thread count passed to designSite.
        const std::vector<Design> designs = designSite(site, settings, static_cast<unsigned>(state.range(0)));
        // Reset on each iteration so that the counter reports the last run's count of piles that
        // found an answer.
        answers = 0;
        for (const Design& d : designs)
            answers += d.ok ? 1 : 0;
        benchmark::DoNotOptimize(designs.data());
    }
    state.counters["answers"] = static_cast<double>(answers);
}
// Real time is measured because the work is spread over threads; the main thread's CPU time alone
// would understate it.
BENCHMARK(DesignSite)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void DesignSiteZeta(benchmark::State& state) {
    const Site site = madeUpSite(3000);
    Settings settings;
    settings.step = 10;
    settings.method = Method::Zeta;
    for (auto _ : state) {
        const std::vector<Design> designs = designSite(site, settings, static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(designs.data());
    }
}
BENCHMARK(DesignSiteZeta)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Nine sound layers and caves down 200 m, a load no toe carries: 200,000 toes, each evaluated.
void DesignDeepHole(benchmark::State& state) {
    Borehole hole;
    hole.collar = 1000000;
    // The clay reaches 5 m. Then come eight pairs of 0.8 m rock and 0.2 m cave down to 13 m: i = 0
    // gives rock to 5800 and a cave to 6000, and i = 7 gives rock to 12800 and a cave to 13000.
    // Sound rock then runs to 205 m.
    hole.strata.push_back(stratum(5000, "粉质黏土", Kind::Soil));
    for (int i = 0; i < 8; ++i) {
        hole.strata.push_back(rock(5000 + i * 1000 + 800, "中风化灰岩", Weathering::Moderate, Integrity::FairlyIntact, 30.0));
        hole.strata.push_back(stratum(5000 + i * 1000 + 1000, "溶洞", Kind::Cave));
    }
    hole.strata.push_back(rock(205000, "微风化灰岩", Weathering::Slight, Integrity::Intact, 50.0));
    Pile pile;
    pile.d = 1000.0;
    pile.top = hole.collar;
    // The required Ra is set far beyond anything the hole gives, so every toe down the hole is
    // tried and none suffices.
    pile.raRequired = 1e9;
    Settings settings;
    // A step of 1 mm over about 200 m gives the 200,000 toes.
    settings.step = 1;
    // Argument 0 runs C1C2 and argument 1 runs Zeta.
    settings.method = state.range(0) ? Method::Zeta : Method::C1C2;
    for (auto _ : state) {
        const Design d = designPile(hole, pile, settings);
        // The benchmark throws rather than go on timing a result that is not the expected
        // Unreachable.
        if (d.reason != Reason::Unreachable)
            throw std::logic_error("the deep hole should carry nowhere");
        benchmark::DoNotOptimize(d.maxRa);
    }
}
BENCHMARK(DesignDeepHole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
