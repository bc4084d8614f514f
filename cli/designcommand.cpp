#include "designcommand.h"

#include "bookoutput.h"
#include "outputfiles.h"
#include "tableoutput.h"
#include "usageerror.h"

#include "engine/core/platform.h"
#include "engine/core/textfile.h"
#include "engine/project/sitelines.h"
#include "engine/project/sitesettings.h"
#include "engine/site/sitedesign.h"
#include "engine/site/sitereader.h"
#include "engine/site/sitetables.h"

#include <algorithm>
#include <stdexcept>
#include <ostream>

namespace sp::cli {

using ojson = nlohmann::ordered_json;

namespace {

// "boreholes.csv: row 7, column 层底深度: …"; the row or the column left out where the reader
// blames the file or the row as a whole.
std::string placeOf(const site::SiteError& error) {
    std::string text = error.file();
    if (error.row() > 0) {
        text += ": row " + std::to_string(error.row());
        if (!error.column().empty())
            text += ", column " + error.column();
    } else if (!error.column().empty()) {
        text += ": column " + error.column();
    }
    return text + ": " + error.what();
}

// The settings, the site and its designs, or a UsageError naming the file and the place in it.
struct Designed {
    site::Settings settings;
    site::Site site;
    std::vector<site::Design> designs;
};

Designed readAndDesign(const DesignRequest& request, const DesignSteps& steps) {
    Designed run;
    if (!request.settings.empty()) {
        try {
            run.settings = steps.readSettings(core::pathFromUtf8(request.settings));
        } catch (const std::runtime_error& e) {
            throw UsageError(e.what()); // the reader names the file
        }
    }
    try {
        run.site = steps.readSite(core::pathFromUtf8(request.boreholes), core::pathFromUtf8(request.piles),
                                  run.settings);
    } catch (const site::SiteError& e) {
        throw UsageError(placeOf(e));
    } catch (const std::runtime_error& e) {
        // Anything else the reading refused (a file system's error): the file it says, as it says it.
        throw UsageError(e.what());
    }
    run.designs = steps.design(run.site, run.settings);
    return run;
}

// The text page into the output folder, replaced whole.
int writePage(const std::vector<std::string>& lines, const CommandOptions& options, std::ostream& err) {
    if (options.outDir.empty())
        return 0;
    if (makeFolder(options.outDir, err) != 0)
        return 1;
    core::SafeFileWriter page(core::pathFromUtf8(options.outDir) / core::pathFromUtf8(site::kTablePageFileName));
    if (page.append(core::encodePage(lines)))
        page.commit();
    return reported(page.result(), err);
}

} // namespace

DesignSteps engineSteps() {
    return {
        [](const std::filesystem::path& path) { return project::readSiteSettings(path); },
        [](const std::filesystem::path& boreholes, const std::filesystem::path& piles, const site::Settings& settings) {
            return site::readSite(boreholes, piles, settings);
        },
        [](const site::Site& site, const site::Settings& settings) { return site::designSite(site, settings); },
    };
}

int runDesign(const DesignRequest& request, const CommandOptions& options, std::ostream& out, std::ostream& err,
              const DesignSteps& steps) {
    const Designed run = readAndDesign(request, steps);
    for (std::size_t k = 0; k < run.site.piles.size() && k < run.designs.size(); ++k)
        out << project::designLine(run.site, k, run.designs[k]).dump(-1, ' ', false, ojson::error_handler_t::replace) << "\n";
    out.flush();

    // Each file is tried whatever became of the others, under the locks of their folders.
    const core::FolderLocks locks(outputFolders(options));
    int status = 0;
    if (!options.outDir.empty())
        status = writePage(site::tablePage(run.site, run.designs, run.settings, options.now.value_or(core::nowLocal())),
                           options, err);
    if (!options.xlsxPath.empty() || !options.csvPath.empty()) {
        const handin::Sheet sheet = site::tableSheet(run.site, run.designs);
        const handin::Sheet csv = site::tableSheet(run.site, run.designs, true);
        status = std::max(status, writeTableFiles(sheet, csv, "no pile to write", options, err));
    }
    if (!options.pdfPath.empty())
        status = std::max(status, writeSiteBookPdf(run.site, run.designs, run.settings,
                                                   options.now.value_or(core::nowLocal()), options.pdfPath, err));
    return status;
}

} // namespace sp::cli
