#pragma once
// A site designed pile by pile: its boreholes, each a column of strata from the collar down, and
// its piles, each designed from one hole. Every depth and elevation is held in whole millimetres,
// rounded when read, so that no boundary depends on a sum of floating-point metres.

#include "engine/core/geometry.h"
#include "engine/core/tables.h"

#include <optional>
#include <string>
#include <vector>

namespace sp::site {

enum class Kind { Soil, Rock, Cave }; // 土, 岩, 洞 (a cave or a void, filled or not)

enum class Weathering { Full, Strong, Moderate, Slight }; // 全风化, 强风化, 中风化, 微风化

enum class Integrity { Intact, FairlyIntact, FairlyBroken, Broken, VeryBroken }; // 完整 … 极破碎

// The words the files give and the book prints, in the order of the enumerations.
inline constexpr const char* kWeatheringNames[] = {"全风化", "强风化", "中风化", "微风化"};
inline constexpr const char* kIntegrityNames[] = {"完整", "较完整", "较破碎", "破碎", "极破碎"};
inline const char* weatheringName(Weathering weathering) { return kWeatheringNames[static_cast<int>(weathering)]; }
inline const char* integrityName(Integrity integrity) { return kIntegrityNames[static_cast<int>(integrity)]; }

struct Stratum {
    long long bottom = 0; // mm below the collar; the stratum's top is the bottom of the one above
    std::string name;     // as the file gives it: 粉质黏土, 中风化灰岩, 溶洞, …
    Kind kind = Kind::Soil;
    std::optional<Weathering> weathering; // rock only
    std::optional<Integrity> integrity;   // rock only
    std::optional<double> kv;             // the integrity index, when the file gives it
    std::optional<double> frk;            // MPa, when the file gives it
    int row = 0;                          // the file's row it came from (the header is row 1)
};

struct Borehole {
    std::string name;
    long long collar = 0;        // elevation of the collar, mm
    std::optional<double> x, y;  // m
    std::vector<Stratum> strata; // top down, bottoms strictly increasing

    long long depth() const { return strata.empty() ? 0 : strata.back().bottom; }
    long long topOf(std::size_t i) const { return i == 0 ? 0 : strata[i - 1].bottom; }
};

struct Pile {
    std::string name;
    std::size_t hole = 0; // index into Site::holes: the named hole, or the nearest one by X, Y
    core::SectionType section = core::SectionType::Round;
    double d = 0.0;          // mm; a rectangle's long side
    double c = 0.0;          // mm; the straight length, or a rectangle's short side; 0 for a round pile
    long long top = 0;       // elevation of the pile top, mm
    double raRequired = 0.0; // the required characteristic value Ra,req, kN
    std::optional<double> n; // the design axial force, kN
    int row = 0;             // the file's row it came from
};

enum class Method { C1C2, Zeta }; // the several-layer module's rules, or the one-layer module's ζr

struct Settings {
    Method method = Method::C1C2;
    long long step = 50;      // mm between the toes tried
    long long minDepth = 500; // mm: the least sound length of a socket
    bool groundwater = true;  // the several-layer module's 0.85 reduction
    bool softRock = false;    // its 0.8 reduction for soft rock
    bool integrityByIndex = false; // the interpolation basis: 岩体完整程度 (false) or 岩体完整性指数
    int grade = core::kDefaultGrade;     // position in the grade list ("C30")
    int process = core::kDefaultProcess; // position in the process list ("泥浆护壁成桩")
    double belowTimes = 3.0;  // the sound ground under the toe: max(belowTimes·d, belowMin)
    double belowMin = 5.0;    // m
    double maxDistance = 3.0; // m, for piles placed by X, Y
    bool operator==(const Settings&) const = default;
};

struct Site {
    std::vector<Borehole> holes;
    std::vector<Pile> piles; // in the pile file's order
};

// Why a pile has no answer.
enum class Reason {
    None,
    NoRock,      // "norock": no sound stratum below the pile top
    Rc,          // "rc": the pile body's strength Rc is short of N
    Layers,      // "layers": a socket of more than 9 pieces before any answer (C1C2)
    Unreachable, // "unreachable": no toe inside the hole carries the load
    Hole,        // "hole": toes carry, but none has sound ground enough under it inside the hole
};

struct Design {
    bool ok = false;
    Reason reason = Reason::None;
    std::string message; // in Chinese, for a pile without an answer

    // Elevations and lengths in mm, as found; forces in kN unrounded.
    std::optional<long long> rockHead; // elevation of the rock head
    long long toe = 0;                 // elevation of the toe
    long long socket = 0;              // z − zr
    long long soundLength = 0;         // the sound pieces of the socket
    long long length = 0;              // top − toe
    double ra = 0.0;
    double rc = 0.0;
    std::string toeStratum;          // the toe stratum's name
    std::vector<std::string> passes; // the unsound strata the socket passes through, top down

    // Without an answer, where the rules give them.
    std::optional<double> maxRa;            // unreachable: the largest Ra found
    std::optional<long long> maxToe;        // unreachable: its toe, elevation mm
    std::optional<long long> leastToe;      // hole: the least carrying toe, elevation mm
    std::optional<long long> holeMustReach; // hole: the elevation the hole must reach, mm
    bool operator==(const Design&) const = default;
};

// What a reason is called: its key in the command line's JSON ("norock", "rc", …; "" for None), its
// label in the table's 结果 column ("满足" for None), and the message a pile without an answer gets.
const char* reasonKey(Reason reason);
const char* reasonLabel(Reason reason);
const char* reasonMessage(Reason reason);

} // namespace sp::site
