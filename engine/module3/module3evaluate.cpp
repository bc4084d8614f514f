/*
 * Adapts each module 3 method to module 1's numeric evaluation. Every method is wrapped once in a
 * DeqRule that calls equivalentDiameter with that method fixed, and evaluate hands the matching
 * rule to module1::evaluate.
 */
#include "engine/module3/module3evaluate.h"

#include <array>

namespace sp::module3 {

const module1::DeqRule& deqRuleOf(DeqMethod method) {
    static const std::array<module1::DeqRule, kDeqMethodCount> rules = [] {
        std::array<module1::DeqRule, kDeqMethodCount> made;
        for (int m = 0; m < kDeqMethodCount; ++m) {
            const auto method = static_cast<DeqMethod>(m);
            made[static_cast<std::size_t>(m)] = [method](core::SectionType section, double first,
                                                         double second, double area, double perimeter) {
                return equivalentDiameter(section, method, first, second, area, perimeter);
            };
        }
        return made;
    }();
    const int position = static_cast<int>(method);
    // A value outside the eight enum positions falls back to the equal-area rule, the same
    // fallback textsOf uses for the method texts.
    return rules[static_cast<std::size_t>(position >= 0 && position < kDeqMethodCount ? position : 0)];
}

module1::Evaluation evaluate(const module1::Pile& pile, DeqMethod method) {
    return module1::evaluate(pile, deqRuleOf(method));
}

} // namespace sp::module3
