#include "screenlib/sound/private/music.h"

#include <cctype>
#include <cmath>

namespace qel {

namespace {

constexpr double kMiddleCHz = 261.63;
constexpr int kMiddleC = 37;
constexpr double kRestHz = 32000;  // above hearing
constexpr double kSounding = 7.0 / 8.0;

struct PlayState {
  bool background = false;
  int length = 4;
  int tempo = 120;
};

// The decimal number at pos (moving pos past it), or -1 when there is none.
int ReadNumber(std::string_view music, size_t& pos) {
  int value = -1;
  while (pos < music.size() && std::isdigit(static_cast<unsigned char>(music[pos]))) {
    value = (value < 0 ? 0 : value) * 10 + (music[pos++] - '0');
    if (value > 9999) value = 9999;  // far out of every range; keeps the sum small
  }
  return value;
}

void Sound(Pc& pc, const PlayState& play, double freq_hz, double seconds) {
  if (play.background) {
    pc.speaker.PlayBackground(freq_hz, seconds);
  } else {
    pc.speaker.Play(freq_hz, seconds * kTicksPerSecond);
  }
}

void PlayNoteNumber(Pc& pc, const PlayState& play, int note) {
  const double whole_note_seconds = 4 * 60.0 / play.tempo;
  const double seconds = whole_note_seconds / play.length;
  if (note == 0) {
    Sound(pc, play, kRestHz, seconds);
    return;
  }
  Sound(pc, play, NoteFrequencyHz(note), seconds * kSounding);
  Sound(pc, play, kRestHz, seconds * (1 - kSounding));
}

}  // namespace

double NoteFrequencyHz(int note) { return kMiddleCHz * std::pow(2.0, (note - kMiddleC) / 12.0); }

void PlayMusic(Pc& pc, std::string_view music) {
  PlayState play;
  size_t pos = 0;
  while (pos < music.size()) {
    const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(music[pos++])));
    if (command == 'M') {
      if (pos >= music.size()) break;
      const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(music[pos++])));
      if (kind == 'B') play.background = true;
      if (kind == 'F') play.background = false;
    } else if (command == 'L' || command == 'T' || command == 'N') {
      const int value = ReadNumber(music, pos);
      if (command == 'L' && value >= 1 && value <= 64) play.length = value;
      if (command == 'T' && value >= 32 && value <= 255) play.tempo = value;
      if (command == 'N' && value >= 0 && value <= 84) PlayNoteNumber(pc, play, value);
    }
  }
}

}  // namespace qel
