#pragma once
// A pile of a site designed pile by pile as one JSON object: the line `socketpile-cli design`
// prints for it, and the result a project keeps of it, read back into the design.
//
// The line gives elevations and lengths in m (the design's whole millimetres divided by 1000, which
// JSON's shortest round-tripping numbers give back exactly) and forces in kN unrounded. A pile with
// an answer has its figures; one without has its reason and message and what the design found on
// the way. A project keeps the line and, after its keys, those of the design's fields the line
// leaves out that are not at their defaults (a failed pile's rock head and Rc), under the same keys.

#include "engine/site/site.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace sp::project {

// The line of a pile named `pile`, designed from the hole named `hole`.
nlohmann::ordered_json designLine(const std::string& pile, const std::string& hole, const site::Design& design);
// The same for the site's pile at `pile`.
nlohmann::ordered_json designLine(const site::Site& site, std::size_t pile, const site::Design& design);

// The line and every other field of the design that is not at its default: what a project keeps.
nlohmann::ordered_json designRecord(const std::string& pile, const std::string& hole, const site::Design& design);

struct DesignLine {
    std::string pile;
    std::string hole;
    site::Design design;
    bool operator==(const DesignLine&) const = default;
};
// A line or a project's record read back, every key it holds; a key left out keeps the default of
// a Design. Throws InputError naming the key for an unknown key, a value of the wrong type, a
// reason that is not one, an elevation or length that is not a whole number of millimetres, a
// pile with an answer and a reason, or a missing "pile", "hole" or "ok". The caller checks that
// `line` is an object.
DesignLine readDesignLine(const nlohmann::json& line);

} // namespace sp::project
