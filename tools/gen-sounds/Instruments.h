// The instruments of the music and the jingles. Each adds one note into a track at a start frame, at a
// gain; a note's length is how long it is held, and its tail rings on past that.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Synth.h"

namespace sounds {

// Two-operator FM with a fast-fading modulator: a bell-like attack that mellows, like an electric piano.
void ElectricPiano(Track& track, std::size_t start, double midi, double seconds, double gain);
// A soft triangle lead with a mallet's bright onset and a gentle vibrato once the note settles.
void Lead(Track& track, std::size_t start, double midi, double seconds, double gain);
// A round plucked bass: sine with a little second harmonic, quick attack, short ring.
void Bass(Track& track, std::size_t start, double midi, double seconds, double gain);
// A glassy bell with inharmonic partials, for sparkles.
void Bell(Track& track, std::size_t start, double midi, double seconds, double gain);

void KickDrum(Track& track, std::size_t start, double gain);
void Snare(Track& track, std::size_t start, double gain, std::uint32_t seed);
void HiHat(Track& track, std::size_t start, double gain, double decaySeconds, std::uint32_t seed);

}  // namespace sounds
