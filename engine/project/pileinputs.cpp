/*
 * Converts one pile's inputs among four forms: a JSON object, the PileInputs record, a module
 * session's input layer and a module's own Inputs. readPileInputs walks the object's keys and
 * turns each list choice into its position in the module's list, throwing InputError for a key the
 * module does not take. pileInputsJson writes the same keys back in a fixed order, turning list
 * positions back into item texts. enter sets a session's section, fields and lists and gives every
 * unset input a default, while fileInputs, currentInputs and pileInputs build PileInputs from
 * Inputs with every input set. Modules 1 and 3 share one single-layer path; module 2 has its own,
 * with rock settings and a grid of layers.
 */
#include "engine/project/pileinputs.h"

#include "engine/module1/module1form.h"
#include "engine/module1/module1session.h"
#include "engine/module2/module2form.h"
#include "engine/module3/module3form.h"
#include "engine/module3/module3session.h"

#include <utility>

namespace sp::project {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace {

// Joins the items with ", ": {"a", "b", "c"} gives "a, b, c".
std::string listed(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

const std::vector<std::string>& precisionItems() {
    // Built once on first use from the Precision values 0 to 4 in order, so an item's position in
    // the list equals its Precision value, which precisionOf relies on.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> list;
        for (int k = 0; k <= 4; ++k)
            list.push_back(core::precisionItem(static_cast<core::Precision>(k)));
        return list;
    }();
    return items;
}

// Keys of the edit fields, by control name, in the order a pile is written.
const std::pair<const char*, const char*> kTextKeys[] = {{"d", module1::kFieldD},
                                                         {"c", module1::kFieldC},
                                                         {"hr", module1::kFieldHr},
                                                         {"frk", module1::kFieldFrk},
                                                         {"integrity", module1::kFieldIntegrity}};

// Linear search of kTextKeys by JSON key. It returns nullptr for any key that is not one of the
// five edit fields, and readPileInputs then treats that key as unknown.
const char* textField(const std::string& key) {
    for (const auto& [name, field] : kTextKeys)
        if (key == name)
            return field;
    return nullptr;
}

// The layer cells by key, in grid order.
template <class Layer> auto layerCells(Layer& t) {
    // decltype(&t.lr) makes the pointers const when Layer is const, so one table serves both
    // filling a LayerTexts and writing one out. The order of the nine keys is the order in which
    // pileInputsJson writes the cells.
    return std::array<std::pair<const char*, decltype(&t.lr)>, 9>{{{"lr", &t.lr},
                                                                    {"weathering", &t.weathering},
                                                                    {"integrity", &t.integrity},
                                                                    {"kv", &t.kv},
                                                                    {"frk", &t.frk},
                                                                    {"c1", &t.c1},
                                                                    {"c2", &t.c2},
                                                                    {"qpk", &t.qpk},
                                                                    {"qsrk", &t.qsrk}}};
}

std::vector<module2::LayerTexts> layersOf(const json& value) {
    if (!value.is_array())
        throw InputError("layers", std::string("expected a JSON array, got ") + value.type_name());
    // An empty array is refused, and so is one longer than module2::kMaxLayers.
    if (value.empty() || value.size() > static_cast<std::size_t>(module2::kMaxLayers))
        throw InputError("layers", "a pile has 1 to 9 layers, got " + std::to_string(value.size()));
    std::vector<module2::LayerTexts> layers;
    int number = 0;
    for (const json& layer : value) {
        ++number;
        // Paths count layers from 1: an unknown key "x" in the second layer throws with the key
        // "layers[2].x".
        const std::string at = "layers[" + std::to_string(number) + "]";
        if (!layer.is_object())
            throw InputError(at, std::string("expected a JSON object, got ") + layer.type_name());
        module2::LayerTexts texts; // a key left out is an empty cell
        auto cells = layerCells(texts);
        for (const auto& [key, cell] : layer.items()) {
            std::string* slot = nullptr;
            // All nine names are scanned; the slot stays null for a key outside them.
            for (const auto& [name, target] : cells)
                if (key == name)
                    slot = target;
            if (!slot)
                throw InputError(at + "." + key, "unknown key for a layer");
            *slot = textOf(cell, at + "." + key);
        }
        layers.push_back(texts);
    }
    return layers;
}

const std::string& itemText(const std::vector<std::string>& items, int position) {
    // A position outside the list gives this empty string; because it is static, the returned
    // reference stays valid after the call.
    static const std::string none;
    return position >= 0 && position < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(position)] : none;
}

} // namespace

