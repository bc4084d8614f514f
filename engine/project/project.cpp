/*
 * Reads and writes project files as JSON and moves module window state between live sessions and
 * that file. Reading runs from readProject through readDocument into readSite and readModule, and
 * from there into the pile, option and input readers; each reader extends a JsonPath, so a
 * rejected value throws a ProjectError that names its place, and readProject turns it into one
 * message with a line number. After parsing, every module's piles are calculated again in
 * throwaway sessions through rebuild, and restore runs the same rebuild on a window's real
 * session. Writing goes through capture and then writeProject, which dumps the modules with
 * ordered_json and splices in a site text built by hand. optionRows and restoreOptions carry the
 * option table's edited cells in both directions.
 */
#include "engine/project/project.h"

#include "engine/core/inputfile.h"
#include "engine/core/moment.h"
#include "engine/core/platform.h"
#include "engine/core/text.h"
#include "engine/module1/module1reports.h"
#include "engine/module1/module1session.h"
#include "engine/module3/module3session.h"
#include "engine/optimise/optimisepage.h"
#include "engine/project/jsonplaces.h"
#include "engine/project/jsontext.h"
#include "engine/project/sitegrids.h"
#include "engine/project/sitelines.h"
#include "engine/project/sitesettings.h"

#include <nlohmann/json.hpp>


