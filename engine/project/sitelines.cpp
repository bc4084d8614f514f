/*
 * Writes a pile's design as an ordered JSON object and reads one back. A Field enum, indexed in
 * step with kKeys, ties each design member to its key. lineFields picks the keys a printed line
 * carries, and designRecord adds any other non-default ones. readDesignLine maps each key back
 * through the same table and checks types, millimetre exactness and the required keys. Elevations
 * and lengths cross the boundary as metres and come back to whole millimetres only when the
 * division by 1000 is exact.
 */
#include "engine/project/sitelines.h"

#include "engine/core/text.h"
#include "engine/project/pileinputs.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace sp::project {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace {

double metres(long long mm) { return static_cast<double>(mm) / 1000.0; }

// Beyond this an elevation is no longer given back exactly by its metres (the design holds a zone
// under the toe at 10^15 mm at most, and every hole within 10^9 mm).
constexpr double kLargestMetres = 2e12;

// The design's fields the line may hold, by key.
enum class Field { RockHead, Toe, Socket, SoundLength, Length, Ra, Rc, ToeStratum, Passes, Reason, Message, MaxRa,
                   // The order here must match kKeys: keyOf indexes kKeys by the enum value, and
                   // readDesignLine turns a key's position back into a Field.
                   MaxToe, LeastToe, HoleMustReach };

constexpr std::string_view kKeys[] = {"rockHead", "toe",     "socket",   "soundLength", "length",
                                      "ra",       "rc",      "toeStratum", "passes",    "reason",
                                      "message",  "maxRa",   "maxToe",   "leastToe",    "holeMustReach"};

std::string keyOf(Field field) { return std::string(kKeys[static_cast<int>(field)]); }

// Whether the field differs from a new Design's.
bool isSet(const site::Design& d, Field field) {
    // A default-constructed Design built once, against which every non-optional field is compared;
    // the optional fields count as set only when they hold a value.
    static const site::Design fresh;
    switch (field) {
    case Field::RockHead: return d.rockHead != fresh.rockHead;
    case Field::Toe: return d.toe != fresh.toe;
    case Field::Socket: return d.socket != fresh.socket;
    case Field::SoundLength: return d.soundLength != fresh.soundLength;
    case Field::Length: return d.length != fresh.length;
    case Field::Ra: return d.ra != fresh.ra;
    case Field::Rc: return d.rc != fresh.rc;
    case Field::ToeStratum: return d.toeStratum != fresh.toeStratum;
    case Field::Passes: return d.passes != fresh.passes;
    case Field::Reason: return d.reason != fresh.reason;
    case Field::Message: return d.message != fresh.message;
    case Field::MaxRa: return d.maxRa.has_value();
    case Field::MaxToe: return d.maxToe.has_value();
    case Field::LeastToe: return d.leastToe.has_value();
    case Field::HoleMustReach: return d.holeMustReach.has_value();
    }
    return false;
}

ojson valueOf(const site::Design& d, Field field) {
    switch (field) {
    // A missing rock head is written as JSON null, which readField turns back into an empty
    // optional.
    case Field::RockHead: return d.rockHead ? ojson(metres(*d.rockHead)) : ojson(nullptr);
    case Field::Toe: return metres(d.toe);
    case Field::Socket: return metres(d.socket);
    case Field::SoundLength: return metres(d.soundLength);
    case Field::Length: return metres(d.length);
    case Field::Ra: return d.ra;
    case Field::Rc: return d.rc;
    case Field::ToeStratum: return d.toeStratum;
    case Field::Passes: return d.passes;
    case Field::Reason: return site::reasonKey(d.reason);
    case Field::Message: return d.message;
    // These four dereference their optional unchecked. Both callers pass them only after isSet has
    // found a value.
    case Field::MaxRa: return *d.maxRa;
    case Field::MaxToe: return metres(*d.maxToe);
    case Field::LeastToe: return metres(*d.leastToe);
    case Field::HoleMustReach: return metres(*d.holeMustReach);
    }
    return nullptr;
}

// The fields of the line, in its order: all the figures of a pile with an answer; the reason and
// message of one without, its Rc where that is the reason, and what the rules give it.
std::vector<Field> lineFields(const site::Design& d) {
    // A pile with an answer always carries these nine keys, set or not; a failed pile's keys
    // depend on its reason and on which limits the design filled in.
    if (d.ok)
        return {Field::RockHead, Field::Toe, Field::Socket, Field::SoundLength, Field::Length,
                Field::Ra,       Field::Rc,  Field::ToeStratum, Field::Passes};
    std::vector<Field> fields{Field::Reason, Field::Message};
    if (d.reason == site::Reason::Rc)
        fields.push_back(Field::Rc);
    // Only the limits that hold a value are added, in this fixed order.
    for (Field f : {Field::MaxRa, Field::MaxToe, Field::LeastToe, Field::HoleMustReach})
        if (isSet(d, f))
            fields.push_back(f);
    return fields;
}

ojson objectOf(const std::string& pile, const std::string& hole, const site::Design& d,
             const std::vector<Field>& fields) {
    ojson line;
    line["pile"] = pile;
    line["hole"] = hole;
    line["ok"] = d.ok;
    for (Field f : fields)
        line[keyOf(f)] = valueOf(d, f);
    return line;
}

double numberAt(const json& value, const std::string& key) {
    if (!value.is_number())
        throw InputError(key, std::string("expected a JSON number, got ") + value.type_name());
    return value.get<double>();
}