const std::string& textOf(const json& value, const std::string& key) {
    if (!value.is_string())
        throw InputError(key, std::string("expected a JSON string, got ") + value.type_name());
    // The result refers into value, so it is valid only while that JSON value lives.
    return value.get_ref<const std::string&>();
}

int itemPosition(const json& value, const std::string& key, const std::vector<std::string>& items) {
    const std::string& text = textOf(value, key);
    // The text must match an item exactly, and the first match wins. The error lists every item of
    // the list and quotes the given text cut short.
    for (std::size_t k = 0; k < items.size(); ++k)
        if (items[k] == text)
            return static_cast<int>(k);
    throw InputError(key, "\"" + core::excerpt(text) + "\" is not an item of the list (" + listed(items) + ")");
}

core::Precision precisionOf(const json& value, const std::string& key) {
    return static_cast<core::Precision>(itemPosition(value, key, precisionItems()));
}

// Only a JSON true or false is taken; 0, 1 or "true" throw.
bool flagOf(const json& value, const std::string& key) {
    if (!value.is_boolean())
        throw InputError(key, std::string("expected true or false, got ") + value.type_name());
    return value.get<bool>();
}

PileInputs readPileInputs(const json& pile, int module) {
    PileInputs inputs;
    for (const auto& [key, value] : pile.items()) {
        // For module 2, its own keys are handled and finished here. Of the shared keys, only
        // section, d, c and precision go on to the chain below; every other key throws.
        if (module == 2) {
            if (key == "strengthBasis") {
                inputs.strengthBasis = itemPosition(value, key, module2::strengthBasisItems());
                continue;
            }
            if (key == "coefficientMode") {
                inputs.coefficientMode = itemPosition(value, key, module2::coefficientModeItems());
                continue;
            }
            if (key == "interpolationBasis") {
                inputs.interpolationBasis = itemPosition(value, key, module2::integrityBasisItems());
                continue;
            }
            if (key == "groundwater" || key == "softRock") {
                (key == "groundwater" ? inputs.groundwater : inputs.softRock) = flagOf(value, key);
                continue;
            }
            if (key == "layers") {
                inputs.layers = layersOf(value);
                continue;
            }
            if (key != "section" && key != "d" && key != "c" && key != "precision")
                throw InputError(key, "unknown key for module 2");
        }
        if (key == "section") {
            // Section items count from position 0 and SectionType from 1, so the first item gives
            // SectionType 1.
            inputs.section =
                static_cast<core::SectionType>(itemPosition(value, key, module1::sectionItems()) + 1);
        } else if (key == "grade") {
            inputs.grade = itemPosition(value, key, module1::gradeItems());
        } else if (key == "process") {
            inputs.process = itemPosition(value, key, module1::processItems());
        } else if (key == "precision") {
            inputs.precision = precisionOf(value, key);
        } else if (key == "method" && module == 3) {
            inputs.method = itemPosition(value, key, module3::methodItems());
        } else if (const char* field = textField(key)) {
            inputs.texts[field] = textOf(value, key);
        } else {
            throw InputError(key, "unknown key for module " + std::to_string(module));
        }
    }
    return inputs;
}

