/*
 * Reads a file whole into memory, and asks the user for a report to open through the common Open
 * dialog. readWholeFile returns either the bytes or the system's words for the error.
 * chooseReportToOpen returns the chosen path, or nothing when the dialog is cancelled or fails.
 */
#include "ui/win32/open_file.h"

#include "ui/win32/dialog.h"
#include "ui/win32/text.h"

#include <commdlg.h>
#include <shlobj.h>

FileContents readWholeFile(std::u16string_view path) {
    // Others may go on writing or renaming it meanwhile: what is there now is read.
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {std::nullopt, systemWords(GetLastError())};
    std::string bytes;
    LARGE_INTEGER size{};
    // The size only reserves memory: reading goes on until ReadFile returns zero bytes, so a file
    // that grows or shrinks is read as found.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0)
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char chunk[1 << 16];
    for (;;) {
        DWORD read = 0;
        // The handle is closed on this path as well.
        if (!ReadFile(file, chunk, sizeof chunk, &read, nullptr)) {
            const DWORD error = GetLastError();
            CloseHandle(file);
            return {std::nullopt, systemWords(error)};
        }
        if (read == 0)
            break;
        bytes.append(chunk, read);
    }
    CloseHandle(file);
    return {std::move(bytes), {}};
}

std::optional<std::u16string> chooseReportToOpen(HWND owner, std::u16string_view folder) {
    const std::wstring start = startingFolder(folder);
    // Filled by the dialog and cut at its terminating nul below.
    std::wstring path(32768, L'\0'); // the longest path the system takes
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"网页文件 (*.html)\0*.html\0";
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    // An empty folder leaves the starting place to the dialog.
    dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    dialog.lpstrTitle = L"打开计算书";
    // OFN_NOCHANGEDIR leaves the process's current directory as it was.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                   OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // A cancel and a failure both give nullopt.
    if (!GetOpenFileNameW(&dialog))
        return std::nullopt;
    path.resize(wcslen(path.c_str()));
    return utf16(path);
}
