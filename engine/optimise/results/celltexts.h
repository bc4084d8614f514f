#pragma once
// The cell texts of a run's rows: a row's candidate recomputed through the same arithmetic when
// its cells are asked for, so that they are the texts the calculation showed. The number, section
// and sizes are alike in every module; the cells after them are the module's.

#include "engine/optimise/results/resultcolumns.h"

#include <string>
#include <string_view>

namespace sp::optimise {

// Room for the cells made from numbers.
struct CellBuffer {
    char data[48];
};

// The rows of a store one at a time, for one reader (not to be shared between threads): load a
// row, then ask for its cells.
class CellTexts {
public:
    explicit CellTexts(const CandidateStore& store);
    ~CellTexts();
    CellTexts(const CellTexts&) = delete;
    CellTexts& operator=(const CellTexts&) = delete;

    // Decodes the row's candidate and computes it.
    void load(RowId id);
    const CandidateKey& key() const { return m_key; }

    // A cell's text of the loaded row: held by the space, a constant, or made in `buffer`.
    std::string_view cell(int column, CellBuffer& buffer) const;
    void appendCell(std::string& out, int column) const;
    RowCells cells() const;

private:
    const CandidateStore& m_store;
    ModuleCellsRoom m_room;
    ModuleCells* m_module;
    RowId m_id = 0;
    CandidateKey m_key;
    bool m_exchanged = false;
};

// A row's cells, or one of them, made afresh.
RowCells rowCells(const CandidateStore& store, RowId id);
std::string rowCell(const CandidateStore& store, RowId id, int column);

} // namespace sp::optimise
