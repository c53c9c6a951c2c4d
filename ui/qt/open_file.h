#pragma once

// A report brought back on Linux: the open dialog, and a file read whole with the system's
// reason when it cannot be.

#include "ui/form.h"

#include <optional>
#include <string>
#include <string_view>

class QString;
class QWidget;

// Where a file dialog starts: `folder`, or where it is empty or no longer a folder, the
// documents folder (the home folder where there is none).
QString startingFolder(std::u16string_view folder);

// The open dialog over `parent` for a report (*.html), in `folder` (empty: the documents
// folder): the path chosen, or none.
std::optional<std::u16string> chooseReportToOpen(QWidget* parent, std::u16string_view folder);

// The file's bytes, or the system's reason.
FileContents readWholeFile(std::u16string_view path);
