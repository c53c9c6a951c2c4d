#pragma once

// Text onto the clipboard as CF_UNICODETEXT.

#include <windows.h>

#include <string>
#include <string_view>

// False when the clipboard stayed held by another program.
bool copyToClipboard(HWND owner, std::u16string_view text);

// The clipboard's text, whole: a NUL within it is kept, the closing ones are not. Empty
// when it holds none.
std::u16string clipboardText(HWND owner);
