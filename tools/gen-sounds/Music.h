// The background music: a cheerful 16-bar loop at 140 beats a minute in C major (electric-piano
// chords, plucked bass, a triangle lead with echo, light drums), seamless from its end to its start.
#pragma once

#include "Synth.h"

namespace sounds {

Track MakeMusic();

}  // namespace sounds
