#include "platform/devices/clock.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/runtime/whole_numbers.h"

namespace qel {
namespace {

// The BIOS timer counts 65536 cycles of the 1193180 Hz oscillator per tick.
constexpr int64_t kOscillatorHz = 1'193'180;
constexpr int64_t kMicrosPerTickNumerator = 65'536'000'000;  // per kOscillatorHz ticks

// Reads exactly `count` decimal digits at `text`; false if one is missing.
bool ReadDigits(const char*& text, int count, int& value) {
  value = 0;
  for (int i = 0; i < count; ++i, ++text) {
    if (*text < '0' || *text > '9') return false;
    value = value * 10 + (*text - '0');
  }
  return true;
}

bool ReadChar(const char*& text, char expected) {
  if (*text != expected) return false;
  ++text;
  return true;
}

// "YYYY-MM-DDTHH:MM:SS" with an optional fraction of 1 to 6 digits.
bool ParseMoment(const char* text, LocalTime& t) {
  int year, month, day, hour, minute, second;
  if (!ReadDigits(text, 4, year) || !ReadChar(text, '-') || !ReadDigits(text, 2, month) ||
      !ReadChar(text, '-') || !ReadDigits(text, 2, day) || !ReadChar(text, 'T') ||
      !ReadDigits(text, 2, hour) || !ReadChar(text, ':') || !ReadDigits(text, 2, minute) ||
      !ReadChar(text, ':') || !ReadDigits(text, 2, second)) {
    return false;
  }
  int64_t micros = 0;
  if (ReadChar(text, '.')) {
    int digits = 0;
    for (; digits < 6 && *text >= '0' && *text <= '9'; ++digits, ++text) {
      micros = micros * 10 + (*text - '0');
    }
    if (digits == 0) return false;
    for (; digits < 6; ++digits) micros *= 10;
  }
  if (*text != '\0') return false;
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return false;
  t.year = year;
  t.month = month;
  t.day = day;
  t.micros_since_midnight = ((hour * 60 + minute) * 60 + second) * int64_t{1'000'000} + micros;
  return true;
}

}  // namespace

LocalTime SystemClock::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  LocalTime t;
  if (localtime_r(&now.tv_sec, &local) == nullptr) return t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  // A leap second (tm_sec 60) is held at the last second of the day.
  const int second = std::min(local.tm_sec, 59);
  t.micros_since_midnight =
      ((local.tm_hour * 60 + local.tm_min) * 60 + second) * int64_t{1'000'000} + now.tv_nsec / 1000;
  return t;
}

void SystemClock::Sleep(int64_t micros) {
  if (micros <= 0) return;
  timespec left{static_cast<time_t>(micros / 1'000'000), static_cast<long>(micros % 1'000'000) * 1000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

int64_t SteadyMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

void VirtualClock::Advance(int64_t micros) {
  if (micros <= 0) return;
  const int64_t total = now_.micros_since_midnight + micros;
  const int64_t days = total / kMicrosPerDay;
  now_.micros_since_midnight = total % kMicrosPerDay;
  if (days == 0) return;
  using namespace std::chrono;
  const year_month_day start{year{now_.year}, month{static_cast<unsigned>(now_.month)},
                             day{static_cast<unsigned>(now_.day)}};
  const year_month_day later{sys_days{start} + std::chrono::days{days}};
  now_.year = static_cast<int>(later.year());
  now_.month = static_cast<int>(static_cast<unsigned>(later.month()));
  now_.day = static_cast<int>(static_cast<unsigned>(later.day()));
}

std::unique_ptr<Clock> ClockFromSetting(const char* setting, std::string* problem) {
  LocalTime start;
  if (setting != nullptr && ParseMoment(setting, start)) return std::make_unique<VirtualClock>(start);
  if (problem != nullptr && setting != nullptr && *setting != '\0') {
    *problem = "QEL_CLOCK: \"" + std::string(setting) + "\" is no YYYY-MM-DDTHH:MM:SS; the system clock runs";
  }
  return std::make_unique<SystemClock>();
}

int64_t TickOfDay(int64_t micros_since_midnight) {
  const int64_t micros = std::clamp<int64_t>(micros_since_midnight, 0, kMicrosPerDay - 1);
  // The last tick of the day runs on until midnight, where the BIOS wraps.
  return std::min(micros * kOscillatorHz / kMicrosPerTickNumerator, kTicksPerDay - 1);
}

double SecondsAtTick(int64_t tick) {
  return RoundHalfAway(static_cast<double>(tick) / kTicksPerSecond * 10000.0) / 10000.0;
}

int64_t MicrosAtTick(int64_t tick) {
  if (tick <= 0) return 0;
  if (tick >= kTicksPerDay) return kMicrosPerDay;
  return (tick * kMicrosPerTickNumerator + kOscillatorHz - 1) / kOscillatorHz;
}

int64_t MicrosToNextTick(int64_t micros_since_midnight) {
  const int64_t next = MicrosAtTick(TickOfDay(micros_since_midnight) + 1);
  return next > micros_since_midnight ? next - micros_since_midnight : 1;
}

int64_t EpochMicros(const LocalTime& t) {
  using namespace std::chrono;
  const int64_t days = sys_days(year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)})
                           .time_since_epoch()
                           .count();
  return days * kMicrosPerDay + t.micros_since_midnight;
}

std::string DateString(const LocalTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return text;
}

TimerReader::TimerReader(Clock& clock)
    : clock_(clock), rest_([&clock](int64_t max_micros) { clock.Sleep(max_micros); }) {}

double TimerReader::Read() {
  int64_t now = clock_.Now().micros_since_midnight;
  int64_t tick = TickOfDay(now);
  reads_in_tick_ = tick == last_tick_ ? reads_in_tick_ + 1 : 1;
  if (reads_in_tick_ > kFreeReadsPerTick) {
    rest_(MicrosToNextTick(now));
    now = clock_.Now().micros_since_midnight;
    tick = TickOfDay(now);
    reads_in_tick_ = 1;
  }
  last_tick_ = tick;
  return SecondsAtTick(tick);
}

double ElapsedSince(double start_seconds, double now_seconds) {
  // A later reading below the first means the BIOS wrapped at midnight.
  if (now_seconds < start_seconds) return now_seconds + 86400.0 - start_seconds;
  return now_seconds - start_seconds;
}

}  // namespace qel
