#pragma once
// The PC's clock: the time of day at the BIOS tick and the date, read from
// the host's local time or, in tests, from a virtual clock that only moves
// while the program waits.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

// The BIOS timer runs at 1193180 / 65536 ticks a second (about 18.2).
inline constexpr double kTicksPerSecond = 1193180.0 / 65536.0;
inline constexpr int64_t kMicrosPerDay = 86'400'000'000;
// Ticks 0 to kTicksPerDay - 1 make a day; the BIOS wraps to 0 at midnight.
inline constexpr int64_t kTicksPerDay = 1'573'040;

struct LocalTime {
  int year = 1980;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int64_t micros_since_midnight = 0;
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
  // Lets the given time pass: the real clock sleeps, the virtual one moves on.
  virtual void Sleep(int64_t micros) = 0;
  virtual bool IsVirtual() const = 0;
};

class SystemClock final : public Clock {
 public:
  LocalTime Now() override;
  void Sleep(int64_t micros) override;
  bool IsVirtual() const override { return false; }
};

// Starts at a set moment and moves only by Sleep and Advance; midnight rolls
// the date over.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(LocalTime start) : now_(start) {}
  LocalTime Now() override { return now_; }
  void Sleep(int64_t micros) override { Advance(micros); }
  bool IsVirtual() const override { return true; }
  void Advance(int64_t micros);
  void Set(LocalTime t) { now_ = t; }

 private:
  LocalTime now_;
};

// The clock a program runs on: QEL_CLOCK unset or empty gives the system
// clock; "YYYY-MM-DDTHH:MM:SS" (or with ".ffffff") a virtual clock starting
// there. Returns the system clock for a setting it cannot read, and then
// puts one line saying so into `problem` (when given), for the program to
// show before its screen starts.
std::unique_ptr<Clock> ClockFromSetting(const char* setting, std::string* problem = nullptr);

// Ticks since midnight of a moment.
int64_t TickOfDay(int64_t micros_since_midnight);
// TIMER: seconds since midnight at tick resolution, four decimal places.
double SecondsAtTick(int64_t tick);
// Microseconds since midnight at which a tick begins.
int64_t MicrosAtTick(int64_t tick);
// Microseconds from a moment to the start of the next tick (at least 1).
int64_t MicrosToNextTick(int64_t micros_since_midnight);

// Microseconds from the start of 1 January 1970 to a moment of local time,
// so that moments of different days compare.
int64_t EpochMicros(const LocalTime& t);

// The date as MM-DD-YYYY.
std::string DateString(const LocalTime& t);

// Reads the time of day as programs poll it: the third read that finds the
// same tick rests until the next tick begins, so a polling loop wakes about
// 18 times a second instead of spinning.
// The rest is the console's when there is one (it also wakes on input and
// presents the screen first); by default it sleeps on the clock.
// Rest(max_micros) returns after at most max_micros, earlier on input.
using RestFn = std::function<void(int64_t max_micros)>;

class TimerReader {
 public:
  explicit TimerReader(Clock& clock);
  TimerReader(Clock& clock, RestFn rest) : clock_(clock), rest_(std::move(rest)) {}
  double Read();  // seconds since midnight, tick resolution
  Clock& clock() { return clock_; }

 private:
  // A pass of a program's loop reads the timer more than once; only reads
  // beyond these in one tick mean the program is waiting on the clock.
  static constexpr int kFreeReadsPerTick = 2;

  Clock& clock_;
  RestFn rest_;
  int64_t last_tick_ = -1;
  int reads_in_tick_ = 0;
};

// Seconds from one reading of the timer to a later one, across midnight.
double ElapsedSince(double start_seconds, double now_seconds);

// Microseconds of the host's monotonic clock, which spaces terminal output
// and bells in real time whatever clock the programs read.
int64_t SteadyMicros();
using MonotonicMicros = std::function<int64_t()>;

}  // namespace qel
