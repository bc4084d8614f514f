#pragma once
// One run of the optimisation: every candidate computed in the nesting order, in steps the
// caller chooses, so that a page can show progress and offer to cancel, on its own thread or
// between events. A candidate the calculation rejects ends the run; the rows before it stay.
// At the end it says what the input layer shows: the last candidate written into its fields,
// with that candidate's calculation.

#include "engine/optimise/run/candidatestore.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace sp::optimise {

enum class RunEnd {
    Running,
    Complete,  // every candidate computed
    Stopped,   // a candidate failed a check of the calculation (or could not be read)
    Cancelled, // cancelled from outside
};

// The input layer after a run (profiles/inputlayer.h): the module's fields, the result boxes, the
// message line and the colours, made by the module's write-back.
struct InputLayerState;

// How a run ended, for the profile that writes its last candidate back into the input layer.
struct RunEnding {
    const CandidateSpace& space;
    core::Precision precision;
    RunEnd end;
    std::uint64_t last;       // the candidate written last: the stopping one, or the last row
    std::uint64_t passed;     // rows of the run
    bool nonRoundPassed;      // some candidate passed with its c (or b) field checked
};

// What a module writes into its window's input layer as a run ends.
class RunWriteBack {
public:
    virtual ~RunWriteBack() = default;
    // The input layer as the run leaves it: untouched while it runs, then with the message line
    // shown and, once a candidate was written, that candidate's fields and calculation.
    virtual std::shared_ptr<const InputLayerState> inputLayer(const RunEnding& ending) const = 0;
};

// The write-back of a module; it lives as long as the program.
const RunWriteBack& writeBackOf(ModuleKind module);

// advance() runs on one thread at a time; computed() and cancel() may be called from any thread;
// end(), rows() and inputLayer() are read once advance() has returned.
class Enumeration {
public:
    Enumeration(std::shared_ptr<const CandidateSpace> space, core::Precision precision);

    std::uint64_t total() const { return m_total; }
    // Candidates computed so far; may be read from another thread while a step runs.
    std::uint64_t computed() const { return m_computed.load(std::memory_order_relaxed); }
    RunEnd end() const { return m_end; }

    // Computes up to `count` further candidates. False once the run has ended.
    bool advance(std::uint64_t count);
    // Asks a running step (on any thread) to end the run; the next check point ends it as
    // Cancelled. Also ends a run that is between steps.
    void cancel() { m_cancel.store(true, std::memory_order_relaxed); }

    // Steps of `chunk` candidates until the end, reporting (computed, total) after each step.
    void runToEnd(const std::function<void(std::uint64_t, std::uint64_t)>& progress = {},
                  std::uint64_t chunk = 65536);

    // After the end: the rows (numbered when the run is complete) and the input layer.
    std::shared_ptr<CandidateStore> rows() const { return m_rows; }
    const InputLayerState& inputLayer() const { return *m_inputLayer; }
    ModuleKind module() const { return m_space->module(); }

private:
    void finish(RunEnd end, std::uint64_t stoppedAt);

    std::shared_ptr<const CandidateSpace> m_space;
    const RunWriteBack* m_writeBack;
    std::shared_ptr<CandidateStore> m_rows;
    core::Precision m_precision;
    std::uint64_t m_total = 0;
    std::atomic<std::uint64_t> m_computed{0};
    std::atomic<bool> m_cancel{false};
    RunEnd m_end = RunEnd::Running;
    bool m_nonRoundPassed = false; // some candidate passed with its c (or b) field checked
    std::shared_ptr<const InputLayerState> m_inputLayer;
};

} // namespace sp::optimise