namespace sp::project {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace {

// Section keys by module number minus one, so module 2 is "module2"; readDocument, writeProject
// and checkRebuild all index this array that way.
const char* const kModuleKeys[] = {"module1", "module2", "module3"};

// A value of the file that cannot be used, at a place of the file.
struct ProjectError {
    // Steps from the top level down to the value at fault; empty means the document as a whole.
    JsonPath path;
    std::string what;
};

// Every reader reports a bad value through this throw, and only readProject catches it, so a
// reader never returns a half-read section.
[[noreturn]] void fail(JsonPath path, std::string what) { throw ProjectError{std::move(path), std::move(what)}; }

// Returns a copy, so a caller can branch several child paths from one base without them sharing
// steps.
JsonPath at(const JsonPath& base, PathStep step) {
    JsonPath path = base;
    path.push_back(std::move(step));
    return path;
}

// Runs a reader of pile inputs, turning its errors into places of the file.
template <class Read> auto readAt(const JsonPath& base, Read&& read) {
    // The reader's value is returned as is; only an InputError is translated, and any other
    // exception passes through to readProject's general catch.
    try {
        return read();
    } catch (const InputError& e) {
        JsonPath path = base;
        // The error's key is relative to the value handed to the reader, so it is appended below
        // base to form a path from the top level.
        appendRelative(path, e.key());
        fail(std::move(path), e.what());
    }
}

// The cells of a row the engineer can type into, in order: min, max, step of a parameter row,
// lower and upper of a filter row.
std::vector<int> editableColumns(optimise::ModuleKind module, int row) {
    // Only the columns kColMin through kColStep are asked about, so this assumes the editable
    // cells of any row lie in that range.
    std::vector<int> columns;
    for (int column = optimise::kColMin; column <= optimise::kColStep; ++column)
        if (optimise::OptionTable::makesEditable(module, row, column))
            columns.push_back(column);
    return columns;
}

// Returns its argument unchanged, so a check and a binding can be written as one line.
const json& objectAt(const json& value, const JsonPath& path) {
    if (!value.is_object())
        fail(path, std::string("expected a JSON object, got ") + value.type_name());
    return value;
}

std::map<int, std::vector<std::string>> readOptionRows(const json& value, int module, const JsonPath& base) {
    // The row count comes from a default table for the module, so the accepted keys follow the
    // table's shape and not any page the engineer has open.
    objectAt(value, base);
    const auto kind = static_cast<optimise::ModuleKind>(module);
    const int rows = optimise::OptionTable(kind).rowCount();
    std::map<int, std::vector<std::string>> out;
    for (const auto& entry : value.items()) {
        const std::string& key = entry.key();
        const json& cells = entry.value(); // named, not bound: lambdas below capture it
        const JsonPath path = at(base, key);
        // The key has to be the exact decimal text of an editable row: "3" matches row 3, but "03"
        // or " 3" never equals std::to_string, so it fails below.
        int row = -1;
        for (int r = 0; r < rows; ++r)
            if (key == std::to_string(r) && !editableColumns(kind, r).empty())
                row = r;
        if (row < 0)
            fail(path, "not a row of the option table that can be edited");
        if (!cells.is_array())
            fail(path, std::string("expected a JSON array of cell texts, got ") + cells.type_name());
        // The count follows the row's kind: a parameter row expects 3 texts and a filter row
        // expects 2, which matches the message built on the next lines.
        const std::size_t expected = editableColumns(kind, row).size();
        if (cells.size() != expected)
            fail(path, "expected " + std::to_string(expected) + " cell texts (" +
                           (expected == 3 ? "min, max, step" : "lower, upper") + "), got " +
                           std::to_string(cells.size()));
        std::vector<std::string> texts;
        for (std::size_t k = 0; k < cells.size(); ++k)
            texts.push_back(readAt(at(path, k), [&] { return textOf(cells[k], ""); }));
        // JSON object keys are distinct, so each row is written to the map at most once.
        out[row] = std::move(texts);
    }
    return out;
}

PileInputs readInputsAt(const json& value, int module, const JsonPath& path) {
    objectAt(value, path);
    // objectAt runs first, so a non-object is reported with its own type before readPileInputs
    // sees it.
    return readAt(path, [&] { return readPileInputs(value, module); });
}

std::vector<PileRecord> readPiles(const json& value, int module, const JsonPath& base) {
    if (!value.is_array())
        fail(base, std::string("expected a JSON array, got ") + value.type_name());
    std::vector<PileRecord> piles;
    for (std::size_t k = 0; k < value.size(); ++k) {
        const JsonPath path = at(base, k);
        const json& pile = objectAt(value[k], path);
        PileRecord record;
        // Both flags must be set by the end of the loop; an unknown key fails at once, even before
        // a missing key would be reported.
        bool timed = false;
        bool given = false;
        for (const auto& entry : pile.items()) {
            const std::string& key = entry.key();
            const json& item = entry.value();
            if (key == "calculatedAt") {
                // readAt returns the text by value, and binding it to a const reference extends
                // the life of that temporary.
                const std::string& text = readAt(at(path, key), [&]() -> const std::string& { return textOf(item, ""); });
                // The text is checked but stored as written, so the file's own spelling of the
                // moment round-trips unchanged.
                if (!core::parseMoment(text))
                    fail(at(path, key), "\"" + core::excerpt(text) + "\" is not a moment \"yyyy-MM-dd HH:mm:ss\"");
                record.calculatedAt = text;
                timed = true;
            } else if (key == "inputs") {
                record.inputs = readInputsAt(item, module, at(path, key));
                given = true;
            } else {
                fail(at(path, key), "unknown key for a pile");
            }
        }
        if (!timed)
            fail(path, "key \"calculatedAt\" is missing");
        if (!given)
            fail(path, "key \"inputs\" is missing");
        piles.push_back(std::move(record));
    }
    return piles;
}

ModuleState readModule(const json& value, int module, const JsonPath& base) {
    objectAt(value, base);
    // Keys that are absent keep ModuleState's defaults, which are the same values moduleJson
    // leaves out, so the section needs no required keys.
    ModuleState state;
    for (const auto& entry : value.items()) {
        const std::string& key = entry.key();
        const json& item = entry.value();
        const JsonPath path = at(base, key);
        if (key == "window") {
            state.window = readInputsAt(item, module, path);
        } else if (key == "keptLayers" && module == 2) {
            // The same cells as a pile's layers, read through a pile of layers alone.
            if (!item.is_array())
                fail(path, std::string("expected a JSON array, got ") + item.type_name());
            if (!item.empty()) {
                // The kept rows are wrapped as the "layers" of an otherwise empty pile, so they go
                // through the same cell checks as a pile's layers.
                const json pile = {{"layers", item}};
                // The error is raised relative to base, so the rewritten "keptLayers…" key becomes
                // a child of the module section.
                const PileInputs kept = readAt(base, [&] {
                    try {
                        return readPileInputs(pile, 2);
                    } catch (const InputError& e) {
                        // Replaces the leading "layers" of the inner key with "keptLayers", so a
                        // bad cell is reported under the key the file actually uses.
                        throw InputError("keptLayers" + e.key().substr(std::string("layers").size()), e.what());
                    }
                });
                state.keptLayers = *kept.layers;
            }
        } else if (key == "options") {
            state.optionRows = readOptionRows(item, module, path);
        } else if (key == "piles") {
            state.piles = readPiles(item, module, path);
        } else if (key == "timeLineAt") {
            const std::string& text = readAt(path, [&]() -> const std::string& { return textOf(item, ""); });
            if (!core::parseMoment(text))
                fail(path, "\"" + core::excerpt(text) + "\" is not a moment \"yyyy-MM-dd HH:mm:ss\"");
            state.timeLineAt = text;
        } else if (key == "bookSaved" || key == "tableSaved") {
            (key == "bookSaved" ? state.bookSaved : state.tableSaved) = readAt(path, [&] { return flagOf(item, ""); });
        } else {
            fail(path, "unknown key for a module window");
        }
    }
    // The check comes after the loop, so it holds whether "window" or "keptLayers" appears first;
    // a window with no layers set is never limited here.
    if (state.window.layers && state.window.layers->size() + state.keptLayers.size() > module2::kMaxLayers)
        fail(at(base, "keptLayers"), "the grid has 9 rows; the window's layers and the kept ones are more");
    return state;
}

// A grid: rows of cell texts, as typed (a table being mended is kept as it stands).
SiteGrid readGrid(const json& value, const JsonPath& base) {
    // Rows may be ragged and cells are kept as raw strings, so a grid that would not pass the site
    // reader still opens and can be mended.
    if (!value.is_array())
        fail(base, std::string("expected a JSON array of rows, got ") + value.type_name());
    SiteGrid grid;
    grid.reserve(value.size());
    for (std::size_t r = 0; r < value.size(); ++r) {
        const json& row = value[r];
        const JsonPath path = at(base, r);
        if (!row.is_array())
            fail(path, std::string("expected a JSON array of cell texts, got ") + row.type_name());
        std::vector<std::string> cells;
        cells.reserve(row.size());
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (!row[c].is_string())
                fail(at(path, c), std::string("expected a JSON string, got ") + row[c].type_name());
            cells.push_back(row[c].get<std::string>());
        }
        grid.push_back(std::move(cells));
    }
    return grid;
}

std::vector<site::Design> readResults(const json& value, const JsonPath& base) {
    if (!value.is_array())
        fail(base, std::string("expected a JSON array, got ") + value.type_name());
    std::vector<site::Design> results;
    results.reserve(value.size());
    for (std::size_t k = 0; k < value.size(); ++k) {
        const JsonPath path = at(base, k);
        const json& line = objectAt(value[k], path);
        // Only the design part of each line is kept; the pile and hole names in the file are
        // dropped, and resultsText derives them again from the grids when writing.
        results.push_back(readAt(path, [&] { return readDesignLine(line); }).design);
    }
    return results;
}

SiteState readSite(const json& value, const JsonPath& base) {
    objectAt(value, base);
    SiteState state;
    for (const auto& entry : value.items()) {
        const std::string& key = entry.key();
        const json& item = entry.value();
        const JsonPath path = at(base, key);
        if (key == "boreholes" || key == "piles") {
            (key == "boreholes" ? state.boreholes : state.piles) = readGrid(item, path);
        } else if (key == "boreholesFile" || key == "pilesFile") {
            (key == "boreholesFile" ? state.boreholesFile : state.pilesFile) =
                readAt(path, [&]() -> const std::string& { return textOf(item, ""); });
        } else if (key == "settings") {
            objectAt(item, path);
            try {
                // SettingsError carries its own path relative to the settings object, so it is
                // spliced onto this path in the catch below.
                state.settings = siteSettingsOf(item);
            } catch (const SettingsError& e) {
                JsonPath place = path;
                place.insert(place.end(), e.path().begin(), e.path().end());
                fail(std::move(place), e.why());
            }
        } else if (key == "designed") {
            state.designed = readAt(path, [&] { return flagOf(item, ""); });
        } else if (key == "designedAt") {
            const std::string& text = readAt(path, [&]() -> const std::string& { return textOf(item, ""); });
            if (!core::parseMoment(text))
                fail(path, "\"" + core::excerpt(text) + "\" is not a moment \"yyyy-MM-dd HH:mm:ss\"");
            state.designedAt = text;
        } else if (key == "results") {
            state.results = readResults(item, path);
        } else {
            fail(path, "unknown key for the site");
        }
    }
    return state;
}

Project readDocument(const json& root) {
    // The format and version are checked first, so a file of another kind is reported as such and
    // not as a list of unknown keys.
    if (!root.is_object())
        fail({}, std::string("expected a JSON object, got ") + root.type_name());
    const auto format = root.find("format");
    if (format == root.end())
        fail({}, "not a SocketPile project: key \"format\" is missing");
    // The quoted description lets the message tell a wrong string, a number or boolean, and an
    // array or object apart.
    if (!format->is_string() || format->get_ref<const std::string&>() != kFormat) {
        const std::string given = format->is_string() ? "\"" + core::excerpt(format->get_ref<const std::string&>()) + "\""
                                  : format->is_primitive() ? format->dump()
                                                           : std::string("a JSON ") + format->type_name();
        fail({"format"}, "not a SocketPile project: the format is " + given + ", not \"" + kFormat + "\"");
    }
    const auto version = root.find("version");
    if (version == root.end())
        fail({}, "key \"version\" is missing");
    if (!version->is_number_integer())
        fail({"version"}, std::string("expected a JSON integer, got ") + version->type_name());
    const auto number = version->get<long long>();
    // Accepted versions run from 1 to kVersion inclusive; a newer version is named as such, so the
    // user knows the file is not damaged.
    if (number > kVersion)
        fail({"version"}, "written by a newer SocketPile (project version " + std::to_string(number) +
                              "); this program reads version " + std::to_string(kVersion) + " and older");
    if (number < 1)
        fail({"version"}, "version " + std::to_string(number) + " does not exist");

    Project project;
    // Sections may come in any order; format and version were already handled above, so they are
    // skipped here.
    for (const auto& [key, value] : root.items()) {
        if (key == "format" || key == "version")
            continue;
        if (key == "site") {
            project.site = readSite(value, {key});
            continue;
        }
        // module stays 0 for any key outside kModuleKeys, which is how an unknown section is
        // detected.
        int module = 0;
        for (int k = 0; k < 3; ++k)
            if (key == kModuleKeys[k])
                module = k + 1;
        if (module == 0)
            fail({key}, "unknown section (a project has \"module1\", \"module2\", \"module3\" and \"site\")");
        project.module(module) = readModule(value, module, {key});
    }
    return project;
}

ojson layersJson(const std::vector<module2::LayerTexts>& layers) {
    // The layers are written through the pile writer's "layers" member, so kept rows use the same
    // cell layout readModule reads back.
    PileInputs holder;
    holder.layers = layers;
    return pileInputsJson(holder, 2)["layers"];
}

ojson moduleJson(const ModuleState& state, int module) {
    // window, options, bookSaved, tableSaved and piles are always written, while keptLayers and
    // timeLineAt appear only when they hold something; readModule's defaults fill in whatever is
    // left out.
    ojson out = ojson::object();
    out["window"] = pileInputsJson(state.window, module);
    if (module == 2 && !state.keptLayers.empty())
        out["keptLayers"] = layersJson(state.keptLayers);
    ojson options = ojson::object();
    // optionRows is a std::map, so rows are written in ascending row order.
    for (const auto& [row, cells] : state.optionRows)
        options[std::to_string(row)] = cells;
    out["options"] = std::move(options);
    if (!state.timeLineAt.empty())
        out["timeLineAt"] = state.timeLineAt;
    out["bookSaved"] = state.bookSaved;
    out["tableSaved"] = state.tableSaved;
    ojson piles = ojson::array();
    for (const PileRecord& pile : state.piles) {
        ojson item = ojson::object();
        item["calculatedAt"] = pile.calculatedAt;
        item["inputs"] = pileInputsJson(pile.inputs, module);
        piles.push_back(std::move(item));
    }
    out["piles"] = std::move(piles);
    return out;
}

// An indent of -1 gives one compact line; the replace handler writes invalid UTF-8 as U+FFFD and
// does not throw.
std::string jsonText(const ojson& value, int indent = -1) {
    return value.dump(indent, ' ', false, ojson::error_handler_t::replace);
}

// Items one to a line, each as compact as the command line prints a pile's line; `pad` is the
// indent of the line the array starts on.
std::string linesArray(const std::vector<std::string>& items, const std::string& pad) {
    // An empty list stays "[]" on the member's own line and is not broken across lines.
    if (items.empty())
        return "[]";
    // For items {"a","b"} with pad "    " this gives "[\n      a,\n      b\n    ]": each item is
    // two spaces deeper than pad, and the bracket closes at pad.
    std::string text = "[";
    for (std::size_t k = 0; k < items.size(); ++k)
        text += (k == 0 ? "\n" : ",\n") + pad + "  " + items[k];
    return text + "\n" + pad + "]";
}

std::string gridText(const SiteGrid& grid, const std::string& pad) {
    std::vector<std::string> rows;
    rows.reserve(grid.size());
    for (const auto& row : grid)
        rows.push_back(jsonText(ojson(row)));
    return linesArray(rows, pad);
}

// The results under the names of their piles and holes, as the grids give them; a grid changed
// since the design so that it no longer reads, or no longer holds as many piles, leaves the names
// empty (the figures are what the file keeps; opening designs the grids again).
std::string resultsText(const SiteState& state, const std::string& pad) {
    // Each name pair defaults to empty, so any failure below still leaves one entry for each
    // result.
    std::vector<std::pair<std::string, std::string>> names(state.results.size());
    if (!state.results.empty()) {
        try {
            // siteOfGrids may throw on grids that no longer read; the catch below swallows that
            // and leaves the names empty, so saving never fails because of the grids.
            const site::Site site = siteOfGrids(state);
            // Names are matched by position, so they are only used when the pile count still
            // equals the result count.
            if (site.piles.size() == names.size())
                for (std::size_t k = 0; k < names.size(); ++k) {
                    const site::Pile& pile = site.piles[k];
                    // A hole index outside the holes list gives an empty hole name and no read out
                    // of range.
                    names[k] = {pile.name, pile.hole < site.holes.size() ? site.holes[pile.hole].name : std::string()};
                }
        } catch (const std::exception&) {
        }
    }
    std::vector<std::string> lines;
    lines.reserve(state.results.size());
    for (std::size_t k = 0; k < state.results.size(); ++k)
        lines.push_back(jsonText(designRecord(names[k].first, names[k].second, state.results[k])));
    return linesArray(lines, pad);
}

// The site as a member of the top level: written as the rest of the file is, but for the grids'
// rows and the results, one to a line, so that a site of a few hundred piles stays a file to read.
std::string siteText(const SiteState& state) {
    // The site is a member at depth 1 of a file with two-space indents, so its members sit four
    // spaces in.
    const std::string pad = "    ";
    std::string settings = jsonText(siteSettingsJson(state.settings), 2);
    // Every line after the first is pushed right by pad, so the nested settings object, dumped at
    // indent 2, lines up under its "settings" key.
    for (std::size_t at = settings.find('\n'); at != std::string::npos; at = settings.find('\n', at + 1))
        settings.insert(at + 1, pad);
    std::vector<std::pair<std::string, std::string>> members{
        {"boreholesFile", jsonText(state.boreholesFile)},
        {"pilesFile", jsonText(state.pilesFile)},
        {"settings", settings},
        {"designed", jsonText(state.designed)},
    };
    // Like timeLineAt in a module, designedAt is written only when set, and an absent key reads
    // back as empty.
    if (!state.designedAt.empty())
        members.emplace_back("designedAt", jsonText(state.designedAt));
    members.emplace_back("boreholes", gridText(state.boreholes, pad));
    members.emplace_back("piles", gridText(state.piles, pad));
    members.emplace_back("results", resultsText(state, pad));
    std::string text = "{";
    for (std::size_t k = 0; k < members.size(); ++k)
        text += (k == 0 ? "\n" : ",\n") + pad + "\"" + members[k].first + "\": " + members[k].second;
    // The closing brace takes the site key's own two-space indent, matching the brace of the
    // root's other members.
    return text + "\n  }";
}

template <class Session> ModuleState captureSession(const Session& session) {
    ModuleState state;
    // currentInputs and pileInputs are the project's own views of the session, kept apart from the
    // report documents read below.
    state.window = currentInputs(session);
    const report::ReportDocuments& documents = session.documents();
    // Every pile of a window is calculated through Session::compute, which keeps its inputs.
    std::vector<PileInputs> inputs = pileInputs(session);
    const auto& times = documents.calculatedAt();
    // Inputs and times are paired by position up to the shorter list, so an inputs entry without a
    // time, or the reverse, is dropped.
    for (std::size_t k = 0; k < inputs.size() && k < times.size(); ++k)
        state.piles.push_back({times[k], std::move(inputs[k])});
    // The time line is stored only when it differs from the last pile's time, which is the time
    // rebuild gives it anyway.
    if (!times.empty() && documents.timeLineAt() != times.back())
        state.timeLineAt = documents.timeLineAt();
    state.bookSaved = !documents.saveState().unsaved(report::Page::Book);
    state.tableSaved = !documents.saveState().unsaved(report::Page::Table);
    if constexpr (std::is_same_v<Session, module2::Session>) {
        const module2::RockLayerGrid& grid = session.grid();
        // last starts at the layer count, so when no row beyond it holds text, the loop at 423
        // adds nothing.
        int last = grid.layerCount();
        // Finds the lowest row with text in any of the nine columns; for example, with a layer
        // count of 3 and text only in row 6, last is 6.
        for (int layer = grid.layerCount() + 1; layer <= module2::kMaxLayers; ++layer)
            for (int column : {module2::kColLr, module2::kColWeathering, module2::kColIntegrity, module2::kColKv,
                               module2::kColFrk, module2::kColC1, module2::kColC2, module2::kColQpk,
                               module2::kColQsrk})
                if (!grid.cell(layer, column).empty())
                    last = layer;
        // Rows from layerCount+1 to last are all kept, empty ones included; in that example rows
        // 4, 5 and 6 are kept, so their positions survive.
        for (int layer = grid.layerCount() + 1; layer <= last; ++layer)
            state.keptLayers.push_back({grid.cell(layer, module2::kColLr), grid.cell(layer, module2::kColWeathering),
                                        grid.cell(layer, module2::kColIntegrity), grid.cell(layer, module2::kColKv),
                                        grid.cell(layer, module2::kColFrk), grid.cell(layer, module2::kColC1),
                                        grid.cell(layer, module2::kColC2), grid.cell(layer, module2::kColQpk),
                                        grid.cell(layer, module2::kColQsrk)});
    }
    return state;
}

// The message of a pile that did not calculate, or nothing.
struct RebuildFailure {
    std::size_t pile = 0;
    std::string message;
};

template <class Session, class Each = std::nullptr_t>
std::optional<RebuildFailure> rebuild(Session& session, const ModuleState& state, const Each& each = nullptr) {
    for (std::size_t k = 0; k < state.piles.size(); ++k) {
        const PileRecord& pile = state.piles[k];
        // The inputs are entered before each compute, so each pile is calculated from its own
        // recorded inputs and not from the previous pile's.
        enter(session, pile.inputs, core::kDefaultPrecision);
        const auto moment = core::parseMoment(pile.calculatedAt);
        // An unparsable time still computes, at a default Moment, so the callback sees the
        // outcome; the pile is then reported as a failure right after.
        const auto outcome = session.compute(moment.value_or(core::Moment{}), true);
        if constexpr (!std::is_same_v<Each, std::nullptr_t>)
            if (each)
                each(outcome);
        // The loop stops at the first failure, so later piles are not calculated, and the window,
        // kept rows and save state below are not applied.
        if (!outcome.ok() || !moment)
            return RebuildFailure{k, outcome.ok() ? "not a moment" : outcome.message};
    }
    // Each compute has already set the time line from its pile's time, so this replaces it only
    // for a stored time that also parses.
    if (!state.timeLineAt.empty())
        if (const auto moment = core::parseMoment(state.timeLineAt))
            session.documents().replaceTimeLine(module1::timeLine(*moment), state.timeLineAt);
    // The input layer as it was left: where it still holds the last pile's inputs, that pile's
    // results stay in the boxes, as in the window that was saved.
    enter(session, state.window, core::kDefaultPrecision);
    if constexpr (std::is_same_v<Session, module2::Session>)
        session.keepRows(state.keptLayers);
    report::SaveState& saved = session.documents().saveState();
    // With no piles registered the flags have no meaning, so the save state is cleared; otherwise
    // both pages start unsaved and only the flagged ones are marked saved.
    if (session.documents().pileRegister().count() == 0) {
        saved.clear();
    } else {
        saved.markAllUnsaved();
        if (state.bookSaved)
            saved.markSaved(report::Page::Book);
        if (state.tableSaved)
            saved.markSaved(report::Page::Table);
    }
    return std::nullopt;
}

template <class Session> void checkRebuild(const ModuleState& state, int module) {
    // A new session built only for the check, discarded when this returns, so checking a file
    // never touches an open window.
    Session scratch;
    if (const auto failure = rebuild(scratch, state))
        fail({std::string(kModuleKeys[module - 1]), std::string("piles"), failure->pile},
             "the pile does not calculate: " + failure->message);
}

std::string readError(std::string_view text, const std::string& fileName, const ProjectError& e) {
    std::string place = fileName;
    // The line is added only when lineOf can locate the path in the text; a path that cannot be
    // found still gives the key.
    if (const auto line = lineOf(text, e.path))
        place += ", line " + std::to_string(*line);
    // An empty path refers to the whole document, so no key is named; the file name and message
    // are enough.
    if (!e.path.empty())
        place += ", key \"" + core::excerpt(pathText(e.path)) + "\"";
    return place + ": " + e.what;
}

} // namespace

