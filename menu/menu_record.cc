#include "menu/menu_record.h"

#include "platform/dos/dos.h"

namespace qel {

int ReadMenuRecord(TextReader& reader, std::initializer_list<std::string*> items, bool* cut) {
  std::string line;
  do {
    if (const int err = reader.ReadLine(line); err != kDosOk) return err;
  } while (line.find_first_not_of(' ') == std::string::npos);

  TextReader fields(std::move(line), kLineLimit);
  for (std::string* item : items) {
    if (fields.ReadItem(*item) != kDosOk) item->clear();
  }
  if (cut != nullptr && fields.cut()) *cut = true;
  return kDosOk;
}

}  // namespace qel
