#pragma once

// A report opened again: the system's open dialog to choose it, and the file read whole.

#include "ui/form.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// The file's bytes, or the system's own words for why it could not be read.
FileContents readWholeFile(std::u16string_view path);

// The system's open dialog over `owner` for a report (*.html), in `folder` (empty: the user's
// documents folder): the path chosen, or none when the user cancels.
std::optional<std::u16string> chooseReportToOpen(HWND owner, std::u16string_view folder);
