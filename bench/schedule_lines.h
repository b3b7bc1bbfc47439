#pragma once
// Made-up appointments for the schedule benchmarks: dated ones across the
// span with a time in columns 10-14, some yearly, some undated notes, and
// each written as a QELCLDR.SKD line, a calcurse `apts` line and a remind
// `REM` line, so every program is given the same appointments.

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace qel::bench {

struct Appointment {
  enum class Kind { kDated, kYearly, kUndated };
  Kind kind = Kind::kDated;
  int year = 0;  // for kDated; a yearly entry's first year otherwise
  int month = 0;
  int day = 0;
  int hour = 0;  // kDated: a one-hour appointment from hour:minute
  int minute = 0;
  std::string text;
};

inline constexpr std::string_view kMonthAbbreviations = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

inline int DaysIn(int month, int year) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
}

// `notes_per_mille` of the appointments are undated notes, 50 per mille
// yearly, the rest dated between first_year and last_year.
inline std::vector<Appointment> MakeAppointments(int count, int first_year, int last_year, int notes_per_mille,
                                                 unsigned seed) {
  static constexpr std::array<std::string_view, 16> kWhat = {
      "Dentist",          "Team meeting",     "Call mum",          "Pay the rent",
      "Dinner with",      "Car service at",   "Piano lesson",      "Doctor",
      "Parents' evening", "Flight to",        "Gym with",          "Haircut",
      "Review with",      "Pick up parcel at", "Choir practice",   "Birthday of"};
  static constexpr std::array<std::string_view, 12> kWho = {
      "Anna",   "the bank",    "Mr Patel",  "Luigi's", "Oslo",      "the garage",
      "Chris",  "Dr Hoffmann", "the team",  "Berlin",  "Grandma",   "the school"};
  std::mt19937 random(seed);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<Appointment> appointments(static_cast<size_t>(count));
  for (Appointment& a : appointments) {
    const int roll = pick(0, 999);
    a.kind = roll < notes_per_mille        ? Appointment::Kind::kUndated
             : roll < notes_per_mille + 50 ? Appointment::Kind::kYearly
                                           : Appointment::Kind::kDated;
    a.year = a.kind == Appointment::Kind::kDated ? pick(first_year, last_year) : first_year;
    a.month = pick(1, 12);
    // A yearly entry never on 29 February, which most years lack.
    a.day = pick(1, a.kind == Appointment::Kind::kYearly ? DaysIn(a.month, 2027) : DaysIn(a.month, a.year));
    a.hour = pick(7, 21);
    a.minute = pick(0, 3) * 15;
    a.text = std::string(kWhat[static_cast<size_t>(pick(0, 15))]) + " " +
             std::string(kWho[static_cast<size_t>(pick(0, 11))]);
    if (pick(0, 2) == 0) a.text += ", room " + std::to_string(pick(1, 400));
  }
  return appointments;
}

// Pre: value is not negative.
inline std::string TwoDigits(int value) {
  const int last_two = value % 100;
  return {static_cast<char>('0' + last_two / 10), static_cast<char>('0' + last_two % 10)};
}

// "05JAN27  14:30 Dentist Anna", "25DEC    Birthday of Grandma", or the text.
inline std::string SkdLine(const Appointment& a) {
  const std::string day_month = TwoDigits(a.day) + std::string(kMonthAbbreviations.substr(3 * (a.month - 1), 3));
  switch (a.kind) {
    case Appointment::Kind::kDated:
      return day_month + TwoDigits(a.year) + "  " + TwoDigits(a.hour) + ":" + TwoDigits(a.minute) + " " + a.text;
    case Appointment::Kind::kYearly:
      return day_month + "    " + a.text;
    case Appointment::Kind::kUndated:
      break;
  }
  return a.text;
}

// An appointment of one hour, or a yearly event (calcurse writes events
// without the "|"). Notes are not appointments: "".
inline std::string CalcurseLine(const Appointment& a) {
  const std::string date = TwoDigits(a.month) + "/" + TwoDigits(a.day) + "/" + std::to_string(a.year);
  switch (a.kind) {
    case Appointment::Kind::kDated:
      return date + " @ " + TwoDigits(a.hour) + ":" + TwoDigits(a.minute) + " -> " + date + " @ " +
             TwoDigits(a.hour + 1) + ":" + TwoDigits(a.minute) + " |" + a.text;
    case Appointment::Kind::kYearly:
      return date + " [1] {1Y} " + a.text;
    case Appointment::Kind::kUndated:
      break;
  }
  return "";
}

inline std::string RemindLine(const Appointment& a) {
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string day_month = "REM " + std::to_string(a.day) + " " + std::string(kMonths[a.month - 1]);
  switch (a.kind) {
    case Appointment::Kind::kDated:
      return day_month + " " + std::to_string(a.year) + " AT " + TwoDigits(a.hour) + ":" + TwoDigits(a.minute) +
             " DURATION 1:00 MSG " + a.text;
    case Appointment::Kind::kYearly:
      return day_month + " MSG " + a.text;
    case Appointment::Kind::kUndated:
      break;
  }
  return "";
}

// The whole QELCLDR.SKD of the appointments, in the order made, CR LF.
inline std::string SkdFile(const std::vector<Appointment>& appointments) {
  std::string bytes;
  for (const Appointment& a : appointments) bytes += SkdLine(a) + "\r\n";
  return bytes + "<*>\r\n";
}

}  // namespace qel::bench