std::string writeProject(const Project& project) {
    ojson root = ojson::object();
    // ordered_json keeps insertion order, so format and version always open the file, followed by
    // the modules in number order.
    root["format"] = kFormat;
    root["version"] = kVersion;
    for (int module = 1; module <= 3; ++module)
        if (const auto& state = project.module(module))
            root[kModuleKeys[module - 1]] = moduleJson(*state, module);
    std::string text = jsonText(root, 2);
    // The dump of a non-empty root always ends "\n}", so those two characters are replaced by the
    // site member and a new closing brace.
    if (project.site) // in place of the closing line: the top level always holds format and version
        text.replace(text.size() - 2, 2, ",\n  \"site\": " + siteText(*project.site) + "\n}");
    return text + "\n";
}

ReadResult readProject(std::string_view text, const std::string& fileName) {
    JsonText read = readJson(text);
    if (const auto& fault = read.fault) {
        // A fault other than syntax already has its own wording, so it is passed on with only its
        // place.
        if (fault->kind != JsonFault::Kind::Syntax)
            return {std::nullopt, fileName + ", " + fault->place() + ": " + fault->what};
        const std::size_t offset = fault->offset;
        // A syntax error at the end of the text, or followed only by whitespace, reads as a
        // truncated file; for example "{\"format\": " fails at its end.
        const bool cut = offset >= text.size() || text.find_first_not_of(" \t\r\n", offset) == std::string_view::npos;
        return {std::nullopt, fileName + ", " + fault->place() + ": " +
                                  (cut ? "the file ends too early (cut off?)" : "not JSON") + " (" + fault->what + ")"};
    }
    // readJson's value is moved out, so read.value is no longer used after this.
    const json root = std::move(read.value);
    try {
        Project project = readDocument(root);
        // Only module sections are calculated again here; the site is checked only as far as
        // readSite reads it.
        for (int module = 1; module <= 3; ++module) {
            const auto& state = project.module(module);
            if (!state)
                continue;
            if (module == 1)
                checkRebuild<module1::Session>(*state, 1);
            else if (module == 2)
                checkRebuild<module2::Session>(*state, 2);
            else
                checkRebuild<module3::Session>(*state, 3);
        }
        return {std::move(project), {}};
    } catch (const ProjectError& e) {
        return {std::nullopt, readError(text, fileName, e)};
    } catch (const std::exception& e) {
        return {std::nullopt, fileName + ": " + e.what()};
    }
}

