#pragma once
// What the input layer holds when a run starts and the run does not set itself: each module's
// own settings, of which its profile takes its part when the run's tables are made.

#include "engine/optimise/profiles/module2profile.h"
#include "engine/optimise/profiles/module3profile.h"

namespace sp::optimise {

struct RunContext : RockGridSettings, RoundPileMethod {};

} // namespace sp::optimise
