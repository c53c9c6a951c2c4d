#pragma once

// The report's file on Linux: the save dialog, and a file written whole or not at all,
// through a temporary file beside the target renamed over it.

#include <optional>
#include <string>
#include <string_view>

class QWidget;

// The save dialog over `parent`, in `folder` (empty or gone: the user's documents folder),
// offering `suggestedName`: the path chosen, or none when the user cancels. A typed name
// with a double quote, which the dialog would read as a list of quoted names (and so save
// elsewhere), is refused with a message over `parent`, and gives none.
std::optional<std::u16string> chooseReportPath(QWidget* parent, std::u16string_view suggestedName,
                                               std::u16string_view folder = {});

// Writes `bytes` to `path` through a temporary file beside it, flushed to the disk and
// renamed over it once complete: a failure leaves no half file, nothing beside it, and an
// earlier file whole. An earlier file without write permission is refused, not replaced;
// the new file gets an earlier file's permissions, or those of any new file.
// When it fails, the reason: a phrase in Chinese for the usual causes, then the system's
// own words in brackets.
std::optional<std::u16string> writeFileReplacing(std::u16string_view path, std::string_view bytes);
