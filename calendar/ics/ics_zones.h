#pragma once
// The time zones an iCalendar file's times name. libical works out a
// VTIMEZONE's changes from its first onset up to the year asked for, every
// one of them, so a file's zones are checked before libical sees them: one
// whose rules change more often than daily, or would make more changes than
// any real zone has, refuses the file. Zones written alike (every item of
// a vdir carries its own copy) are worked out once.

#include <libical/ical.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "calendar/ics/content_lines.h"

namespace qel {

class IcsZones {
 public:
  // Checks every VTIMEZONE of the document; refusal() says why it cannot
  // be used.
  explicit IcsZones(const IcsDocument& document);
  ~IcsZones();
  IcsZones(const IcsZones&) = delete;
  IcsZones& operator=(const IcsZones&) = delete;

  // Empty, or one line saying why the file is refused.
  const std::string& refusal() const { return refusal_; }

  // The zone a TZID names for a component of `calendar` (the VCALENDAR it
  // is in, nullptr for one outside any): that calendar's VTIMEZONE, else
  // the system's zone of that name; nullptr when neither has it, and the
  // name is noted among the unknown ones.
  icaltimezone* Zone(std::string_view tzid, const IcsComponent* calendar);

  const std::set<std::string>& unknown() const { return unknown_; }

  // The VTIMEZONE of that TZID in `calendar`, as the file wrote it; ""
  // when the calendar has none.
  std::string_view Definition(std::string_view tzid, const IcsComponent* calendar) const;

 private:
  void CheckZone(const IcsComponent& zone);

  const IcsDocument& document_;
  std::map<std::pair<const IcsComponent*, std::string>, const IcsComponent*, std::less<>> defined_;
  std::map<std::string, icaltimezone*, std::less<>> read_;  // by the VTIMEZONE's text
  std::set<std::string> unknown_;
  std::string refusal_;
  int64_t changes_ = 0;  // what every distinct zone of the file makes, estimated
};

}  // namespace qel
