#pragma once
// The rows of one run, compactly: a row is its candidate's ordinal, and only the two numbers the
// tables are sorted and filtered by are kept (Ra and Rc as their cells read back). The cell texts
// are made from the candidate recomputed through the same arithmetic when they are asked for
// (results/celltexts.h), so a million rows take a few megabytes.

#include "engine/optimise/run/candidatespace.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sp::optimise {

using RowId = std::uint32_t; // the candidate's ordinal, its row in the run's table

class CandidateStore {
public:
    CandidateStore(std::shared_ptr<const CandidateSpace> space, core::Precision precision);

    // Adds the next candidate of the run, which passed its calculation.
    void append(const RowKeys& keys) {
        m_ra.push_back(keys.ra);
        m_rc.push_back(keys.rc);
    }
    void reserve(std::size_t rows);

    std::size_t size() const { return m_ra.size(); }
    ModuleKind module() const { return m_space->module(); }
    core::Precision precision() const { return m_precision; }
    const CandidateSpace& space() const { return *m_space; }

    // Column 0 shows the plain counter until a complete run gives every row its "ZH-" number.
    void setNumbered(bool numbered) { m_numbered = numbered; }
    bool numbered() const { return m_numbered; }

    // The cells of the sort keys read as numbers. NaN for a cell that is no number.
    double firstKey(RowId id) const;
    double raKey(RowId id) const { return m_ra[id]; }
    double rcKey(RowId id) const { return m_rc[id]; }

private:
    std::shared_ptr<const CandidateSpace> m_space;
    core::Precision m_precision;
    bool m_numbered = false;
    std::vector<double> m_ra;
    std::vector<double> m_rc;
};

} // namespace sp::optimise
