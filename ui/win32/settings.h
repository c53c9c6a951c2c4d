#pragma once

// What the program keeps between runs, in the registry: REG_SZ values under
// HKEY_CURRENT_USER\<root>. A key's '/' parts are subkeys and its last part the value's
// name ("report/folder" is the value "folder" of the subkey "report"), as QSettings lays its
// groups out in the registry.

#include <string>
#include <string_view>

// The text kept under `key`; empty when there is none, or it is no text.
std::u16string readSetting(std::wstring_view root, std::string_view key);

// Keeps `value` under `key`; false when the registry refuses.
bool writeSetting(std::wstring_view root, std::string_view key, std::u16string_view value);
