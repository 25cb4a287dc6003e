// The game's sound effects, each a short one-shot that starts at once (no lead-in silence) and
// fades to true silence at its end.
#pragma once

#include "Synth.h"

namespace sounds {

// Level won: a bright rising arpeggio landing on a ringing major chord with sparkles.
Track MakeComplete();
// One tick of the round's countdown: a short clean beep with a soft click.
Track MakeCountdown();
// Level lost: four sliding "wah" notes falling a semitone each, the last one drooping and wobbling.
Track MakeFaild();
// The player's kick on a bot, three ways: a deep thump, a whoosh that lands in a thud, a cartoon bonk.
Track MakeKick1();
Track MakeKick2();
Track MakeKick3();

}  // namespace sounds
