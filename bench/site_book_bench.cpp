// The book of a site of 300 piles (the example site's holes, its 30 piles ten times over): the
// book built (every pile worked by its module, every profile drawn) and then laid out and painted
// as the bytes of a PDF, as design --pdf makes it (goal: under 5 s).

#include "engine/project/sitesettings.h"
#include "engine/report/handinassembly.h"
#include "engine/site/sitebook.h"
#include "engine/site/sitedesign.h"
#include "engine/site/sitereader.h"
#include "gui/handin/bookrenderer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>

namespace {

using namespace sp;

constexpr int kRepeats = 10;
const core::Moment kAt{2026, 12, 10, 9, 30, 0};

struct Designed {
    site::Settings settings;
    site::Site site;
    std::vector<site::Design> designs;
};

Designed exampleTimesTen() {
    const std::filesystem::path folder = std::filesystem::path(SOCKETPILE_EXAMPLES) / "site";
    Designed d;
    d.settings = project::readSiteSettings(folder / "settings.json");
    d.site = site::readSite(folder / "boreholes.csv", folder / "piles.csv", d.settings);
    const std::vector<site::Pile> piles = d.site.piles;
    d.site.piles.clear();
    for (int k = 0; k < kRepeats; ++k)
        for (site::Pile pile : piles) {
            pile.name += "-" + std::to_string(k + 1);
            d.site.piles.push_back(pile);
        }
    d.designs = site::designSite(d.site, d.settings);
    return d;
}

void SiteBookPdf(benchmark::State& state) {
    const Designed d = exampleTimesTen();
    qsizetype bytes = 0;
    for (auto _ : state) {
        handin::HandInBook book = site::siteBook(d.site, d.designs, d.settings, {}, kAt);
        book.programLine = report::programLine("bench");
        const QByteArray pdf = gui::handin::pdfOf(book);
        bytes = pdf.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["piles"] = static_cast<double>(d.site.piles.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SiteBookPdf)->Unit(benchmark::kMillisecond);

// The book alone, without layout: what the module calculations and the drawings cost.
void SiteBookContent(benchmark::State& state) {
    const Designed d = exampleTimesTen();
    for (auto _ : state) {
        const handin::HandInBook book = site::siteBook(d.site, d.designs, d.settings, {}, kAt);
        benchmark::DoNotOptimize(book.piles.data());
    }
}
BENCHMARK(SiteBookContent)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The fonts come through a QGuiApplication; offscreen, as socketpile-cli makes it.
    char name[] = "site_book_bench";
    char option[] = "-platform";
    char platform[] = "offscreen";
    char* qtArgv[] = {name, option, platform, nullptr};
    int qtArgc = 3;
    QGuiApplication application(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
