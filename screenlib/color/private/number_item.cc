#include "screenlib/color/private/number_item.h"

#include <charconv>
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
  // from_chars also takes "inf" and "nan": a number has a digit or a point
  // right after its one sign.
  const size_t lead = !plus && !item.empty() && item.front() == '-' ? 1 : 0;
  if (lead >= item.size() || (item[lead] != '.' && (item[lead] < '0' || item[lead] > '9'))) return false;
  double parsed = 0;
  const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), parsed);
  if (error != std::errc() || end != item.data() + item.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ReadNumberItem(TextReader& reader, double& value) {
  std::string item;
  return reader.ReadItem(item) == kDosOk && ParseNumber(item, value);
}

}  // namespace qel
