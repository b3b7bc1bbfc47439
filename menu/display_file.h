#pragma once
// A menu's display file (QELMENU.DAT, QELMENU<k>.DAT, the template
// QELMENU_.DAT): the menu picture, one item per screen row (at most 25),
// the end marker "<*>", then lines that are kept but not shown.

#include <string>

#include "menu/shell_state.h"
#include "platform/dos/dos.h"

namespace qel {

// The lines a display file's reader can use: its slots and one more, which
// tells a longer file.
inline constexpr size_t kDisplayFileLines = kDisplaySlots + 1;

enum class DisplayRead {
  kLoaded,
  kNotOpened,  // PathPart emptied: the path definition check follows
  kCorrupt,    // the file ended before its end marker: PendingMessage says so, the shell ends
};

// MenuPath + "\" + DisplayFileName.
std::string DisplayFilePath(const Shell& shell);

// LoadMenu's read of the display file into emptied DisplayLines: item reads
// into slots 1-25, stopping after "<*>", then line reads into the slots up to
// 50. DisplayCount is the number of lines before the marker, 25 when the
// first 25 items hold none. Lines beyond slot 50 are not kept, which
// PendingMessage reports.
DisplayRead ReadDisplayFile(Dos& dos, Shell& shell);
// Its reading of the file's bytes; DisplayFileUnclean says whether they
// read cleanly.
DisplayRead ReadDisplayBytes(std::string bytes, Shell& shell);

// The 8th character of a sub-menu's or the template's DisplayFileName (not
// ".") at column 77 of display line 2, the line padded to 80 with blanks, so
// that the title shows the menu's key. Nothing when line 2 is the end marker.
void StampMenuKey(Shell& shell);

// Slots 1-50 one per line, up to the last one that is not empty.
std::string DisplayFileBytes(const Shell& shell);

// StampMenuKey, then writes DisplayFilePath, the old file kept as
// DisplayFilePath + ".BAK" first when it did not read cleanly; a failure is
// reported in PendingMessage and the old file stays.
int SaveDisplayFile(Dos& dos, Shell& shell);

// A template's lines up to and including its end marker (at most 25 before
// it) into emptied DisplayLines, and DisplayCount. Returns kDosOk or the read
// error (the template is then unusable).
int ReadDisplayTemplate(std::string bytes, Shell& shell);

}  // namespace qel
