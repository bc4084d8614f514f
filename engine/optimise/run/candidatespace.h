#pragma once
// Every candidate of a run, in the nesting order of the enumeration, without storing any of them:
// the value lists of the option rows with the texts written into the input fields and the numbers
// the calculation reads back from those texts, so that a candidate is found by its ordinal and
// computed in a fraction of a microsecond, exactly as its module computes it from its fields.
// What a module adds (its own loops, its integrity values, its tables made once per run, its
// arithmetic) comes from the module's candidate evaluation.

#include "engine/core/geometry.h"
#include "engine/core/tables.h"
#include "engine/optimise/options/options.h"
#include "engine/optimise/run/candidateevaluation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sp::optimise {

// Runs beyond this many candidates are refused before anything is computed: the tables would
// not fit in memory.
inline constexpr std::uint64_t kMaxCandidates = 10'000'000;

// A value of a row as it is written into an input field, and as the calculation reads it back.
struct FieldValue {
    std::string text;
    double number = 0.0;
};

struct DepthValue {
    double value = 0.0; // the option row's value: mm, or the multiple
    bool multiple = false;
    std::string textD; // "2.0d" or millimetres, for round and oblong piles
    std::string textB; // "2.0b" or millimetres, for rectangles and squares
    // Each text read as the calculation reads it, for a base of 1 mm: a multiple's hr is then
    // its factor, to be multiplied by the candidate's d or b.
    core::SocketDepth perMillimetreD;
    core::SocketDepth perMillimetreB;
};

struct IntegrityValue {
    int basis = 1;     // 1 class, 2 index
    std::string text;  // the class word or the index
    bool valid = true; // a value the module's calculation accepts
    core::IntegrityClass cls = core::IntegrityClass::Intact;
    double kv = 0.0;
};

// Positions of a candidate's values in the lists of the space, the module's own loops included.
struct CandidateKey {
    core::SectionType kind = core::SectionType::Round; // square is its own kind here
    std::uint32_t first = 0;                           // d, a or the square's side
    std::uint32_t second = 0;                          // c or b; 0 for round and square piles
    std::uint32_t depth = 0;
    std::uint32_t frk = 0;
    std::uint32_t integrity = 0;
    std::uint32_t perStrength = 0;                  // ModuleLoops::perStrength
    std::array<std::uint32_t, 2> perIntegrity = {}; // ModuleLoops::perIntegrity
    int perSection = -1; // ModuleLoops::perSection; -1 for a round pile, or without that loop
};

class CandidateSpace {
public:
    // `options.candidateCount()` must not exceed kMaxCandidates. The module's tables take the
    // input layer's settings (none: those of a new window).
    explicit CandidateSpace(const Options& options, const RunContext* context = nullptr);

    ModuleKind module() const { return m_module; }
    const CandidateEvaluation& evaluation() const { return *m_evaluation; }
    std::uint64_t size() const { return m_size; }
    CandidateKey decode(std::uint64_t ordinal) const;

    // The texts written into the fields.
    const FieldValue& firstValue(const CandidateKey& key) const;
    const FieldValue& secondValue(const CandidateKey& key) const; // the side again for a square
    const std::string& depthText(const CandidateKey& key) const;
    const DepthValue& depthValue(const CandidateKey& key) const { return m_depth[key.depth]; }
    const FieldValue& frkValue(const CandidateKey& key) const { return m_frk[key.frk]; }
    const IntegrityValue& integrityValue(const CandidateKey& key) const { return m_integrity[key.integrity]; }

    // The value lists, for the tables a profile makes once per run.
    const std::vector<DepthValue>& depths() const { return m_depth; }
    const std::vector<FieldValue>& strengths() const { return m_frk; }
    const std::vector<IntegrityValue>& integrities() const { return m_integrity; }
    const ModuleLoops& loops() const { return m_loops; }
    // The pile sizes in the order diameters, square sides, long sides, short sides.
    std::array<const std::vector<FieldValue>*, 4> sideLists() const {
        return {&m_diameter, &m_squareSide, &m_longSide, &m_shortSide};
    }
    // The module's tables, of the kind its profile made.
    template <class Tables> const Tables& tables() const { return static_cast<const Tables&>(*m_tables); }

    // The calculation's section: a square is computed as a rectangle with equal sides.
    static core::SectionType calculatedSection(core::SectionType kind);

private:
    struct Block {
        core::SectionType kind = core::SectionType::Round;
        std::uint64_t begin = 0;
        std::uint64_t size = 0;
        std::uint64_t secondCount = 1;
        std::uint64_t methodCount = 1;
    };
    void makeSizeLists(const Options& o, const std::vector<double>& kinds);
    void makeDepthAndStrengthLists(const Options& o);
    void makeIntegrityList(const Options& o);
    void makeBlocks(const std::vector<double>& kinds);

    const std::vector<FieldValue>& firstList(core::SectionType kind) const;
    const std::vector<FieldValue>& secondList(core::SectionType kind) const;

    ModuleKind m_module;
    const CandidateEvaluation* m_evaluation;
    std::vector<FieldValue> m_diameter, m_straight, m_longSide, m_shortSide, m_squareSide;
    std::vector<DepthValue> m_depth;
    std::vector<FieldValue> m_frk;
    std::vector<IntegrityValue> m_integrity;
    ModuleLoops m_loops;
    std::unique_ptr<const RunTables> m_tables;
    std::vector<Block> m_blocks;
    std::uint64_t m_size = 0;
};

} // namespace sp::optimise
