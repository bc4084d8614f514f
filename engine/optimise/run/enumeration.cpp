/*
 * The constructor reserves a row per candidate; advance() walks ordinals on from m_computed,
 * appending each passing candidate's keys, and every ending goes through finish(), which numbers
 * the rows only on completion and asks the module's write-back for the input layer the run leaves.
 */
#include "engine/optimise/run/enumeration.h"

#include <algorithm>
#include <optional>

namespace sp::optimise {

namespace {

// Checking the cancel flag every few thousand candidates keeps a cancel prompt (well under a
// millisecond) without slowing the loop.
constexpr std::uint64_t kCheckEvery = 4096;

} // namespace

Enumeration::Enumeration(std::shared_ptr<const CandidateSpace> space, core::Precision precision)
    : m_space(std::move(space)), m_writeBack(&writeBackOf(m_space->module())), m_precision(precision) {
    m_total = m_space->size();
    m_rows = std::make_shared<CandidateStore>(m_space, precision);
    m_rows->reserve(static_cast<std::size_t>(m_total));
    // Made at once so inputLayer() has a value before the run ends.
    m_inputLayer = m_writeBack->inputLayer(RunEnding{*m_space, m_precision, RunEnd::Running, 0, 0, false});
}

bool Enumeration::advance(std::uint64_t count) {
    if (m_end != RunEnd::Running)
        return false;
    const CandidateSpace& space = *m_space;
    const CandidateEvaluation& evaluation = space.evaluation();
    const std::uint64_t from = m_computed.load(std::memory_order_relaxed);
    // Clamped to the total: with 100000 candidates, 98304 computed and a step of 65536, the step
    // ends at 100000.
    const std::uint64_t to = from + std::min(count, m_total - from);
    for (std::uint64_t ordinal = from; ordinal < to; ++ordinal) {
        // Checks at each step's first ordinal and then every kCheckEvery, publishing progress as
        // it goes.
        if ((ordinal - from) % kCheckEvery == 0) {
            m_computed.store(ordinal, std::memory_order_relaxed);
            if (m_cancel.load(std::memory_order_relaxed)) {
                finish(RunEnd::Cancelled, ordinal);
                return false;
            }
        }
        const CandidateKey key = space.decode(ordinal);
        RowKeys keys;
        if (!evaluation.rowKeys(space, key, m_precision, keys)) {
            // The failing ordinal is not counted as computed and adds no row.
            m_computed.store(ordinal, std::memory_order_relaxed);
            finish(RunEnd::Stopped, ordinal);
            return false;
        }
        if (key.kind != core::SectionType::Round)
            m_nonRoundPassed = true;
        m_rows->append(keys);
    }
    m_computed.store(to, std::memory_order_relaxed);
    if (to == m_total) {
        finish(RunEnd::Complete, to);
        return false;
    }
    // A cancel that came after the last check point still ends the run here; a completed run stays
    // Complete.
    if (m_cancel.load(std::memory_order_relaxed)) {
        finish(RunEnd::Cancelled, to);
        return false;
    }
    return true;
}

void Enumeration::runToEnd(const std::function<void(std::uint64_t, std::uint64_t)>& progress,
                           std::uint64_t chunk) {
    while (advance(chunk))
        if (progress)
            progress(computed(), m_total);
    if (progress)
        progress(computed(), m_total);
}

void Enumeration::finish(RunEnd end, std::uint64_t stoppedAt) {
    m_end = end;
    m_rows->setNumbered(end == RunEnd::Complete);
    const std::uint64_t passed = m_rows->size();
    // Rows are appended for ordinals 0 upwards without gaps, so the last row's ordinal is passed -
    // 1; with no rows 0 is used.
    const std::uint64_t last = end == RunEnd::Stopped ? stoppedAt : passed > 0 ? passed - 1 : 0;
    m_inputLayer =
        m_writeBack->inputLayer(RunEnding{*m_space, m_precision, end, last, passed, m_nonRoundPassed});
}

} // namespace sp::optimise
