#include "ui/win32/save_file.h"

#include "ui/report.h"
#include "ui/win32/dialog.h"
#include "ui/win32/message_box.h"
#include "ui/win32/text.h"

#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>

namespace {

constexpr DWORD diskQuotaExceeded = 1295; // ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64 lacks

// Why a save failed, for someone who is no programmer: a Chinese phrase for the usual
// causes, then the system's own words, which a search finds.
std::u16string saveFailedReason(DWORD error) {
    const wchar_t* phrase = nullptr;
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        phrase = L"磁盘已满";
        break;
    case diskQuotaExceeded:
        phrase = L"超出了磁盘配额";
        break;
    case ERROR_ACCESS_DENIED:
        phrase = L"没有写入权限（拒绝访问）";
        break;
    case ERROR_WRITE_PROTECT:
        phrase = L"磁盘有写保护";
        break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        phrase = L"文件夹不存在";
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        phrase = L"文件名或路径太长";
        break;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        phrase = L"文件名无效";
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        phrase = L"文件正被其他程序占用";
        break;
    case ERROR_NOT_READY:
        phrase = L"磁盘未就绪";
        break;
    case ERROR_WRITE_FAULT:
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
        phrase = L"磁盘读写出错";
        break;
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
        phrase = L"网络路径不可用";
        break;
    }
    const std::wstring words = wide(systemWords(error));
    return utf16(phrase ? phrase + (L" (" + words + L")") : words);
}

// The save dialog's hook. A typed name with a double quote would be read as a quoted
// name, or a list of them, and saved elsewhere: it is refused when the user presses
// 保存, with the dialog left open for another name.
UINT_PTR CALLBACK refuseQuotedNames(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY)
        return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
    if (notify->hdr.code != CDN_FILEOK)
        return 0;
    const HWND dialog = GetParent(hook);
    std::wstring typed(
        static_cast<std::size_t>(std::max<LRESULT>(SendMessageW(dialog, CDM_GETSPEC, 0, 0), 1)),
        L'\0');
    SendMessageW(dialog, CDM_GETSPEC, typed.size(), reinterpret_cast<LPARAM>(typed.data()));
    typed.resize(wcslen(typed.c_str()));
    if (typed.find(L'"') == std::wstring::npos && !wcschr(notify->lpOFN->lpstrFile, L'"'))
        return 0;
    showErrorBox(dialog, quotedNameMessage(utf16(typed)));
    SetWindowLongPtrW(hook, DWLP_MSGRESULT, 1); // the dialog stays open
    return 1;
}

} // namespace

std::optional<std::u16string> saveFile(std::u16string_view path, std::string_view bytes) {
    const std::wstring target = wide(path);
    // The rename below would replace a file its owner made read-only (Windows refuses
    // that, Wine does not): refused before anything is written.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return saveFailedReason(ERROR_ACCESS_DENIED);
    // Beside the target, so that the rename stays on one volume; a new file, never one
    // that happens to be there.
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (DWORD attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        temporary = target + L".tmp" + std::to_wstring(GetCurrentProcessId() + attempt);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return saveFailedReason(GetLastError());
    }
    if (file == INVALID_HANDLE_VALUE)
        return saveFailedReason(ERROR_FILE_EXISTS);
    DWORD error = 0;
    for (std::size_t at = 0; at < bytes.size() && !error;) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + at, chunk, &written, nullptr) || written == 0)
            error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
        at += written;
    }
    if (!error && !FlushFileBuffers(file))
        error = GetLastError();
    CloseHandle(file);
    if (!error && !MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (!error)
        return std::nullopt;
    DeleteFileW(temporary.c_str());
    return saveFailedReason(error);
}

std::optional<std::u16string> chooseReportPath(HWND owner, std::u16string_view suggestedName,
                                               std::u16string_view folder) {
    const std::wstring start = startingFolder(folder);
    std::wstring path = wide(suggestedName);
    path.resize(32768); // the longest path the system takes
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"网页文件 (*.html)\0*.html\0";
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    dialog.lpstrTitle = L"保存计算书";
    dialog.lpstrDefExt = L"html";
    dialog.lpfnHook = &refuseQuotedNames;
    // A hook makes Windows show the explorer dialog of before Vista: it must be asked to
    // let the user size it.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING | OFN_OVERWRITEPROMPT |
                   OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetSaveFileNameW(&dialog))
        return std::nullopt;
    path.resize(wcslen(path.c_str()));
    if (path.find(L'"') != std::wstring::npos) { // a dialog that took the quotes apart
        showErrorBox(owner, quotedNameMessage(utf16(path)));
        return std::nullopt;
    }
    return utf16(path);
}
