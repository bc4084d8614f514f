#pragma once
// What a module brings to its option table: the rows a new window shows, where its parameter rows
// end and its filter rows lie, how the rows after the section, size, depth and strength rows are
// read, and how many candidates the rows make. The option table, its reading and the filter's
// bounds are written once over this; each module's profile gives it.

#include "engine/optimise/options/modulekind.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace sp::optimise {

struct Options;
struct OptionsReading;
class RowReader;

inline constexpr int kProfileOptionColumns = 5;
using OptionRowTexts = std::array<const char*, kProfileOptionColumns>;

class ModuleOptionRows {
public:
    virtual ~ModuleOptionRows() = default;

    // The option table: its rows as a new window shows them, the last parameter row and the
    // filter rows (Rc's unset where the module filters on Ra alone).
    virtual std::span<const OptionRowTexts> optionRows() const = 0;
    virtual int lastValueRow() const = 0;
    virtual int filterRaRow() const = 0;
    virtual std::optional<int> filterRcRow() const = 0;
    // The note column's width where the module's notes need more room than the default; 0 else.
    virtual int noteColumnWidth() const { return 0; }

    // Reading the rows after the section, size, depth and strength rows. False when a row stops
    // the reading; `reading` (or the reader's error) then says why.
    virtual bool readRows(RowReader& read, Options& options, OptionsReading& reading) const = 0;
    // Candidates per pile size, and the method loop of sections that are not round (1: none).
    virtual std::uint64_t candidatesPerSize(const Options& options, std::uint64_t integrities) const = 0;
    virtual std::uint64_t methodLoop(const Options& options) const = 0;
};

// The option rows of a module; they live as long as the program.
const ModuleOptionRows& optionRowsOf(ModuleKind module);

} // namespace sp::optimise
