#pragma once
// What a module brings to the candidates of a run: how an integrity value of its rows reads, its
// own loops, the tables it makes once per run, and the calculation of one candidate through its
// own arithmetic, of which the run keeps the two figures its tables are sorted and filtered by.
// The candidate space and the run are written once over this; each module's profile gives it and
// keeps what its calculation computes to itself.

#include "engine/core/text.h"
#include "engine/optimise/options/modulekind.h"

#include <array>
#include <memory>
#include <vector>

namespace sp::optimise {

struct Options;
class CandidateSpace;
struct CandidateKey;
struct IntegrityValue;
// What the input layer holds when a run starts (profiles/runcontext.h): the page is given it, and
// each module's profile reads its own part.
struct RunContext;

// The module's own loops, as positions into its own lists (grades, processes, weatherings,
// methods): one pass (a single 0) where the module has no such loop.
struct ModuleLoops {
    // Inside the integrity loop, the outer one first.
    std::array<std::vector<int>, 2> perIntegrity{{{0}, {0}}};
    // Between the strength and the integrity loops.
    std::vector<int> perStrength{0};
    // Inside the sizes of the sections that are not round, around the depth loop; empty where the
    // module has no such loop.
    std::vector<int> perSection;
};

// What a module computes once per run besides the value lists (its coefficient tables, its
// equivalent-diameter rules) and the settings of the input layer it takes; each profile knows
// its own kind.
struct RunTables {
    virtual ~RunTables() = default;
};

// The two numbers a row's table is sorted and filtered by: Ra and Rc as their cells read back
// (0 for a module without Rc).
struct RowKeys {
    double ra = 0.0;
    double rc = 0.0;
};

class CandidateEvaluation {
public:
    virtual ~CandidateEvaluation() = default;

    // The candidate space's module parts: an integrity value of the option rows, the module's own
    // loops and its tables, made with the input layer's settings (none: a new window's).
    virtual IntegrityValue integrityValue(int basis, double value) const = 0;
    virtual ModuleLoops loops(const Options& options) const = 0;
    virtual std::unique_ptr<const RunTables> makeTables(const CandidateSpace& space,
                                                        const RunContext* context) const = 0;

    // One candidate through the module's own arithmetic: false when a check of the calculation
    // fails; else `keys` takes the row's keys.
    virtual bool rowKeys(const CandidateSpace& space, const CandidateKey& key, core::Precision precision,
                         RowKeys& keys) const = 0;
    // The volume of the candidate's socket, Ap × hr in m³, from its calculation.
    virtual double socketVolume(const CandidateSpace& space, const CandidateKey& key) const = 0;
};

// The candidates' part of a module; it lives as long as the program.
const CandidateEvaluation& evaluationOf(ModuleKind module);

} // namespace sp::optimise