// Metres back to the whole millimetres they were written from.
long long millimetresAt(const json& value, const std::string& key) {
    const double m = numberAt(value, key);
    // Written as a negated comparison so that NaN also fails the range check.
    if (!(std::fabs(m) <= kLargestMetres))
        throw InputError(key, value.dump() + " m is out of range");
    const long long mm = std::llround(m * 1000.0);
    // Exactness check: 12.345 gives 12345 mm and 12345 / 1000 gives back the same double, so it is
    // accepted; 12.3456 rounds to 12346 mm, which gives 12.346, so it is refused.
    if (metres(mm) != m)
        throw InputError(key, value.dump() + " m is not a whole number of millimetres");
    return mm;
}

std::vector<std::string> textsAt(const json& value, const std::string& key) {
    if (!value.is_array())
        throw InputError(key, std::string("expected a JSON array of texts, got ") + value.type_name());
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < value.size(); ++k)
        texts.push_back(textOf(value[k], key + "[" + std::to_string(k + 1) + "]"));
    return texts;
}

site::Reason reasonAt(const json& value, const std::string& key) {
    const std::string& text = textOf(value, key);
    std::string known;
    // Walks every Reason from 0 through Reason::Hole, matching the text against each key while
    // collecting the keys other than None's for the error message.
    for (int r = 0; r <= static_cast<int>(site::Reason::Hole); ++r) {
        const auto reason = static_cast<site::Reason>(r);
        if (text == site::reasonKey(reason))
            return reason;
        if (reason != site::Reason::None)
            known += std::string(known.empty() ? "" : ", ") + "\"" + site::reasonKey(reason) + "\"";
    }
    throw InputError(key, "\"" + core::excerpt(text) + "\" is not a reason (" + known + ", or \"\" for none)");
}

void readField(Field field, const json& value, const std::string& key, site::Design& d) {
    switch (field) {
    case Field::RockHead:
        d.rockHead = value.is_null() ? std::nullopt : std::optional<long long>(millimetresAt(value, key));
        return;
    case Field::Toe: d.toe = millimetresAt(value, key); return;
    case Field::Socket: d.socket = millimetresAt(value, key); return;
    case Field::SoundLength: d.soundLength = millimetresAt(value, key); return;
    case Field::Length: d.length = millimetresAt(value, key); return;
    case Field::Ra: d.ra = numberAt(value, key); return;
    case Field::Rc: d.rc = numberAt(value, key); return;
    case Field::ToeStratum: d.toeStratum = textOf(value, key); return;
    case Field::Passes: d.passes = textsAt(value, key); return;
    case Field::Reason: d.reason = reasonAt(value, key); return;
    case Field::Message: d.message = textOf(value, key); return;
    case Field::MaxRa: d.maxRa = numberAt(value, key); return;
    case Field::MaxToe: d.maxToe = millimetresAt(value, key); return;
    case Field::LeastToe: d.leastToe = millimetresAt(value, key); return;
    case Field::HoleMustReach: d.holeMustReach = millimetresAt(value, key); return;
    }
}

} // namespace

ojson designLine(const std::string& pile, const std::string& hole, const site::Design& design) {
    return objectOf(pile, hole, design, lineFields(design));
}

ojson designLine(const site::Site& site, std::size_t pile, const site::Design& design) {
    const site::Pile& p = site.piles.at(pile);
    // The pile's hole index is range-checked; an index outside the site's holes gives an empty
    // hole name instead of throwing. The pile index itself goes through at(), which throws
    // std::out_of_range.
    return designLine(p.name, p.hole < site.holes.size() ? site.holes[p.hole].name : std::string(), design);
}

ojson designRecord(const std::string& pile, const std::string& hole, const site::Design& design) {
    std::vector<Field> fields = lineFields(design);
    // A copy of the line's fields, so that the membership test ignores fields already appended by
    // this loop.
    const std::vector<Field> inLine = fields;
    for (int k = 0; k < static_cast<int>(std::size(kKeys)); ++k) {
        const auto f = static_cast<Field>(k);
        // Extra fields follow the line's keys in enum order. For example, a failed pile whose
        // reason is not Rc but which has a rock head and an Rc gets rockHead and rc after its line
        // keys.
        if (isSet(design, f) && std::find(inLine.begin(), inLine.end(), f) == inLine.end())
            fields.push_back(f);
    }
    return objectOf(pile, hole, design, fields);
}

DesignLine readDesignLine(const json& line) {
    DesignLine read;
    bool named = false, placed = false, answered = false;
    // nlohmann::json keeps object keys sorted, so keys are visited alphabetically and the first
    // bad key in that order is the one reported.
    for (const auto& [key, value] : line.items()) {
        if (key == "pile") {
            read.pile = textOf(value, key);
            named = true;
        } else if (key == "hole") {
            read.hole = textOf(value, key);
            placed = true;
        } else if (key == "ok") {
            read.design.ok = flagOf(value, key);
            answered = true;
        } else {
            const auto known = std::find(std::begin(kKeys), std::end(kKeys), key);
            if (known == std::end(kKeys))
                throw InputError(key, "unknown key for a pile's design");
            // The key's position in kKeys is its Field, given the matching order of the enum and
            // the table.
            readField(static_cast<Field>(known - std::begin(kKeys)), value, key, read.design);
        }
    }
    // The presence checks run after the loop, so an unknown or mistyped key is reported before a
    // missing one, in the order pile, hole, ok.
    for (const auto& [given, key] : {std::pair{named, "pile"}, std::pair{placed, "hole"}, std::pair{answered, "ok"}})
        if (!given)
            throw InputError("", std::string("key \"") + key + "\" is missing");
    // Checked last, once ok and reason have both been read, because the two keys may come in any
    // order.
    if (read.design.ok && read.design.reason != site::Reason::None)
        throw InputError("reason", "a pile with an answer has no reason");
    return read;
}

} // namespace sp::project
