#pragma once
// The fixed sounds of the PC speaker. Each takes the program's sound
// setting first and is silent unless it is above 0. Tone lengths are BIOS
// ticks; the caller waits until they have played, except for PlayNote.

#include <cstdint>
#include <string>

#include "platform/machine/pc.h"

namespace qel {

// count times { 2000 Hz 0.8, pause 1.4 }: the line editor's refusal.
void Beeps(Pc& pc, double setting, double count);
// The ten tones of the alarm.
void Alarm(Pc& pc, double setting);
// count times { 2100 Hz 0.3, pause 1.0 }.
void Clicks(Pc& pc, double setting, double count);
// value becomes |value|, at most 55; then (value + 50) Hz for 0.3 and
// (value * 50 + 37) Hz for 1.5.
void ToneForValue(Pc& pc, double setting, int16_t& value);

// The music string of one note: "MBL20T100N8" for length 20, note 8.
std::string NoteMusic(int16_t note, int16_t length);
// note becomes note - 32, taken down by factors of 0.75 to at most 65, at
// least 1; length becomes 200 / length, within 1-64. Then the note plays
// in the background and the caller goes on at once.
void PlayNote(Pc& pc, double setting, int16_t& note, int16_t& length);

}  // namespace qel