ojson pileInputsJson(const PileInputs& inputs, int module) {
    ojson pile = ojson::object();
    // The section is always written, even if it was never read; a section outside the list is
    // written as an empty string.
    pile["section"] = itemText(module1::sectionItems(), static_cast<int>(inputs.section) - 1);
    // ordered_json keeps insertion order, so fields come out in kTextKeys order. For module 2 only
    // d and c are written, even when texts holds others, and a field missing from texts is left
    // out.
    for (const auto& [key, field] : kTextKeys) {
        if (module == 2 && std::string(key) != "d" && std::string(key) != "c")
            continue;
        if (const auto text = inputs.texts.find(field); text != inputs.texts.end())
            pile[key] = text->second;
    }
    if (module == 2) {
        if (inputs.strengthBasis)
            pile["strengthBasis"] = itemText(module2::strengthBasisItems(), *inputs.strengthBasis);
        if (inputs.coefficientMode)
            pile["coefficientMode"] = itemText(module2::coefficientModeItems(), *inputs.coefficientMode);
        if (inputs.interpolationBasis)
            pile["interpolationBasis"] = itemText(module2::integrityBasisItems(), *inputs.interpolationBasis);
        if (inputs.groundwater)
            pile["groundwater"] = *inputs.groundwater;
        if (inputs.softRock)
            pile["softRock"] = *inputs.softRock;
        // Each layer is written with all nine cells, empty ones as empty strings, so reading it
        // back with layersOf gives the same LayerTexts.
        if (inputs.layers) {
            ojson layers = ojson::array();
            for (const module2::LayerTexts& layer : *inputs.layers) {
                ojson cells = ojson::object();
                for (const auto& [key, text] : layerCells(layer))
                    cells[key] = *text;
                layers.push_back(std::move(cells));
            }
            pile["layers"] = std::move(layers);
        }
    } else {
        // Modules 1 and 3 write grade and process; only module 3 writes method.
        if (inputs.grade)
            pile["grade"] = itemText(module1::gradeItems(), *inputs.grade);
        if (inputs.process)
            pile["process"] = itemText(module1::processItems(), *inputs.process);
        if (module == 3 && inputs.method)
            pile["method"] = itemText(module3::methodItems(), *inputs.method);
    }
    // Precision is written last for every module.
    if (inputs.precision)
        pile["precision"] = core::precisionItem(*inputs.precision);
    return pile;
}

namespace {

// The module 1 overload does nothing, which lets enterOneLayer be one template for both
// single-layer sessions. For module 3, an unset method enters position 0.
void chooseMethod(module1::Session&, const PileInputs&) {}
void chooseMethod(module3::Session& session, const PileInputs& pile) {
    session.chooseMethod(static_cast<module3::DeqMethod>(pile.method.value_or(0)));
}

template <class Session> void enterOneLayer(Session& session, const PileInputs& pile, core::Precision fallback) {
    // The section is chosen first because the default texts of c and hr come from this section's
    // setup.
    session.chooseSection(pile.section);
    const module1::SectionSetup setup = module1::sectionSetup(pile.section);
    const std::pair<const char*, std::string> defaults[] = {
        {module1::kFieldD, "1000"},
        {module1::kFieldC, setup.secondText},
        {module1::kFieldHr, setup.depthText},
        {module1::kFieldFrk, "25"},
        {module1::kFieldIntegrity, "较完整"},
    };
    for (const auto& [field, fallbackText] : defaults) {
        const auto given = pile.texts.find(field);
        session.setFieldText(field, given != pile.texts.end() ? given->second : fallbackText);
        // Grade, process and module 3's method are chosen right after hr is set. In the session's
        // order of calls, they therefore come between the hr field and the frk field.
        if (std::string(field) == module1::kFieldHr) {
            session.chooseGrade(pile.grade.value_or(core::kDefaultGrade));
            session.chooseProcess(pile.process.value_or(core::kDefaultProcess));
            chooseMethod(session, pile);
        }
    }
    // The pile's precision is used when it is set, otherwise fallback.
    session.choosePrecision(pile.precision.value_or(fallback));
}

PileInputs oneLayerInputs(const module1::Inputs& in) {
    PileInputs pile;
    pile.section = in.section;
    // Every field is taken from Inputs, so the result has no unset text, grade, process or
    // precision.
    pile.texts = {{module1::kFieldD, in.d},
                  {module1::kFieldC, in.c},
                  {module1::kFieldHr, in.hr},
                  {module1::kFieldFrk, in.frk},
                  {module1::kFieldIntegrity, in.integrity}};
    pile.grade = in.grade;
    pile.process = in.process;
    pile.precision = in.precision;
    return pile;
}

// The piles' inputs as the session kept them, each of the session's own Inputs.
template <class Inputs, class Session> std::vector<PileInputs> keptInputs(const Session& session) {
    // documents.pileInputs() gives the number of piles. inputsOf<Inputs>(k) may give null, and
    // that pile then gets an empty PileInputs, which enter fills with a new window's defaults.
    const report::ReportDocuments& documents = session.documents();
    std::vector<PileInputs> piles;
    for (std::size_t k = 0; k < documents.pileInputs().size(); ++k) {
        const Inputs* kept = documents.template inputsOf<Inputs>(k);
        piles.push_back(kept ? fileInputs(*kept) : PileInputs{});
    }
    return piles;
}

} // namespace

void enter(module1::Session& session, const PileInputs& inputs, core::Precision fallback) {
    enterOneLayer(session, inputs, fallback);
}

void enter(module3::Session& session, const PileInputs& inputs, core::Precision fallback) {
    enterOneLayer(session, inputs, fallback);
}

