// iCalendar's content lines as our reader takes them apart (folds, line
// ends, quoted parameters, components left open or closed twice) and as
// our writer folds them (75 octets, never inside a UTF-8 character).

#include "calendar/ics/content_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/byte_printers.h"

namespace qel {
namespace {

using testing_support::Escaped;

TEST(ContentLines, ReadsComponentsPropertiesAndParameters) {
  const IcsDocument document(
      "\xEF\xBB\xBF"
      "BEGIN:VCALENDAR\r\n"
      "BEGIN:VEVENT\n"
      "DTSTART;TZID=\"Zone; with: colon\";VALUE=DATE-TIME:20270105T170000\r"
      "SUMMARY:A long\r\n  title\r\n\tgoes on\r\n"
      "no colon here\r\n"
      "END:VTODO\r\n"
      "begin:valarm\r\n"
      "END:VEVENT\r\n"
      "BEGIN:VEVENT\r\n"
      "UID:left open\r\n");
  ASSERT_EQ(document.components().size(), 1u);
  const IcsComponent& calendar = document.components()[0];
  ASSERT_EQ(calendar.children.size(), 2u);
  const IcsComponent& event = calendar.children[0];
  EXPECT_TRUE(event.Is("vevent"));
  ASSERT_EQ(event.children.size(), 1u) << "the VALARM, closed with its event";
  const std::optional<IcsProperty> start = document.Property(event, "dtstart");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->Param("tzid"), "Zone; with: colon");
  EXPECT_EQ(start->Param("VALUE"), "DATE-TIME");
  EXPECT_EQ(start->Param("X-NONE"), std::nullopt);
  EXPECT_EQ(start->value, "20270105T170000");
  // A fold takes its line end and the one blank or tab after it.
  EXPECT_EQ(document.Property(event, "SUMMARY")->value, "A long titlegoes on");
  EXPECT_EQ(document.lines_not_understood(), 2) << "the line without a colon, the END of no open VTODO";
  EXPECT_EQ(document.Property(calendar.children[1], "UID")->value, "left open");
}

TEST(ContentLines, TextEscapesComeBack) {
  const std::string text = "a, b; c \\ d\nnext line";
  EXPECT_EQ(EscapedText(text), "a\\, b\\; c \\\\ d\\nnext line");
  EXPECT_EQ(UnescapedText(EscapedText(text)), text);
  EXPECT_EQ(UnescapedText("\\N\\x trailing\\"), "\nx trailing\\");
}

TEST(ContentLines, WriterFoldsAt75OctetsNeverInsideACharacter) {
  IcsWriter writer;
  std::string value(80, 'a');
  for (int i = 0; i < 60; ++i) value += "\xC3\xBC";  // two octets each
  writer.Line("SUMMARY", ";LANGUAGE=de", value);
  const std::string& text = writer.text();
  size_t at = 0;
  int lines = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(at, end - at);
    EXPECT_LE(line.size(), 75u) << Escaped(line);
    if (end + 3 < text.size()) {
      EXPECT_NE(static_cast<unsigned char>(text[end + 3]) & 0xC0, 0x80u)
          << "a folded line starts inside a character: " << Escaped(text.substr(end, 6));
    }
    if (lines++ > 0) {
      EXPECT_EQ(line[0], ' ');
    }
    at = end + 2;
  }
  EXPECT_EQ(lines, 3);  // 220 octets: 75, then 74 and the rest after their blanks
  const IcsDocument read("BEGIN:X\r\n" + text + "END:X\r\n");
  EXPECT_EQ(read.Property(read.components()[0], "SUMMARY")->value, value);
}

}  // namespace
}  // namespace qel
