#include "screenlib/lists/list_editor.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "common/text_case.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/key_codes.h"

namespace qel {
namespace {

constexpr int kPageLines = 5;
constexpr int16_t kLastLetterCode = 126;

std::string& Line(LineList& list, int position) { return list.lines[static_cast<size_t>(position)]; }

// The last position holding a line the highlight may rest on.
int LastLine(const LineList& list, const ListRules& rules) {
  return rules.end == ListEnd::kEndLine ? list.end - 1 : list.end;
}

// Positions at to end move one place down; the place at is left holding
// text. Pre: end below the capacity, at no further than end + 1.
void OpenPlace(LineList& list, int at, std::string text) {
  auto first = list.lines.begin() + at;
  auto last = list.lines.begin() + list.end + 2;
  std::rotate(first, last - 1, last);  // the empty place after the end comes to the front
  ++list.end;
  list.store(at, std::move(text));
}

// The removed line's place goes empty and moves to the end. Pre: at
// within the lines in use.
void RemoveLine(LineList& list, int at) {
  list.store(at, "");
  auto first = list.lines.begin() + at;
  std::rotate(first, first + 1, list.lines.begin() + list.end + 1);
  --list.end;
}

void RemoveCurrent(LineList& list, const ListRules& rules) {
  list.removed = Line(list, list.current);
  if (list.end > rules.removes_above && list.current <= LastLine(list, rules)) {
    RemoveLine(list, list.current);
    list.count_change();
  }
}

void Retrieve(LineList& list, const ListRules& rules) {
  if (list.end >= rules.capacity) return;
  OpenPlace(list, list.current, list.removed);
  list.count_change();
}

char FirstLetter(const std::string& line, const ListRules& rules) {
  return rules.fold_line_letter ? UpperCase(std::string_view(line).substr(0, 1))[0] : line[0];
}

// The key side comes in capitals; when nothing is found the highlight ends
// on the last position in use, and settling puts it on the last line.
void FindByLetter(LineList& list, const ListRules& rules, char wanted) {
  if (list.current >= LastLine(list, rules)) list.current = rules.wrap_after;
  while (list.current < list.end) {
    ++list.current;
    const std::string& line = Line(list, list.current);
    if (!line.empty() && FirstLetter(line, rules) == wanted) return;
  }
}

}  // namespace

void SettleList(LineList& list, const ListRules& rules) {
  int highest = LastLine(list, rules);
  if (rules.end == ListEnd::kTypingPlace) {
    while (list.end < rules.capacity && !Line(list, list.end + 1).empty()) ++list.end;
    while (list.end > rules.first && Line(list, list.end).empty()) --list.end;
    highest = std::min<int>(list.end + 1, rules.capacity);
  }
  // In this order: a list without a line leaves the highlight before the first position.
  if (list.current < rules.first) list.current = rules.first;
  if (list.current > highest) list.current = highest;
}

void ActOnListKey(LineList& list, const ListRules& rules, const KeyEvent& key) {
  switch (key.code) {
    case kKeyUp:
      --list.current;
      break;
    case kKeyDown:
      ++list.current;
      if (!rules.down_skips_empty) break;
      while (list.current < list.end && Line(list, list.current).empty()) ++list.current;
      break;
    case kKeyPageUp:
      list.current = std::max<int>(list.current - kPageLines, rules.home);
      break;
    case kKeyPageDown:
      list.current += kPageLines;
      break;
    case kKeyHome:
      list.current = rules.home;
      break;
    case kKeyEnd:
      list.current = list.end;
      break;
    case kKeyInsert:
      InsertBlankLine(list, rules);
      break;
    case kKeyDelete:
      RemoveCurrent(list, rules);
      break;
    case kKeyCtrlR:
      Retrieve(list, rules);
      break;
    default:
      if (key.code >= rules.first_letter && key.code <= kLastLetterCode) {
        FindByLetter(list, rules, static_cast<char>(key.upper));
      }
      break;
  }
}

bool InsertBlankLine(LineList& list, const ListRules& rules) {
  if (list.end >= rules.capacity) return false;
  OpenPlace(list, list.current, "");
  if (rules.insert_is_change) list.count_change();
  return true;
}

void AcceptEdit(LineList& list, std::string text) {
  if (text == Line(list, list.current)) return;
  list.count_change();
  list.store(list.current, std::move(text));
}

void DrawListRows(Pc& pc, ScreenState& state, const LineList& list, const ListRows& rows) {
  for (int row = rows.top; row <= rows.bottom; ++row) {
    const int position = list.current + row - rows.highlighted;
    std::string text(static_cast<size_t>(rows.lead), ' ');
    if (position >= 0 && position < static_cast<int>(list.lines.size())) {
      text += list.lines[static_cast<size_t>(position)].substr(0, static_cast<size_t>(rows.shown));
    }
    text.resize(static_cast<size_t>(rows.width), ' ');
    WriteHiddenAt(pc, state, row, rows.column, row == rows.highlighted ? Color::kHighlight : Color::kPrompts, text);
  }
}

void EditList(LineList& list, const ListRules& rules, const ListScreen& screen) {
  for (;;) {
    SettleList(list, rules);
    screen.draw();
    const KeyEvent key = screen.wait();
    const OwnKey own = screen.own_key ? screen.own_key(key) : OwnKey::kNotTaken;
    if (own == OwnKey::kClose) return;
    if (own == OwnKey::kTaken) continue;
    switch (key.code) {
      case kKeyEsc:
        return;
      case kKeyTab:
        screen.edit();
        break;
      case kKeyF1:
        screen.help();
        break;
      default:
        ActOnListKey(list, rules, key);
        break;
    }
  }
}

}  // namespace qel
