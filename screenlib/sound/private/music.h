#pragma once
// Music strings (PLAY) in the part of the notation the programs write:
// "MB" background / "MF" foreground, "L" note length (1-64, a 1/n note),
// "T" tempo (32-255 quarter notes a minute), "N" note number (1-84 on the
// equal-tempered scale with 37 as middle C, 0 a rest). Numbers are decimal
// without blanks; a command with a number out of range, and any other
// character, is passed over. Each note sounds for 7/8 of its length.

#include <string_view>

#include "platform/machine/pc.h"

namespace qel {

// Frequency of note 1-84: 261.63 Hz * 2^((note - 37) / 12).
double NoteFrequencyHz(int note);

void PlayMusic(Pc& pc, std::string_view music);

}  // namespace qel
