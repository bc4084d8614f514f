#pragma once
// Module 3 on numbers: module 1's evaluation of a pile with the equivalent diameter taken by the
// chosen method wherever a deq enters (the ratios, the broken-rock checks, the ζr lookup).

#include "engine/module1/module1evaluate.h"
#include "engine/module3/deqmethod.h"

namespace sp::module3 {

// The method as module 1's rule; made once, it lives as long as the program.
const module1::DeqRule& deqRuleOf(DeqMethod method);

module1::Evaluation evaluate(const module1::Pile& pile, DeqMethod method);

} // namespace sp::module3
