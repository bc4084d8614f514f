/*
 * Builds the option rows' value lists once per run as field texts with their read-back numbers,
 * takes the module's integrity values, loops and tables from its evaluation, and lays the
 * candidates out as one block of consecutive ordinals per section kind. decode() turns an ordinal
 * back into list positions by mixed-radix division, the innermost loop varying fastest. The
 * constructor's order matters: integrity values need the evaluation, blocks need every list size
 * and the loops, and the tables come last.
 */
#include "engine/optimise/run/candidatespace.h"

#include "engine/core/numbers.h"

#include <algorithm>

namespace sp::optimise {

using core::SectionType;

namespace {

// Sizes are written as the shortest general form, read back leniently as the calculation does.
std::vector<FieldValue> sizeValues(const OptionRange& range) {
    std::vector<FieldValue> out;
    for (double v : range.values()) {
        FieldValue f;
        // The number is read back from the text, not taken from v, so it carries whatever rounding
        // the written text has.
        f.text = core::generalText(v);
        f.number = core::readLenient(f.text);
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<DepthValue> depthValues(const OptionRange& range, DepthMode mode) {
    std::vector<DepthValue> out;
    for (double v : range.values()) {
        DepthValue d;
        d.value = v;
        d.multiple = mode == DepthMode::Multiples;
        if (mode == DepthMode::Multiples) {
            // A multiple becomes the factor's text with a suffix, as in "2.0d" and "2.0b";
            // millimetres use one text for both.
            const std::string factor = core::fixedText(v, 10, 1);
            d.textD = factor + "d";
            d.textB = factor + "b";
        } else {
            d.textD = d.textB = core::generalText(v);
        }
        // Both readings are kept for every depth, since round and oblong candidates use the d form
        // and the others the b form.
        d.perMillimetreD = core::readSocketDepth(d.textD, 'd', 1.0);
        d.perMillimetreB = core::readSocketDepth(d.textB, 'b', 1.0);
        out.push_back(std::move(d));
    }
    return out;
}

bool wanted(const std::vector<double>& codes, double code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

SectionType CandidateSpace::calculatedSection(SectionType kind) {
    return kind == SectionType::Square ? SectionType::Rectangular : kind;
}

CandidateSpace::CandidateSpace(const Options& o, const RunContext* context)
    : m_module(o.module), m_evaluation(&evaluationOf(o.module)) {
    const std::vector<double> kinds = o.sections.values();
    makeSizeLists(o, kinds);
    makeDepthAndStrengthLists(o);
    makeIntegrityList(o);
    m_loops = m_evaluation->loops(o);
    makeBlocks(kinds);
    // Last, since makeTables is handed the finished space and reads its lists.
    m_tables = m_evaluation->makeTables(*this, context);
}

// Only the sizes of the sections the run goes through are listed.
void CandidateSpace::makeSizeLists(const Options& o, const std::vector<double>& kinds) {
    if (wanted(kinds, 1.0) || wanted(kinds, 2.0))
        m_diameter = sizeValues(o.diameter);
    if (wanted(kinds, 2.0))
        m_straight = sizeValues(o.straight);
    if (wanted(kinds, 3.0)) {
        m_longSide = sizeValues(o.longSide);
        m_shortSide = sizeValues(o.shortSide);
    }
    if (wanted(kinds, 4.0))
        m_squareSide = sizeValues(o.squareSide);
}

void CandidateSpace::makeDepthAndStrengthLists(const Options& o) {
    m_depth = depthValues(o.depth, o.depthMode);
    for (double v : o.frk.values()) {
        FieldValue f;
        f.text = core::fixedText(v, 10, 2);
        f.number = core::readLenient(f.text);
        m_frk.push_back(std::move(f));
    }
}

// Within each basis the classes (or indices) in order; the module decides how a value reads.
void CandidateSpace::makeIntegrityList(const Options& o) {
    for (double basis : o.bases.values()) {
        // Basis 1 lists the classes, any other basis the indices, passed on as basis 2; bases 1
        // and 2 with three classes and two indices give five values, classes first.
        const bool byClass = basis == 1.0;
        for (double value : (byClass ? o.classes : o.indices).values())
            m_integrity.push_back(m_evaluation->integrityValue(byClass ? 1 : 2, value));
    }
}

// One block per section in the order of the section row; a loop per section goes through its
// positions for every section that is not round.
void CandidateSpace::makeBlocks(const std::vector<double>& kinds) {
    // Candidates per size combination: 3 depths, 2 strengths, 5 integrity values and one pass of
    // each module loop give 30.
    const std::uint64_t perSize = m_depth.size() * m_frk.size() * m_loops.perStrength.size() *
                                  m_integrity.size() * m_loops.perIntegrity[0].size() *
                                  m_loops.perIntegrity[1].size();
    for (double code : kinds) {
        Block b;
        b.kind = static_cast<SectionType>(static_cast<int>(code));
        b.begin = m_size;
        // Only oblong and rectangular sections pair each first size with a second list; round and
        // square take one pass.
        b.secondCount = b.kind == SectionType::Oblong || b.kind == SectionType::Rectangular
                            ? secondList(b.kind).size()
                            : 1;
        b.methodCount =
            !m_loops.perSection.empty() && b.kind != SectionType::Round ? m_loops.perSection.size() : 1;
        // With 4 diameters and perSize 30 a round block holds 120 candidates, so the next block
        // begins at ordinal 120.
        b.size = firstList(b.kind).size() * b.secondCount * b.methodCount * perSize;
        m_size += b.size;
        m_blocks.push_back(b);
    }
}

const std::vector<FieldValue>& CandidateSpace::firstList(SectionType kind) const {
    switch (kind) {
    case SectionType::Round:
    case SectionType::Oblong:
        return m_diameter;
    case SectionType::Rectangular:
        return m_longSide;
    case SectionType::Square:
        break;
    }
    return m_squareSide;
}

const std::vector<FieldValue>& CandidateSpace::secondList(SectionType kind) const {
    switch (kind) {
    case SectionType::Oblong:
        return m_straight;
    case SectionType::Rectangular:
        return m_shortSide;
    default:
        break;
    }
    // Round and square sections have no second list and get their first; their secondCount is 1,
    // so the position is 0.
    return firstList(kind);
}

CandidateKey CandidateSpace::decode(std::uint64_t ordinal) const {
    std::size_t b = 0;
    // Blocks are searched in order; an ordinal past every block lands in the last one.
    while (b + 1 < m_blocks.size() && ordinal >= m_blocks[b].begin + m_blocks[b].size)
        ++b;
    const Block& block = m_blocks[b];
    std::uint64_t r = ordinal - block.begin;
    CandidateKey key;
    key.kind = block.kind;
    auto next = [&r](std::size_t count) {
        const std::uint64_t index = r % count;
        r /= count;
        return index;
    };
    // Digits are taken innermost first: with one pass of each module loop, 5 integrity values, 2
    // strengths and 3 depths, r = 7 gives integrity 2, frk 1 and depth 0, leaving r at 0.
    key.perIntegrity[1] = static_cast<std::uint32_t>(next(m_loops.perIntegrity[1].size()));
    key.perIntegrity[0] = static_cast<std::uint32_t>(next(m_loops.perIntegrity[0].size()));
    key.integrity = static_cast<std::uint32_t>(next(m_integrity.size()));
    key.perStrength = static_cast<std::uint32_t>(next(m_loops.perStrength.size()));
    key.frk = static_cast<std::uint32_t>(next(m_frk.size()));
    key.depth = static_cast<std::uint32_t>(next(m_depth.size()));
    // Round piles go through the loop once and take no position in it.
    if (!m_loops.perSection.empty() && block.kind != SectionType::Round)
        key.perSection = static_cast<int>(next(block.methodCount));
    // What remains pairs the sizes, the second varying fastest: with 4 second sizes, r = 9 gives
    // second 1 and first 2.
    key.second = static_cast<std::uint32_t>(r % block.secondCount);
    key.first = static_cast<std::uint32_t>(r / block.secondCount);
    return key;
}

const FieldValue& CandidateSpace::firstValue(const CandidateKey& key) const {
    return firstList(key.kind)[key.first];
}

const FieldValue& CandidateSpace::secondValue(const CandidateKey& key) const {
    return key.kind == SectionType::Square ? firstValue(key) : secondList(key.kind)[key.second];
}

const std::string& CandidateSpace::depthText(const CandidateKey& key) const {
    const DepthValue& d = m_depth[key.depth];
    // The d form for round and oblong piles, the b form otherwise, matching the field the module
    // reads.
    return key.kind == SectionType::Round || key.kind == SectionType::Oblong ? d.textD : d.textB;
}

} // namespace sp::optimise
