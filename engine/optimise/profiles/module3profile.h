#pragma once
// Module 3's optimisation: module 1's with the equivalent-diameter method as a further loop for
// sections that are not round (round piles take the method the window shows), the compliance
// verdict in the last column, over-standard rows drawn red, and 190-column files.

#include "engine/module3/module3calc.h"
#include "engine/optimise/options/optiontable.h"
#include "engine/optimise/profiles/module1profile.h"

namespace sp::optimise {

// The input layer's setting module 3 takes: the method the window's list shows, with which round
// piles are computed.
struct RoundPileMethod {
    module3::DeqMethod method = module3::kDefaultDeqMethod;
};

class Module3Profile : public Module1Profile {
public:
    // A candidate with its deq method: the method loop's for a pile that is not round, the
    // window's for a round one.
    struct Key : Module1Profile::Key {
        int method = 0;
    };

    ModuleKind module() const override { return ModuleKind::Module3; }

    std::span<const OptionRowTexts> optionRows() const override;
    int lastValueRow() const override { return kRow3Method; }
    int filterRaRow() const override { return kRow3FilterRa; }
    std::optional<int> filterRcRow() const override { return kRow3FilterRc; }
    int noteColumnWidth() const override { return 550; } // its method row names all eight methods

    bool readRows(RowReader& read, Options& options, OptionsReading& reading) const override;
    std::uint64_t methodLoop(const Options& options) const override;

    ModuleLoops loops(const Options& options) const override;
    std::unique_ptr<const RunTables> makeTables(const CandidateSpace& space,
                                                const RunContext* context) const override;
    bool rowKeys(const CandidateSpace& space, const CandidateKey& key, core::Precision precision,
                 RowKeys& keys) const override;
    double socketVolume(const CandidateSpace& space, const CandidateKey& key) const override;

    Key keyOf(const CandidateSpace& space, const CandidateKey& key) const;
    Evaluation evaluate(const CandidateSpace& space, const Key& key) const;
    std::string_view cellText(const CandidateStore& store, const Key& key, const Evaluation& evaluation,
                              int column, char* buffer) const;
    bool overStandard(const CandidateSpace& space, const CandidateKey& key) const override;
    bool overStandard(const CandidateSpace& space, const Key& key) const;

    const std::array<ResultColumnInfo, 18>& resultColumns() const override;
    ModuleCells* cells(const CandidateStore& store, ModuleCellsRoom& room) const override;
    const FileLayout& fileLayout() const override;

    Recall recall(const std::array<std::string, 18>& cells) const override;
    CandidateInputs inputs(const CandidateSpace& space, const CandidateKey& key,
                           core::Precision precision) const override;

protected:
    module1::Outcome calculate(const CandidateSpace& space, const CandidateKey& key, core::Precision precision,
                               OneLayerFields* extras) const override;
};

} // namespace sp::optimise
