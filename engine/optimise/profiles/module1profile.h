#pragma once
// Module 1's optimisation: one rock layer, side and end resistance together through ζr; the loops
// of concrete grade and process inside integrity; the sixteen option rows; Ra and Rc as keys; the
// 180-column files. Module 3 builds on it.

#include "engine/module1/module1calc.h"
#include "engine/optimise/profiles/moduleprofile.h"

namespace sp::optimise {

struct OneLayerFields;

class Module1Profile : public ModuleProfile {
public:
    // A candidate with the values of the module's loops: the positions in the window's grade and
    // process lists.
    struct Key : CandidateKey {
        int grade = 0;
        int process = 0;
    };
    // A candidate computed through the one-layer arithmetic. Module 3 builds on it and takes the
    // same record, made in place by the arithmetic, with its verdict besides.
    struct Evaluation : SectionEvaluation {
        module1::Capacity capacity;
        bool overStandard = false; // module 3: the verdict is "超规"; module 1 leaves it unset
    };

    ModuleKind module() const override { return ModuleKind::Module1; }

    std::span<const OptionRowTexts> optionRows() const override;
    int lastValueRow() const override;
    int filterRaRow() const override;
    std::optional<int> filterRcRow() const override;

    bool readRows(RowReader& read, Options& options, OptionsReading& reading) const override;
    std::uint64_t candidatesPerSize(const Options& options, std::uint64_t integrities) const override;
    std::uint64_t methodLoop(const Options&) const override { return 1; }

    IntegrityValue integrityValue(int basis, double value) const override;
    ModuleLoops loops(const Options& options) const override;
    std::unique_ptr<const RunTables> makeTables(const CandidateSpace&, const RunContext*) const override {
        return nullptr;
    }
    bool rowKeys(const CandidateSpace& space, const CandidateKey& key, core::Precision precision,
                 RowKeys& keys) const override;
    double socketVolume(const CandidateSpace& space, const CandidateKey& key) const override;

    // One candidate: its own key, its calculation through the module's own arithmetic, the two
    // figures its table is sorted and filtered by (Ra and Rc as their cells read back), and a
    // cell of the result table from column 4 on.
    Key keyOf(const CandidateSpace& space, const CandidateKey& key) const {
        const ModuleLoops& loops = space.loops();
        return {key, loops.perIntegrity[0][key.perIntegrity[0]], loops.perIntegrity[1][key.perIntegrity[1]]};
    }
    Evaluation evaluate(const CandidateSpace& space, const Key& key) const;
    RowKeys keys(const Evaluation& evaluation, core::Precision precision) const;
    std::string_view cellText(const CandidateStore& store, const Key& key, const Evaluation& evaluation,
                              int column, char* buffer) const;

    const std::array<ResultColumnInfo, 18>& resultColumns() const override;
    bool hasSortKey(SortKey) const override { return true; }
    const char* onlyKeysStatus() const override { return "仅支持d、Ra、Rc排序"; }
    int lastAlwaysVisibleColumn() const override { return 5; }
    ModuleCells* cells(const CandidateStore& store, ModuleCellsRoom& room) const override;
    const FileLayout& fileLayout() const override;

    Recall recall(const std::array<std::string, 18>& cells) const override;
    CandidateInputs inputs(const CandidateSpace& space, const CandidateKey& key,
                           core::Precision precision) const override;

protected:
    void writeBack(const RunEnding& ending, InputLayerState& state) const override;

    module1::Inputs oneLayerInputs(const CandidateSpace& space, const Key& key,
                                   core::Precision precision) const;
    // The one-layer arithmetic, with the module's rule for deq where it has one.
    Evaluation evaluateOneLayer(const CandidateSpace& space, const Key& key,
                                const module1::DeqRule* rule) const;
    // The candidate's calculation as its window makes it; `extras` (when given) takes what the
    // module's window shows besides module 1's outcome.
    virtual module1::Outcome calculate(const CandidateSpace& space, const CandidateKey& key,
                                       core::Precision precision, OneLayerFields* extras) const;
};

} // namespace sp::optimise
