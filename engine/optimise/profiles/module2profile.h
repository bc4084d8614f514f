#pragma once
// Module 2's optimisation: side and end resistance apart, through row 1 of the rock-layer grid,
// which holds the only layer; no concrete and no process, a weathering loop inside strength; the
// coefficients looked up once per strength, weathering and integrity; Ra alone as a key; its own
// columns from 5 on and its own file.

#include "engine/optimise/profiles/moduleprofile.h"

namespace sp::optimise {

// The input layer's settings every module 2 candidate takes: the two reduction check boxes.
struct RockGridSettings {
    bool groundwater = true; // ckb_dixiashui
    bool softRock = false;   // ckb_ruanzhiyan
};

// Module 2's columns from 5 on.
enum Module2ResultColumn : int {
    kCol2Lr = 5,
    kCol2Frk = 6,
    kCol2Weathering = 7,
    kCol2Basis = 8,
    kCol2Integrity = 9,
    kCol2C1 = 10,
    kCol2C2 = 11,
    kCol2Qsrk = 12,
    kCol2SideShare = 13,
    kCol2Qpk = 14,
    kCol2EndShare = 15,
    kCol2Quk = 16,
    kCol2Remark = 17,
};

// A module 2 candidate's figures, each as the grid cell it is read from gives it.
struct Module2Values {
    double lr = 0.0;     // socket length, m, as its cell reads
    double c1 = 0.0;     // C1 used
    double c2 = 0.0;     // C2 used: 0 for a socket shorter than 0.5 m
    double c1Cell = 0.0; // C1 and C2 as their grid cells read back
    double c2Cell = 0.0;
    double qsrk = 0.0; // ∑Qsrik, kN
    double qpk = 0.0;  // kN
    double quk = 0.0;  // kN
    double ra = 0.0;   // kN
};

class Module2Profile : public ModuleProfile {
public:
    // A candidate with its position in the run's weathering list.
    struct Key : CandidateKey {
        std::uint32_t weathering = 0;
    };
    // A candidate computed through module 2's arithmetic.
    struct Evaluation : SectionEvaluation {
        Module2Values module2;
    };

    ModuleKind module() const override { return ModuleKind::Module2; }

    std::span<const OptionRowTexts> optionRows() const override;
    int lastValueRow() const override;
    int filterRaRow() const override;
    std::optional<int> filterRcRow() const override { return std::nullopt; }

    bool readRows(RowReader& read, Options& options, OptionsReading& reading) const override;
    std::uint64_t candidatesPerSize(const Options& options, std::uint64_t integrities) const override;
    std::uint64_t methodLoop(const Options&) const override { return 1; }

    IntegrityValue integrityValue(int basis, double value) const override;
    ModuleLoops loops(const Options& options) const override;
    std::unique_ptr<const RunTables> makeTables(const CandidateSpace& space,
                                                const RunContext* context) const override;
    bool rowKeys(const CandidateSpace& space, const CandidateKey& key, core::Precision precision,
                 RowKeys& keys) const override;
    double socketVolume(const CandidateSpace& space, const CandidateKey& key) const override;

    Key keyOf(const CandidateSpace& space, const CandidateKey& key) const;
    Evaluation evaluate(const CandidateSpace& space, const Key& key) const;
    RowKeys keys(const Evaluation& evaluation, core::Precision precision) const;
    std::string_view cellText(const CandidateStore& store, const Key& key, const Evaluation& evaluation,
                              int column, char* buffer) const;

    const std::array<ResultColumnInfo, 18>& resultColumns() const override;
    bool hasSortKey(SortKey key) const override { return key != SortKey::Rc; }
    const char* onlyKeysStatus() const override { return "仅支持d、Ra排序"; }
    int lastAlwaysVisibleColumn() const override { return 4; }
    ModuleCells* cells(const CandidateStore& store, ModuleCellsRoom& room) const override;
    const FileLayout& fileLayout() const override;

    Recall recall(const std::array<std::string, 18>& cells) const override;
    CandidateInputs inputs(const CandidateSpace& space, const CandidateKey& key,
                           core::Precision precision) const override;

protected:
    void writeBack(const RunEnding& ending, InputLayerState& state) const override;
};

} // namespace sp::optimise
