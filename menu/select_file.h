#pragma once
// A menu's select file (QELMENU.SEL, QELMENU<k>.SEL, the template
// QELMENU_.SEL): the path definition, up to three header lines, the key
// line, one line per entry (label and three commands), "<END>" and the
// trailer, which ends with an empty line.

#include <string>

#include "menu/shell_state.h"
#include "platform/dos/dos.h"

namespace qel {

// The lines a select file's reader can use: its slots, with room for blank
// lines between the records.
inline constexpr size_t kSelectFileLines = 2 * kSelectSlots;

// Message for a select file whose entries are not followed by "<END>"; the
// file is used as read.
inline constexpr char kSelectCorruptMessage[] = "< QELMENU.SEL file corrupt! >";

// LoadMenu's read of SelectFileName in the current directory into an emptied
// SelectTable and entries: slot 0, MenuPath and PathPart from the first
// line; the header lines; 51 entries; slot 56; the trailer up to its empty
// line. An error (missing file, end of file before the trailer's empty line,
// a 45th trailer line) is stored as the error code, empties PathPart, so that
// the path definition check follows, and is returned; what was read before
// it stays.
int ReadSelectFile(Dos& dos, Shell& shell);

// ReadSelectFile's reading of the file's bytes into an emptied SelectTable
// and entries; SelectFileUnclean says whether they read cleanly. Returns the
// read error, kDosOk when the trailer's empty line was read.
int ReadSelectBytes(std::string bytes, Shell& shell);

// The bytes SaveSelectFile writes: the path definition, the banner, slots 2
// and 3 when not empty, the key line, all 51 entries with their brackets made
// OpenBracket and CloseBracket (the reader takes 51 and nothing less), "<END>",
// the trailer.
std::string SelectFileBytes(const Shell& shell);

// Writes SelectFileName in the current directory, the old file kept as
// SelectFileName + ".BAK" first when it did not read cleanly; a failure is
// reported in PendingMessage and the old file stays.
int SaveSelectFile(Dos& dos, Shell& shell);

// A template's bytes into an emptied SelectTable and entries: slot 0 (its
// path definition is dropped), slot 1, the key line into slot 4, and entries
// until a label "<END>". Entries the template lacks get the bare label of
// their key, so that the select file made from it holds all 51 entries.
// Returns kDosOk or the read error (the template is then unusable).
int ReadSelectTemplate(std::string bytes, Shell& shell);

}  // namespace qel