void enter(module2::Session& session, const PileInputs& pile, core::Precision fallback) {
    using namespace module2;
    // The section comes first because c's default comes from the section's setup.
    session.chooseSection(pile.section);
    session.setFieldText(kFieldD, pile.texts.count(kFieldD) ? pile.texts.at(kFieldD) : "1000");
    session.setFieldText(kFieldC,
                         pile.texts.count(kFieldC) ? pile.texts.at(kFieldC) : sectionSetup(pile.section).secondText);
    // Unset rock settings are entered as strength basis 1, coefficient mode 1, integrity list
    // position 0, groundwater on, soft rock off and one default layer.
    session.chooseStrengthBasis(static_cast<StrengthBasis>(pile.strengthBasis.value_or(1)));
    session.chooseCoefficientMode(static_cast<CoefficientMode>(pile.coefficientMode.value_or(1)));
    // interpolationBasis is a 0-based list position and IntegrityBasis counts from 1, so position
    // 0 enters IntegrityBasis 1; fileInputs subtracts the 1 again.
    session.chooseIntegrityBasis(static_cast<IntegrityBasis>(pile.interpolationBasis.value_or(0) + 1));
    session.setGroundwater(pile.groundwater.value_or(true));
    session.setSoftRock(pile.softRock.value_or(false));
    session.enterLayers(pile.layers.value_or(std::vector<LayerTexts>{defaultLayer()}));
    session.choosePrecision(pile.precision.value_or(fallback));
}

PileInputs fileInputs(const module1::Inputs& inputs) { return oneLayerInputs(inputs); }

PileInputs fileInputs(const module3::Inputs& inputs) {
    PileInputs pile = oneLayerInputs(inputs);
    // The method is kept as its enum value, which the module 3 chooseMethod casts back.
    pile.method = static_cast<int>(inputs.method);
    return pile;
}

PileInputs fileInputs(const module2::Inputs& in) {
    using namespace module2;
    PileInputs pile;
    pile.section = in.section;
    // Only d and c of the edit fields belong to module 2; its other inputs come from settings and
    // the grid.
    pile.texts = {{kFieldD, in.d}, {kFieldC, in.c}};
    pile.strengthBasis = static_cast<int>(in.settings.strengthBasis);
    pile.coefficientMode = static_cast<int>(in.settings.mode);
    // This is the inverse of enter's +1: IntegrityBasis 2 is stored as list position 1.
    pile.interpolationBasis = static_cast<int>(in.settings.integrityBasis) - 1;
    pile.groundwater = in.settings.groundwater;
    pile.softRock = in.settings.softRock;
    std::vector<LayerTexts> layers;
    // Grid rows are numbered from 1 and stop at layerCount, so a grid with three layers gives
    // exactly three LayerTexts.
    for (int layer = 1; layer <= in.grid.layerCount(); ++layer) {
        LayerTexts t;
        t.lr = in.grid.cell(layer, kColLr);
        t.weathering = in.grid.cell(layer, kColWeathering);
        t.integrity = in.grid.cell(layer, kColIntegrity);
        t.kv = in.grid.cell(layer, kColKv);
        t.frk = in.grid.cell(layer, kColFrk);
        t.c1 = in.grid.cell(layer, kColC1);
        t.c2 = in.grid.cell(layer, kColC2);
        t.qpk = in.grid.cell(layer, kColQpk);
        t.qsrk = in.grid.cell(layer, kColQsrk);
        layers.push_back(std::move(t));
    }
    pile.layers = std::move(layers);
    pile.precision = in.precision;
    return pile;
}

// These take the input layer as the session holds it now, not the inputs a calculated pile was
// computed from.
PileInputs currentInputs(const module1::Session& session) { return fileInputs(session.inputs()); }
PileInputs currentInputs(const module3::Session& session) { return fileInputs(session.inputs()); }
PileInputs currentInputs(const module2::Session& session) { return fileInputs(session.inputs()); }

// These give one entry per pile of the session's documents, in order, through keptInputs.
std::vector<PileInputs> pileInputs(const module1::Session& session) { return keptInputs<module1::Inputs>(session); }
std::vector<PileInputs> pileInputs(const module3::Session& session) { return keptInputs<module3::Inputs>(session); }
std::vector<PileInputs> pileInputs(const module2::Session& session) { return keptInputs<module2::Inputs>(session); }

} // namespace sp::project
