/*
 * Keeps imported series in a text of their own, one VCALENDAR a record, and brings it up to date
 * after an import. ReadSeriesFile splits each calendar into the events' text and our line
 * properties, SeriesFileText joins the two again, and both attach the lines to the first master,
 * so a record survives the round trip.
 */
#include "calendar/ics/series_file.h"

#include <algorithm>

#include "calendar/ics/content_lines.h"
#include "calendar/ics/line_property.h"

namespace qel {

bool IsMaster(const IcsDocument& document, const IcsComponent& component) {
  return component.Is("VEVENT") && !document.Property(component, "RECURRENCE-ID");
}

std::vector<SeriesRecord> ReadSeriesFile(std::string_view bytes) {
  std::vector<SeriesRecord> records;
  const IcsDocument document(bytes);
  for (const IcsComponent& calendar : document.components()) {
    if (!calendar.Is("VCALENDAR")) continue;
    SeriesRecord record;
    bool has_master = false;
    for (const IcsComponent& component : calendar.children) {
      // Taken from every component, zones and overrides too; our lines are stripped because
      // SeriesFileText adds them again from record.lines.
      record.components += WithoutOurLines(component.text);
      // Later masters stay in the text but give neither UID nor lines.
      if (has_master || !IsMaster(document, component)) continue;
      has_master = true;
      if (const std::optional<IcsProperty> uid = document.Property(component, "UID")) record.uid = UnescapedText(uid->value);
      for (const IcsProperty& p : document.Properties(component)) {
        if (!p.Is(kLineProperty)) continue;
        record.lines.push_back({LineOfValue(p.value), std::string(p.Param(kOccurrenceParam).value_or("")), true});
      }
    }
    // A calendar without a master, or whose master carries none of our lines, makes no record.
    if (has_master && !record.lines.empty()) records.push_back(std::move(record));
  }
  return records;
}

std::string SeriesFileText(const std::vector<SeriesRecord>& records) {
  std::string text;
  for (const SeriesRecord& record : records) {
    std::vector<IcsLine> lines;
    for (const ImportedLine& line : record.lines) {
      // An empty occurrence writes no parameter, which reads back as empty.
      lines.push_back({std::string(kLineProperty),
                       line.occurrence.empty() ? "" : ";" + std::string(kOccurrenceParam) + "=" + line.occurrence,
                       LineValue(line.line)});
    }
    IcsWriter writer;
    writer.Line("BEGIN", "VCALENDAR");
    writer.Line("VERSION", "2.0");
    writer.Line("PRODID", kProductId);
    const IcsDocument document(record.components);
    bool master_written = false;
    for (const IcsComponent& component : document.components()) {
      const bool master = !master_written && IsMaster(document, component);
      master_written = master_written || master;
      writer.Component(document, component, master ? lines : std::vector<IcsLine>());
    }
    writer.Line("END", "VCALENDAR");
    text += writer.text();
  }
  return text;
}

void MergeSeries(std::vector<SeriesRecord>& records, const std::vector<ImportedItem>& items) {
  const auto same = [](const SeriesRecord& record, const ImportedItem& item) {
    // Without a UID on both sides the text itself identifies the event; an empty UID does not
    // match a filled one.
    return record.uid.empty() && item.uid.empty() ? record.components == item.components : record.uid == item.uid;
  };
  // Must come before the new records are added, or they would match their own items and go too.
  // Items that are no series count here as well, so an event that stopped repeating loses its
  // record.
  std::erase_if(records, [&](const SeriesRecord& record) {
    return std::any_of(items.begin(), items.end(), [&](const ImportedItem& item) { return same(record, item); });
  });
  for (const ImportedItem& item : items) {
    if (item.series) records.push_back({item.uid, item.lines, item.components});
  }
}

}  // namespace qel
