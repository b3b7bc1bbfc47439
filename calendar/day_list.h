#pragma once
// The day list: the lines of one date taken out of the store and the
// undated list while the day display shows them, sorted, and filed back
// when the display leaves the date. A DayListLease is that taking out: the
// lines are out while it lives and back when it ends, so every way out of
// the display (a key, a save, the end of the program) puts them back once.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/schedule.h"

namespace qel {

inline constexpr int kDayListLines = 10;

class DayListLease;

struct DayList {
  std::array<std::string, kDayListLines + 1> lines;  // 1-10; line i on row 2i + 2
  int16_t count = 0;
  int16_t taken_from_store = 0;  // lines that came out of the date's five slots
  ScheduleDate shown;            // the date shown
  int16_t cursor_row = 4;        // 4, 6, ..., 22
  DayListLease* lease = nullptr;  // the lease these lines are held by, while one lives
};

class DayListLease {
 public:
  // The date's entries out of the store and the undated list into `day`,
  // sorted, duplicates removed; outside the span an empty list, nothing out.
  // What taking out and putting back have to say (a date with more entries
  // than the list holds, the undated list full) is told in `pending`.
  DayListLease(Schedule& schedule, DayList& day, std::string& pending, const ScheduleDate& date);
  // The lines back: the first five into the store while their date has
  // room, the rest into the places they left in the undated list.
  ~DayListLease();
  DayListLease(const DayListLease&) = delete;
  DayListLease& operator=(const DayListLease&) = delete;

  // The lines back, and those of `date` out.
  void MoveTo(const ScheduleDate& date);
  // The lines back and out again: the list as the store now has it, after
  // a line was filed or the notes were edited.
  void Commit();
  // Line `line` edited to `text`: the old text leaves the store through the
  // date's first free slot, the edited one is filed where its date says,
  // and the list is taken again.
  void Replace(int line, std::string_view text);
  // `work` with the lines back in the store and the undated list (a save
  // writes them there), out again afterwards when they were out before.
  template <typename Work>
  auto WhileBack(Work&& work) -> decltype(work());

  // The lines are out of the store and the undated list.
  bool Out() const { return out_; }

 private:
  class TakenAgain;

  void Take();
  void PutBack();

  Schedule& schedule_;
  DayList& day_;
  std::string& pending_;
  bool out_ = false;
};

class DayListLease::TakenAgain {
 public:
  TakenAgain(DayListLease& lease, bool again) : lease_(lease), again_(again) {}
  ~TakenAgain() {
    if (again_) lease_.Take();
  }
  TakenAgain(const TakenAgain&) = delete;
  TakenAgain& operator=(const TakenAgain&) = delete;

 private:
  DayListLease& lease_;
  bool again_;
};

template <typename Work>
auto DayListLease::WhileBack(Work&& work) -> decltype(work()) {
  const TakenAgain again(*this, out_);
  PutBack();
  return work();
}

}  // namespace qel
