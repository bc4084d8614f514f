/*
 * Makes the cell texts of one row at a time: the constructor builds the module's cell maker inside
 * m_room, load decodes a row id into its candidate key and lets the module compute it, and cell
 * answers the number, section and size columns itself and passes every other column to the module.
 * load must run before any cell call, because the key and the exchanged flag come from it.
 * rowCells and rowCell each build a fresh instance per call.
 */
#include "engine/optimise/results/celltexts.h"

#include "engine/core/tables.h"
#include "engine/optimise/results/fasttext.h"

#include <algorithm>
#include <charconv>

namespace sp::optimise {

namespace {

// Decimal digits of n, one for zero; 4096 gives 4.
int digitsOf(std::uint64_t n) {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

static_assert(sizeof(CellBuffer::data) >= kNumberTextCapacity);

} // namespace

// m_room is declared before m_module, so its storage exists when cells() builds the module's
// object inside it.
CellTexts::CellTexts(const CandidateStore& store)
    : m_store(store), m_module(tableColumnsOf(store.module()).cells(store, m_room)) {}

// The module's object was placed into m_room rather than allocated, so only its destructor runs,
// with nothing to free.
CellTexts::~CellTexts() {
    m_module->~ModuleCells();
}

void CellTexts::load(RowId id) {
    m_id = id;
    m_key = m_store.space().decode(id);
    m_exchanged = m_module->load(m_key);
}

std::string_view CellTexts::cell(int column, CellBuffer& buffer) const {
    const CandidateSpace& space = m_store.space();
    const CandidateKey& key = m_key;
    char* const out = buffer.data;
    switch (column) {
    case kColNumber: {
        // "ZH-" and the number filled with zeros to the digits of the row count, once numbered.
        char* at = out;
        // Row ids count from 0, shown numbers from 1.
        const std::uint64_t number = std::uint64_t{m_id} + 1;
        if (m_store.numbered()) {
            at = std::copy_n("ZH-", 3, at);
            // A store of 1500 rows and row id 6 give number 7 and 4 − 1 = 3 zeros, so "ZH-0007".
            const int zeros = digitsOf(m_store.size()) - digitsOf(number);
            if (zeros > 0)
                at = std::fill_n(at, zeros, '0');
        }
        at = std::to_chars(at, out + sizeof buffer.data, number).ptr;
        return {out, static_cast<std::size_t>(at - out)};
    }
    case kColSection:
        return core::sectionTableText(key.kind);
    case kColFirst:
        // A rectangle whose sides the calculation exchanged shows them exchanged.
        return (m_exchanged ? space.secondValue(key) : space.firstValue(key)).text;
    // A round section has a single size, so its second column shows a dash.
    case kColSecond:
        if (key.kind == core::SectionType::Round)
            return "-";
        return (m_exchanged ? space.firstValue(key) : space.secondValue(key)).text;
    default:
        break;
    }
    // The module may write into the same buffer, so the returned view lasts only as long as it
    // does.
    return m_module->cell(column, out);
}

void CellTexts::appendCell(std::string& out, int column) const {
    CellBuffer buffer;
    out += cell(column, buffer);
}

RowCells CellTexts::cells() const {
    RowCells out;
    for (int column = 0; column < kResultColumns; ++column)
        appendCell(out[static_cast<std::size_t>(column)], column);
    return out;
}

// Each call builds and loads its own instance, so the module recomputes the candidate every time.
RowCells rowCells(const CandidateStore& store, RowId id) {
    CellTexts texts(store);
    texts.load(id);
    return texts.cells();
}

std::string rowCell(const CandidateStore& store, RowId id, int column) {
    CellTexts texts(store);
    texts.load(id);
    std::string out;
    texts.appendCell(out, column);
    return out;
}

} // namespace sp::optimise
