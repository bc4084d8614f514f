#pragma once
// Module 1 on numbers: one pile, its section, socket, rock and concrete as typed values, taken
// through every check of the calculation in order to the capacity, or to the first check that
// stops it, named by its field and reason. No texts and no messages: the calculation reads the
// fields and says what a stop means; the optimisation, the depth solver and any other caller that
// tries many piles or many depths call this directly.

#include "engine/core/geometry.h"
#include "engine/core/tables.h"

#include <functional>
#include <limits>
#include <optional>

namespace sp::module1 {

// The pile's inputs, each for what it is.
enum class Field {
    D,         // d, or the long side a of a rectangle
    C,         // c, or the short side b
    Hr,        // the socket depth
    Integrity, // the rock's integrity, by class or by the index Kv
    Frk,       // the rock's uniaxial compressive strength
};

enum class Reason {
    Invalid,             // no usable value: a size without a positive finite area and perimeter, a
                         // depth below 0 or not a number, a Kv outside (0, 1], frk ≤ 0
    BrokenRock,          // Kv below 0.35: broken and very broken rock take no socketed pile
    ShorterThan1m,       // fairly broken rock: a socket shorter than 1 m
    ShorterThanDiameter, // fairly broken rock: a round or oblong socket shorter than d
};

struct Stop {
    Field field = Field::D;
    Reason reason = Reason::Invalid;
    bool operator==(const Stop&) const = default;
};

// The rock's integrity: a class by name (完整, 较完整, 较破碎), or the index Kv, which the
// evaluation turns into a class.
struct Integrity {
    bool byIndex = false;
    core::IntegrityClass cls = core::IntegrityClass::FairlyIntact; // by name
    double kv = 0.0;                                               // by index

    static Integrity named(core::IntegrityClass cls) { return {false, cls, 0.0}; }
    static Integrity index(double kv) { return {true, core::IntegrityClass::Intact, kv}; }
};

// A value that could not be read (a socket depth, a Kv): the evaluation stops on its field.
inline constexpr double kUnread = std::numeric_limits<double>::quiet_NaN();

// One pile in numbers. A rectangle's sides may come in either order (the evaluation puts the
// longer first); c is ignored for a round pile. The socket depth is in millimetres: a depth given
// as a multiple is that multiple of d, or of the shorter side of a rectangle.
struct Pile {
    core::SectionType section = core::SectionType::Round;
    double d = 0.0;   // d, or a side of a rectangle, mm
    double c = 0.0;   // c, or the other side, mm
    double hr = 0.0;  // mm
    double frk = 0.0; // MPa
    Integrity integrity;
    int grade = core::kDefaultGrade;     // position in the grade list
    int process = core::kDefaultProcess; // position in the process list
};

// How a section becomes the equivalent diameter that the ratios, the broken-rock checks and the
// ζr lookup use. Module 1 takes the equal-area diameter (an empty rule); module 3 its method.
using DeqRule =
    std::function<double(core::SectionType, double first, double second, double area, double perimeter)>;

// From ζ to Rc: the coefficients and the forces (kN) of one pile.
struct Capacity {
    double zeta = 0.0;
    double processFactor = 1.0;
    double zetaR = 0.0;
    double qrk = 0.0;
    double quk = 0.0;
    double ra = 0.0;
    double fc = 0.0;
    double psiC = 0.0;
    double rc = 0.0;
};

// What the evaluation found, as far as it went: the sizes once the section passed, the geometry
// once the socket depth passed, the class once the integrity passed, the capacity when nothing
// stopped it.
struct Evaluation {
    std::optional<Stop> stop;
    double first = 0.0;     // d or a, mm
    double second = 0.0;    // c or b (0 for a round pile), mm; a rectangle's b ≤ a
    bool exchanged = false; // a rectangle whose sides were given shorter first
    core::SectionGeometry geometry;
    core::IntegrityClass integrity = core::IntegrityClass::FairlyIntact;
    // Fairly broken rock with a socket shorter than the equivalent diameter of a section that is
    // not round: the evaluation goes on, and the calculation says so.
    bool shorterThanDeq = false;
    Capacity capacity;

    bool passed() const { return !stop; }
    // Stopped on d or c: nothing of the pile was taken beyond its sizes.
    bool stoppedOnSection() const { return stop && (stop->field == Field::D || stop->field == Field::C); }
};

// The checks in the calculation's order: the section (d, then c), the socket depth, the
// integrity, fairly broken rock's socket, frk; then the capacity.
Evaluation evaluate(const Pile& pile);
Evaluation evaluate(const Pile& pile, const DeqRule& deqRule);

// The arithmetic steps the evaluation takes once the checks before them passed.

// Area, perimeter, deq, hr and the two ratios; `first` ≥ `second` for rectangles.
core::SectionGeometry sectionGeometry(core::SectionType section, double first, double second,
                                      const core::SocketDepth& depth, const DeqRule& deqRule = {});

// `frk` > 0 (MPa); `kv` matters for the interpolated class only.
Capacity capacityOf(const core::SectionGeometry& geometry, double frk, core::IntegrityClass integrity,
                    double kv, int process, int grade);

} // namespace sp::module1
