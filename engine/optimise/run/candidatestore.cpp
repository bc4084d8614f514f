/*
 * Keeps a run's row keys beside its candidate space and recomputes the first sort key from the
 * candidate's ordinal instead of storing it.
 */
#include "engine/optimise/run/candidatestore.h"

namespace sp::optimise {

CandidateStore::CandidateStore(std::shared_ptr<const CandidateSpace> space, core::Precision precision)
    : m_space(std::move(space)), m_precision(precision) {}

void CandidateStore::reserve(std::size_t rows) {
    // append() grows both vectors together, so both are reserved.
    m_ra.reserve(rows);
    m_rc.reserve(rows);
}

double CandidateStore::firstKey(RowId id) const {
    const CandidateKey key = m_space->decode(id);
    const double first = m_space->firstValue(key).number;
    if (key.kind != core::SectionType::Rectangular)
        return first;
    // The longer side is shown first, as the calculation exchanged them.
    const double second = m_space->secondValue(key).number;
    // A 300 by 400 rectangle keys by 400.
    return second >= first ? second : first;
}

} // namespace sp::optimise
