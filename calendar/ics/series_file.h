#pragma once
// QELCLDR.REP, beside QELCLDR.SKD: the repeating events (and those over
// several days) an import made lines of, kept as they were read, so that
// the export sends them back as one event with its rule instead of a line
// each. One VCALENDAR a series: the VTIMEZONEs and VEVENTs (its overrides
// among them) as read; the master carries an X-QEL-LINE for each line it
// made, with the occurrence in X-QEL-OCCURRENCE.

#include <string>
#include <string_view>
#include <vector>

#include "calendar/ics/content_lines.h"
#include "calendar/ics/icalendar_read.h"

namespace qel {

inline constexpr std::string_view kSeriesFileName = "QELCLDR.REP";

struct SeriesRecord {
  std::string uid;  // the event's; "" when it had none
  std::vector<ImportedLine> lines;
  std::string components;  // without our lines, unfolded (lines ended by LF)
};

// The records of the file; what is not one of them is passed over.
std::vector<SeriesRecord> ReadSeriesFile(std::string_view bytes);

// The file of those records, folded, CR LF.
std::string SeriesFileText(const std::vector<SeriesRecord>& records);

// After an import: a record of an event the import read again goes (it may
// repeat otherwise now, or not at all), the import's series come after the
// rest.
void MergeSeries(std::vector<SeriesRecord>& records, const std::vector<ImportedItem>& items);

// A VEVENT that overrides no occurrence of its own: a series' master.
bool IsMaster(const IcsDocument& document, const IcsComponent& component);


}  // namespace qel
