#pragma once
// What one module brings to its optimisation page, in one place, each part for those who use it:
// its option rows (the option table and its reading), the evaluation of a candidate (the
// candidate space and the run), its result columns and cells (the tables), its file layout (the
// results files), its recall (a double click on a row) and its write-back (the input layer after
// a run). A module's profile is the one class that gives all of them, with what its calculation
// computes of a candidate kept to itself; a profile holds no state of its own.

#include "engine/optimise/options/moduleoptionrows.h"
#include "engine/optimise/results/recall.h"
#include "engine/optimise/results/resultcolumns.h"
#include "engine/optimise/results/resultfile.h"
#include "engine/optimise/run/candidateevaluation.h"
#include "engine/optimise/run/enumeration.h"

#include <memory>
#include <variant>

namespace sp::module1 {
struct Inputs;
}
namespace sp::module2 {
struct Inputs;
}
namespace sp::module3 {
struct Inputs;
}

namespace sp::optimise {

// A module's candidate written into its window's input fields.
using CandidateInputs = std::variant<module1::Inputs, module2::Inputs, module3::Inputs>;

// What every module's calculation gives of a candidate's section; each module's own evaluation
// adds its figures to it.
struct SectionEvaluation {
    bool passed = false;    // every check of the calculation passed
    double first = 0.0;     // d or a after the rectangle normalisation, mm
    double second = 0.0;    // c or b after it, mm
    bool exchanged = false; // a rectangle whose sides the calculation exchanged
    core::SectionGeometry geometry;
};

// The candidate evaluation comes first: the run calls it for every candidate, through no
// adjustment of the profile's address.
class ModuleProfile : public CandidateEvaluation,
                      public ModuleOptionRows,
                      public ResultTableColumns,
                      public RowRecall,
                      public RunWriteBack {
public:
    virtual ModuleKind module() const = 0;
    virtual const FileLayout& fileLayout() const = 0;

    // The candidate written into its window's input fields.
    virtual CandidateInputs inputs(const CandidateSpace& space, const CandidateKey& key,
                                   core::Precision precision) const = 0;

    std::shared_ptr<const InputLayerState> inputLayer(const RunEnding& ending) const final;

protected:
    // The module's fields, the result boxes, the message line and the colours after a run that
    // wrote a candidate.
    virtual void writeBack(const RunEnding& ending, InputLayerState& state) const = 0;
};

// The profile of a module; it lives as long as the program.
const ModuleProfile& profileOf(ModuleKind module);

// The candidate written into its module window's input fields.
CandidateInputs candidateInputs(const CandidateSpace& space, const CandidateKey& key,
                                core::Precision precision);

} // namespace sp::optimise