ReadResult loadProject(const std::filesystem::path& path) {
    const core::InputText input = core::readInputFile(path);
    // A read failure names the full path, while messages from parsing name only the file, through
    // path.filename().
    if (!input.ok())
        return {std::nullopt, core::pathToUtf8(path) + ": cannot be read (" + input.problem + ")"};
    return readProject(input.text, core::pathToUtf8(path.filename()));
}

core::WriteResult saveProject(const Project& project, const std::filesystem::path& path) {
    const std::string text = writeProject(project);
    core::SafeFileWriter writer(path);
    // commit runs only after a complete append, so a failed write leaves the target as it was, and
    // result reports either outcome.
    if (writer.append(text))
        writer.commit();
    return writer.result();
}

ModuleState capture(const module1::Session& session) { return captureSession(session); }
ModuleState capture(const module3::Session& session) { return captureSession(session); }
ModuleState capture(const module2::Session& session) { return captureSession(session); }

std::map<int, std::vector<std::string>> optionRows(const optimise::OptionTable& table) {
    // A default table for the same module is the baseline, so only cells the engineer changed
    // decide whether a row is stored.
    const optimise::OptionTable fresh(table.module());
    std::map<int, std::vector<std::string>> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::vector<int> columns = editableColumns(table.module(), row);
        bool changed = false;
        std::vector<std::string> cells;
        for (int column : columns) {
            cells.push_back(table.cell(row, column));
            // Any single changed cell stores the whole row; for example, a parameter row with only
            // its step changed is kept with all three cells, min, max and step.
            changed = changed || table.cell(row, column) != fresh.cell(row, column);
        }
        // Rows that match the defaults are left out, which restoreOptions relies on: a missing row
        // keeps the page's defaults.
        if (changed)
            rows[row] = std::move(cells);
    }
    return rows;
}

void restore(module1::Session& session, const ModuleState& state,
             const std::function<void(const module1::Outcome&)>& each) {
    // The failure rebuild returns is discarded here; readProject has already refused states whose
    // piles fail.
    rebuild(session, state, each);
}
void restore(module3::Session& session, const ModuleState& state,
             const std::function<void(const module3::Outcome&)>& each) {
    rebuild(session, state, each);
}
void restore(module2::Session& session, const ModuleState& state,
             const std::function<void(const module2::Outcome&)>& each) {
    rebuild(session, state, each);
}

void restoreOptions(optimise::OptimisePage& page, const std::map<int, std::vector<std::string>>& rows) {
    for (const auto& [row, cells] : rows) {
        const std::vector<int> columns = editableColumns(page.module(), row);
        // Cells are matched to columns by position, and any extra on either side is ignored, so a
        // row written for another layout cannot write out of range.
        for (std::size_t k = 0; k < cells.size() && k < columns.size(); ++k)
            page.editCell(row, columns[k], cells[k]);
    }
}

} // namespace sp::project
