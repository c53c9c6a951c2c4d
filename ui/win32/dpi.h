#pragma once

// The screen's DPI and what scales with it. The per-monitor functions of Windows 10 are
// looked up at run time, so the program still starts on Windows 7 and 8, where the
// system DPI (or the monitor's, on 8.1) stands in.

#include <windows.h>

namespace dpi {

// The DPI `window` is shown at.
int ofWindow(HWND window);

// The outer size of a window with this style whose client area is `width` × `height`
// pixels at `dpi`.
SIZE windowSize(int width, int height, DWORD style, DWORD exStyle, int dpi);

// GetSystemMetrics at `dpi`.
int systemMetric(int index, int dpi);

// The font of message boxes at `dpi`: the window's default GUI font.
LOGFONTW messageFont(int dpi);

} // namespace dpi
