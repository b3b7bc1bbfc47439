#pragma once
// GETWORD: the line editor and the drive and path prompts built on it.

#include "screenlib/line_editor/drive_prompt.h"
#include "screenlib/line_editor/line_editor.h"
