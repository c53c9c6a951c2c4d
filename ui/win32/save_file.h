#pragma once

// A file written whole or not at all: the bytes go to a temporary file beside the
// target, are flushed to the disk, and the temporary file is renamed over the target.
// A failure removes the temporary file and leaves an earlier target as it was.

#include <optional>
#include <string>
#include <string_view>

// The system's reason (in the system's language) when it fails.
std::optional<std::u16string> saveFile(std::u16string_view path, std::string_view bytes);
