#include "screenlib/color/private/number_item.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <string>

#include "platform/dos/dos.h"

namespace qel {

bool ParseNumber(std::string_view item, double& value) {
  const size_t first = item.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  item = item.substr(first, item.find_last_not_of(' ') - first + 1);
  const bool plus = item.front() == '+';
  if (plus) item.remove_prefix(1);
  // strtod also takes "inf" and "nan": a number has a digit or a point
  // right after its one sign.
  const size_t lead = !plus && !item.empty() && item.front() == '-' ? 1 : 0;
  if (lead >= item.size() || (item[lead] != '.' && (item[lead] < '0' || item[lead] > '9'))) return false;
  // strtod in the C locale whatever the program's, read as from_chars
  // reads: no hex forms, and a number too small to tell from 0 is out of
  // range (from_chars of a double needs the maths library, a shared object
  // more to load at every start).
  if (item.find_first_of("xX") != std::string_view::npos) return false;
  const std::string text(item);
  static const locale_t c_numbers = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  char* end = nullptr;
  errno = 0;
  const double parsed = strtod_l(text.c_str(), &end, c_numbers);
  if (end != text.c_str() + text.size() || !std::isfinite(parsed) || (errno == ERANGE && parsed == 0)) {
    return false;
  }
  value = parsed;
  return true;
}

bool ReadNumberItem(TextReader& reader, double& value) {
  std::string item;
  return reader.ReadItem(item) == kDosOk && ParseNumber(item, value);
}

}  // namespace qel
