#pragma once
// What a module brings to its result tables: the eighteen columns with their headers and widths,
// the keys they are sorted by, the columns shown while folded, the rows drawn red, and the cells
// of a row from column 4 on, made from the candidate computed through the module's own
// arithmetic. The tables, their sorting, filter, files and sheets are written once over this;
// each module's profile gives it.

#include "engine/optimise/results/sortstate.h"
#include "engine/optimise/run/candidatestore.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace sp::optimise {

inline constexpr int kResultColumns = 18;
using RowCells = std::array<std::string, kResultColumns>;

// Column numbers of the result tables by content; module 2 numbers its own from 5 on.
enum ResultColumn : int {
    kColNumber = 0,
    kColSection = 1,
    kColFirst = 2,  // d or a
    kColSecond = 3, // c or b
    kColRa = 4,
    kColRc = 5,
    kColDepth = 6,
    kColFrk = 7,
    kColBasis = 8,
    kColIntegrity = 9,
    kColProcess = 10,
    kColDeqMethod = 11,
    kColDeq = 12,
    kColRatio = 13,
    kColZetaR = 14,
    kColGrade = 15,
    kColPsiC = 16,
    kColRemark = 17, // module 3: the verdict
};

// A module's cells of one candidate at a time, for one reader of a store: the candidate is
// computed once as it is loaded, and each cell made from what the calculation gave.
class ModuleCells {
public:
    virtual ~ModuleCells() = default;
    // Computes the candidate; true when the calculation exchanged a rectangle's sides.
    virtual bool load(const CandidateKey& key) = 0;
    // A cell of the loaded candidate from column 4 on: held by the space, a constant, or made in
    // `buffer` (kNumberTextCapacity chars).
    virtual std::string_view cell(int column, char* buffer) const = 0;
};

// Room in which a module makes its cells for one reader, so that reading a row costs no
// allocation.
struct alignas(std::max_align_t) ModuleCellsRoom {
    std::byte bytes[512];
};

class ResultTableColumns {
public:
    virtual ~ResultTableColumns() = default;

    // The columns, the keys the tables are sorted by (with the status text of a click on any
    // other column), and the last column shown while the tables are folded.
    virtual const std::array<ResultColumnInfo, kResultColumns>& resultColumns() const = 0;
    virtual bool hasSortKey(SortKey key) const = 0;
    virtual const char* onlyKeysStatus() const = 0;
    virtual int lastAlwaysVisibleColumn() const = 0;

    // The candidate's row is drawn red (module 3: its verdict is "超规").
    virtual bool overStandard(const CandidateSpace&, const CandidateKey&) const { return false; }
    // The cells of the store's rows for one reader, made in `room`; the reader destroys them.
    virtual ModuleCells* cells(const CandidateStore& store, ModuleCellsRoom& room) const = 0;
};

// The result columns of a module; they live as long as the program.
const ResultTableColumns& tableColumnsOf(ModuleKind module);

} // namespace sp::optimise
