/*
 * Sounds the speaker in fixed patterns, chosen by value or count. Each public sound does nothing
 * unless its setting is above 0. Most play their tones straight on the speaker; a single note is
 * instead scaled into range, spelled as a music string and handed to PlayMusic.
 */
#include "screenlib/sound/sounds.h"

#include <algorithm>
#include <cstdlib>

#include "common/alarm_tones.h"
#include "screenlib/sound/private/music.h"
#include "screenlib/runtime/rounding.h"

namespace qel {

namespace {

constexpr double kPauseHz = 32000;  // above hearing

// The counting sounds run their count as a real loop from 1.
void Repeat(Pc& pc, double count, double freq_hz, double ticks, double pause_ticks) {
  // A fraction in count is dropped: 2.5 sounds twice, and anything below 1 not at all.
  for (double i = 1; i <= count; ++i) {
    pc.speaker.Play(freq_hz, ticks);
    pc.speaker.Play(kPauseHz, pause_ticks);
  }
}

int ReducedNote(int note) {
  // 132 becomes 100, then 75, then 56; an input of 33 or less ends at 1.
  note -= 32;
  while (note > 65) note = RoundHalfEven(note * 0.75);
  return std::max(note, 1);
}

// 200 / length within 1-64; a length of 0 divides to +infinity, the shortest.
int NoteLength(int length) {
  if (length == 0) return 64;
  const double divided = 200.0 / length;
  // The cap is tested before rounding: 3 gives 66.7 and so 64, 20 gives 10, and a negative length
  // ends at 1.
  return divided >= 64 ? 64 : std::max(RoundHalfEven(divided), 1);
}

}  // namespace

void Beeps(Pc& pc, double setting, double count) {
  if (setting > 0) Repeat(pc, count, 2000, 0.8, 1.4);
}

void Alarm(Pc& pc, double setting) {
  if (setting <= 0) return;
  for (const AlarmTone& tone : kAlarmTones) pc.speaker.Play(tone.freq_hz, tone.ticks);
}

void Clicks(Pc& pc, double setting, double count) {
  if (setting > 0) Repeat(pc, count, 2100, 0.3, 1.0);
}

void ToneForValue(Pc& pc, double setting, int16_t& value) {
  if (setting <= 0) return;
  const int tone = std::min(std::abs(static_cast<int>(value)), 55);
  // The caller's variable is overwritten: -10 becomes 10 and sounds 60 Hz, then 537 Hz.
  value = static_cast<int16_t>(tone);
  pc.speaker.Play(tone + 50, 0.3);
  pc.speaker.Play(tone * 50 + 37, 1.5);
}

std::string NoteMusic(int16_t note, int16_t length) {
  return "MBL" + std::to_string(length) + "T100N" + std::to_string(note);
}

void PlayNote(Pc& pc, double setting, int16_t& note, int16_t& length) {
  if (setting <= 0) return;
  // Both results go back to the caller, so a second call with the same variables scales them
  // again: note 72 becomes 40, then 8.
  note = static_cast<int16_t>(ReducedNote(note));
  length = static_cast<int16_t>(NoteLength(length));
  PlayMusic(pc, NoteMusic(note, length));
}

}  // namespace qel
