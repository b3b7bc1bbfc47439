#pragma once
// GETWORD: the line editor and the drive and path prompts built on it.

#include "screenlib/drive_prompt.h"
#include "screenlib/line_editor.h"
