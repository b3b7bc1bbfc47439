/*
 * Plays a music string on the PC speaker. One pass over the text takes a command letter and what
 * follows it; mode, length and tempo commands only change a state that lasts for one call, and a
 * numbered note is timed from that state as it then stands. A note becomes a tone and a short
 * rest, both sent through one function that chooses background or foreground play.
 */
#include "screenlib/sound/private/music.h"

#include <cctype>

namespace qel {

namespace {

// 261.63 Hz * 2^((note - 37) / 12) for notes 1-84, row by row an octave
// from C (notes 1, 13, ..., 73; 37 is middle C), as the maths library
// gives it to the last bit: a table, so that no start loads that library.
constexpr double kNoteHz[] = {
    // octave 0, notes 1-12
    32.70375, 34.64841617215281, 36.70871821239765, 38.891532187270236,
    41.204143035499456, 43.654268880813255, 46.25008679045911, 49.00026006540578,
    51.913967153305, 55.00093228070733, 58.27145790676425, 61.736459106727864,
    // octave 1, notes 13-24
    65.4075, 69.29683234430561, 73.41743642479531, 77.78306437454047,
    82.40828607099891, 87.30853776162652, 92.50017358091822, 98.00052013081155,
    103.82793430661002, 110.00186456141466, 116.54291581352848, 123.47291821345574,
    // octave 2, notes 25-36
    130.815, 138.59366468861123, 146.83487284959062, 155.56612874908095,
    164.81657214199782, 174.61707552325305, 185.00034716183643, 196.0010402616231,
    207.65586861322004, 220.00372912282933, 233.08583162705696, 246.94583642691148,
    // octave 3, notes 37-48
    261.63, 277.18732937722245, 293.66974569918125, 311.1322574981619,
    329.63314428399565, 349.2341510465061, 370.00069432367286, 392.0020805232462,
    415.31173722644, 440.00745824565865, 466.1716632541139, 493.8916728538229,
    // octave 4, notes 49-60
    523.26, 554.3746587544449, 587.3394913983625, 622.2645149963238,
    659.2662885679913, 698.4683020930122, 740.0013886473457, 784.0041610464924,
    830.6234744528801, 880.0149164913173, 932.3433265082278, 987.7833457076459,
    // octave 5, notes 61-72
    1046.52, 1108.7493175088898, 1174.6789827967248, 1244.5290299926476,
    1318.5325771359826, 1396.9366041860242, 1480.0027772946914, 1568.008322092985,
    1661.24694890576, 1760.0298329826346, 1864.686653016456, 1975.5666914152916,
    // octave 6, notes 73-84
    2093.04, 2217.4986350177796, 2349.3579655934495, 2489.058059985295,
    2637.065154271965, 2793.8732083720483, 2960.005554589383, 3136.01664418597,
    3322.49389781152, 3520.0596659652692, 3729.373306032912, 3951.1333828305833,
};
static_assert(sizeof kNoteHz / sizeof kNoteHz[0] == 84);
constexpr double kRestHz = 32000;  // above hearing
// The share of a note's time that sounds; the remaining eighth is silence, which keeps two equal
// notes in a row apart.
constexpr double kSounding = 7.0 / 8.0;

struct PlayState {
  bool background = false;
  int length = 4;
  int tempo = 120;
};

// The decimal number at pos (moving pos past it), or -1 when there is none.
int ReadNumber(std::string_view music, size_t& pos) {
  // Stays -1 until a digit is read, so that a missing number differs from 0, which is a rest after
  // N.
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
    // Foreground play takes its duration in timer ticks, background play in seconds.
    pc.speaker.Play(freq_hz, seconds * kTicksPerSecond);
  }
}

void PlayNoteNumber(Pc& pc, const PlayState& play, int note) {
  // A whole note is four beats: at tempo 120 it lasts 240 / 120 = 2 s, so length 4 gives 0.5 s, of
  // which 0.4375 s sound and 0.0625 s are silent.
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

// Pre: note is 1 to 84, as the table starts with note 1; the rest, 0, has no entry and is dealt
// with before the call.
double NoteFrequencyHz(int note) { return kNoteHz[note - 1]; }

void PlayMusic(Pc& pc, std::string_view music) {
  PlayState play;
  size_t pos = 0;
  while (pos < music.size()) {
    const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(music[pos++])));
    if (command == 'M') {
      if (pos >= music.size()) break;
      // The character after M is consumed whatever it is; other than B or F it leaves the mode
      // unchanged.
      const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(music[pos++])));
      if (kind == 'B') play.background = true;
      if (kind == 'F') play.background = false;
    } else if (command == 'L' || command == 'T' || command == 'N') {
      // A missing or out-of-range number changes no setting and plays nothing, but its digits are
      // consumed: "T300L8" keeps tempo 120 and sets length 8.
      const int value = ReadNumber(music, pos);
      if (command == 'L' && value >= 1 && value <= 64) play.length = value;
      if (command == 'T' && value >= 32 && value <= 255) play.tempo = value;
      if (command == 'N' && value >= 0 && value <= 84) PlayNoteNumber(pc, play, value);
    }
  }
}

}  // namespace qel
