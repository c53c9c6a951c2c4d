#include "ui/win32/dpi.h"

namespace {

// The functions newer than Windows 7, or nullptr where the system lacks them.
struct NewerFunctions {
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    int(WINAPI* getSystemMetricsForDpi)(int, UINT) = nullptr;
    BOOL(WINAPI* systemParametersInfoForDpi)(UINT, UINT, void*, UINT, UINT) = nullptr;
    HRESULT(WINAPI* getDpiForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;

    NewerFunctions() {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        find(user32, "GetDpiForWindow", getDpiForWindow);
        find(user32, "AdjustWindowRectExForDpi", adjustWindowRectExForDpi);
        find(user32, "GetSystemMetricsForDpi", getSystemMetricsForDpi);
        find(user32, "SystemParametersInfoForDpi", systemParametersInfoForDpi);
        if (const HMODULE shcore =
                LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
            find(shcore, "GetDpiForMonitor", getDpiForMonitor); // stays loaded: it is used
    }

    template <class F> static void find(HMODULE module, const char* name, F& function) {
        if (!module)
            return;
        // Through void (*)(), the one cast between function types that GCC takes as meant.
        function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    }
};

const NewerFunctions& newer() {
    static const NewerFunctions functions; // looked up once, never changed
    return functions;
}

int systemDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

namespace dpi {

int ofWindow(HWND window) {
    if (newer().getDpiForWindow)
        if (const UINT dpi = newer().getDpiForWindow(window))
            return static_cast<int>(dpi);
    if (newer().getDpiForMonitor) {
        UINT x = 0, y = 0;
        if (SUCCEEDED(newer().getDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST),
                                               0 /* MDT_EFFECTIVE_DPI */, &x, &y)) &&
            y > 0)
            return static_cast<int>(y);
    }
    return systemDpi();
}

SIZE windowSize(int width, int height, DWORD style, DWORD exStyle, int dpi) {
    RECT r{0, 0, width, height};
    if (!newer().adjustWindowRectExForDpi ||
        !newer().adjustWindowRectExForDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return {r.right - r.left, r.bottom - r.top};
}

int systemMetric(int index, int dpi) {
    if (newer().getSystemMetricsForDpi)
        return newer().getSystemMetricsForDpi(index, static_cast<UINT>(dpi));
    return MulDiv(GetSystemMetrics(index), dpi, systemDpi());
}

LOGFONTW messageFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (newer().systemParametersInfoForDpi &&
        newer().systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                           static_cast<UINT>(dpi)))
        return metrics.lfMessageFont;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof metrics.lfMessageFont,
                   &metrics.lfMessageFont);
    }
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, systemDpi());
    return metrics.lfMessageFont;
}

} // namespace dpi
