#pragma once

// The error message of the window and its dialogs: modal over `owner`, titled as the
// window, with 确定 in every language.

#include <windows.h>

#include <string_view>

void showErrorBox(HWND owner, std::u16string_view message);
