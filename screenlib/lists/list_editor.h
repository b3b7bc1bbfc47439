#pragma once
// The line-list editor of the screens that edit a list of lines in a
// window (the calendar's notes window, the menu's scanner): a highlight
// moved by the cursor keys or found by first letter, an empty place opened,
// a line removed and retrieved, and the loop that draws the list and acts
// on each key. The screens differ only in their ListRules and ListRows.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/machine/pc.h"
#include "screenlib/input/key_input.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

enum class ListEnd {
  // The place after the last line may be highlighted and typed into: a
  // line typed there joins the list, and empty last lines leave it.
  kTypingPlace,
  // The last position in use holds the end line: shown below the list,
  // never highlighted, moved with every insert and delete.
  kEndLine,
};

struct ListRules {
  ListEnd end = ListEnd::kTypingPlace;
  int16_t first = 1;           // the first position the highlight rests on
  int16_t home = 1;            // Home; Page Up goes no higher
  int16_t wrap_after = 0;      // the letter search starts again after this position
  int16_t capacity = 0;        // the highest position the list may use
  int16_t removes_above = 0;   // Delete removes only while the last position in use is above it
  int16_t first_letter = 33;   // key codes from this one to 126 find by letter
  bool fold_line_letter = false;  // the line's first character is taken in capitals too
  bool down_skips_empty = false;  // Down goes on over empty lines, stopping at the last line
  bool insert_is_change = false;  // Insert counts as a change
};

// Where the list is shown: the highlighted position on its own row, the
// others above and below it.
struct ListRows {
  int16_t top = 0;
  int16_t bottom = 0;
  int16_t highlighted = 0;
  int16_t column = 0;
  int16_t lead = 0;    // blanks before each line
  int16_t shown = 0;   // characters of a line shown
  int16_t width = 0;   // characters written on each row
};

// The list edited in place: the screen's own array of lines and the last
// position in use, which the editor moves as lines come and go.
struct LineList {
  std::span<std::string> lines;  // by position, 0 to the capacity
  int16_t& end;                  // the last position in use
  int current = 0;               // the highlighted position
  std::string& removed;          // the last line Delete took; Ctrl-R puts it back
  // How a text is put at a position (the list's own accounting), and how a
  // change is counted.
  std::function<void(int position, std::string text)> store;
  std::function<void()> count_change;
};

// A kTypingPlace list takes in a line typed after its end and lets go of
// empty last lines; then the highlight is held between the first position
// and the last it may rest on.
void SettleList(LineList& list, const ListRules& rules);

// The cursor keys, Insert, Delete, Ctrl-R and the letter search; any other
// key does nothing. Pre: the list is settled.
void ActOnListKey(LineList& list, const ListRules& rules, const KeyEvent& key);

// Insert: an empty place opened at the highlight; false with the list full.
bool InsertBlankLine(LineList& list, const ListRules& rules);

// An edit of the highlighted line accepted: stored and counted when its
// text differs.
void AcceptEdit(LineList& list, std::string text);

// The positions around the highlighted one on their rows, the highlighted
// row in Highlight color, the others in Prompts; positions outside the
// array show as blanks.
void DrawListRows(Pc& pc, ScreenState& state, const LineList& list, const ListRows& rows);

enum class OwnKey {
  kTaken,     // the screen acted on it
  kNotTaken,  // a key of the editor's, or no key at all
  kClose,     // the editor ends
};

// What the screen adds to the editor's loop.
struct ListScreen {
  std::function<void()> draw;  // what is shown before each key, DrawListRows among it
  std::function<KeyEvent()> wait;
  std::function<void()> edit;  // Tab: the highlighted line edited, AcceptEdit at its end
  std::function<void()> help;  // F1
  // When set, offered every key first: the screen's own keys.
  std::function<OwnKey(const KeyEvent&)> own_key = nullptr;
};

// Settles, draws, waits and acts on each key until Esc, or until the
// screen's own key closes it.
void EditList(LineList& list, const ListRules& rules, const ListScreen& screen);

}  // namespace qel
