#pragma once

// A file written whole or not at all: the bytes go to a temporary file beside the
// target, are flushed to the disk, and the temporary file is renamed over the target.
// A failure removes the temporary file and leaves an earlier target as it was.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// An earlier file marked read-only is refused, not replaced. When it fails, the reason: a
// phrase in Chinese for the usual causes, then the system's own words (in the system's
// language) in brackets.
std::optional<std::u16string> saveFile(std::u16string_view path, std::string_view bytes);

// The system's save dialog over `owner` for the report, in `folder` (empty: the user's
// documents folder), offering `suggestedName`: the path chosen, or none when the user
// cancels. A typed name with a double quote, which the dialog would read as a quoted name,
// is refused with a message over the dialog, which stays open.
std::optional<std::u16string> chooseReportPath(HWND owner, std::u16string_view suggestedName,
                                               std::u16string_view folder = {});
