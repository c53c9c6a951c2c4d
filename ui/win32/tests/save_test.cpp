// 保存计算书 on the Win32 window when the system refuses: a full disk, an earlier file
// marked read-only or held open by another program. The message names the system's
// reason (a Chinese phrase and FormatMessage's words), the earlier file stays whole and
// nothing is left beside it. A name with a double quote, which the save dialog would read
// as another name, is refused over the dialog, which stays open, and nothing is written
// anywhere.
//
// The full disk is a small tmpfs that tools/tests/small_disk.sh mounts for this run alone,
// with a wineserver of its own that sees it, and names in TARNOVEL_SMALL_DISK (ctest's
// save_win32_test_full_disk).

#include "window_test.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The save dialog's file-name field (cmb13, or edt1 in an old-style dialog).
constexpr int fileNameCombo = 0x47C, fileNameEdit = 0x480;

std::string contentsOf(const std::wstring& path) {
    std::string bytes;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "(cannot be read)";
    char block[4096];
    DWORD read = 0;
    while (ReadFile(file, block, sizeof block, &read, nullptr) && read > 0)
        bytes.append(block, read);
    CloseHandle(file);
    return bytes;
}

void writeFile(const std::wstring& path, std::string_view bytes) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::vector<std::wstring> filesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        if (std::wstring_view(found.cFileName) != L"." &&
            std::wstring_view(found.cFileName) != L"..")
            names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// Writes `path` until the disk refuses more: the error it ended with.
DWORD fillDisk(const std::wstring& path) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    const std::vector<char> block(1 << 16, 'x');
    DWORD written = 0;
    while (WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr))
        ;
    const DWORD error = GetLastError();
    CloseHandle(file);
    return error;
}

class SaveTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"tarnovel-save-" + std::to_wstring(GetTickCount64());
        CreateDirectoryW(folder.c_str(), nullptr);
        calculate();
    }
    void TearDown() override {
        for (const std::wstring& name : filesIn(folder)) {
            SetFileAttributesW((folder + L"\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW((folder + L"\\" + name).c_str());
        }
        RemoveDirectoryW(folder.c_str());
        WindowTest::TearDown();
    }

    // 保存计算书 through the results' menu: the title block as it is (确定), then the save
    // dialog goes to `act`. Any other window in its place is closed, so that nothing is
    // saved where the test did not choose.
    void openSaveDialog(std::function<void(HWND)> act) {
        guard.expectMenu(form->handle(), itemOf(MenuCommand::Report));
        guard.expect([](HWND title) { PostMessageW(title, WM_COMMAND, IDOK, 0); });
        guard.expect([act](HWND dialog) {
            if (windowText(dialog) != L"保存计算书") {
                ADD_FAILURE() << "the save dialog was expected: " << narrow(windowText(dialog));
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            act(dialog);
        });
    }
    static int nameField(HWND dialog) {
        return GetDlgItem(dialog, fileNameCombo) ? fileNameCombo : fileNameEdit;
    }

    // 保存计算书 with `path` typed into the save dialog's name field and 保存 pressed; the
    // question whether to replace an earlier file answered 是; the message that follows.
    std::wstring saveAs(const std::wstring& path) {
        openSaveDialog([path](HWND dialog) {
            SetDlgItemTextW(dialog, nameField(dialog), path.c_str());
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            guard.expect(
                [](HWND question) { SendMessageW(GetDlgItem(question, IDYES), BM_CLICK, 0, 0); });
        std::wstring message;
        guard.expectMessage(&message);
        rightClickResult();
        return message;
    }

    std::wstring folder;
};

// Saved over an earlier report on a disk that fills up on the way: "磁盘已满" and the
// system's words; the earlier report whole; no temporary file left.
TEST_F(SaveTest, FullDiskSaysSoAndKeepsTheEarlierFile) {
    const char* disk = std::getenv("TARNOVEL_SMALL_DISK");
    if (!disk || !*disk)
        GTEST_SKIP() << "no small disk: ctest runs this as save_win32_test_full_disk, through "
                        "tools/tests/small_disk.sh, which mounts one where it can";
    const std::wstring small(disk, disk + std::strlen(disk)); // the wrapper's path is ASCII
    const std::wstring earlier = small + L"\\计算书.html";
    writeFile(earlier, "earlier report");
    const DWORD filled = fillDisk(small + L"\\filler");
    ASSERT_TRUE(filled == ERROR_DISK_FULL || filled == ERROR_HANDLE_DISK_FULL)
        << "the disk did not fill up: " << narrow(systemWordsFor(filled));
    const std::wstring message = saveAs(earlier);
    EXPECT_EQ(message.rfind(L"计算书没有保存：\n“" + earlier + L"”\n", 0), 0u) << narrow(message);
    EXPECT_NE(message.find(L"磁盘已满 (" + systemWordsFor(ERROR_DISK_FULL) + L")"),
              std::wstring::npos)
        << narrow(message);
    EXPECT_EQ(contentsOf(earlier), "earlier report");
    EXPECT_EQ(filesIn(small), (std::vector<std::wstring>{L"filler", L"计算书.html"}));
}

// An earlier file marked read-only, or held open by another program that lets no one
// else at it (a report open in an editor, which fails only at the rename, the last
// step): refused with the reason, left as it was, and nothing beside it. Windows calls
// the open file a sharing violation or access denied, Wine the latter.
TEST_F(SaveTest, ProtectedEarlierFileIsLeftAsItWas) {
    struct Case {
        bool heldOpen;
        std::vector<std::pair<const wchar_t*, DWORD>> reasons; // any one of them
    };
    for (const Case& c : {Case{false, {{L"没有写入权限（拒绝访问）", ERROR_ACCESS_DENIED}}},
                          Case{true,
                               {{L"没有写入权限（拒绝访问）", ERROR_ACCESS_DENIED},
                                {L"文件正被其他程序占用", ERROR_SHARING_VIOLATION}}}}) {
        SCOPED_TRACE(c.heldOpen ? "held open" : "read-only");
        const std::wstring earlier = folder + L"\\计算书.html";
        writeFile(earlier, "earlier report");
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.heldOpen)
            held =
                CreateFileW(earlier.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        else
            SetFileAttributesW(earlier.c_str(), FILE_ATTRIBUTE_READONLY);
        const std::wstring message = saveAs(earlier);
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        EXPECT_EQ(message.rfind(L"计算书没有保存：\n“" + earlier + L"”\n", 0), 0u)
            << narrow(message);
        EXPECT_TRUE(std::any_of(c.reasons.begin(), c.reasons.end(), [&](const auto& reason) {
            return message.find(reason.first + (L" (" + systemWordsFor(reason.second) + L")")) !=
                   std::wstring::npos;
        })) << narrow(message);
        EXPECT_EQ(contentsOf(earlier), "earlier report");
        EXPECT_EQ(filesIn(folder), std::vector<std::wstring>{L"计算书.html"});
        SetFileAttributesW(earlier.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(earlier.c_str());
    }
}

// The save dialog that showed the message, and whether it was still open after it.
HWND dialogAfterMessage = nullptr;
bool dialogStayedOpen = false;

// `a b 中文 "q" x.html` typed in the folder the dialog shows: the message over the dialog,
// which stays open; no file there, nor in the documents folder it started in.
TEST_F(SaveTest, NameWithQuotesIsRefusedAndTheDialogStaysOpen) {
    wchar_t* found = nullptr;
    SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &found);
    const std::wstring documents = found ? found : L"";
    CoTaskMemFree(found);
    const std::vector<std::wstring> inDocuments = filesIn(documents);
    const std::wstring name = L"a b 中文 \"q\" x.html";

    openSaveDialog([this, name](HWND dialog) {
        SetDlgItemTextW(dialog, nameField(dialog), folder.c_str()); // a folder and 保存: it opens
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        SetDlgItemTextW(dialog, nameField(dialog), name.c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    std::wstring message, over;
    guard.expect([&](HWND box) {
        if (!GetDlgItem(box, 0xFFFF)) { // not a message box: the dialog, or another
            PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        message = windowText(GetDlgItem(box, 0xFFFF));
        dialogAfterMessage = GetWindow(box, GW_OWNER);
        over = windowText(dialogAfterMessage);
        SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        // Looked at once the message has gone and the dialog has had its answer.
        SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
            KillTimer(nullptr, timer);
            dialogStayedOpen = IsWindowVisible(dialogAfterMessage);
            PostMessageW(dialogAfterMessage, WM_COMMAND, IDCANCEL, 0);
        });
    });
    rightClickResult();
    EXPECT_EQ(message.rfind(L"文件名不能含双引号 (\")", 0), 0u) << narrow(message);
    EXPECT_NE(message.find(name), std::wstring::npos) << narrow(message);
    EXPECT_EQ(over, L"保存计算书");
    EXPECT_TRUE(dialogStayedOpen);
    EXPECT_TRUE(filesIn(folder).empty());
    const std::vector<std::wstring> nowInDocuments = filesIn(documents);
    EXPECT_EQ(nowInDocuments, inDocuments);
    for (const std::wstring& file : nowInDocuments) // what a fault left there goes
        if (!std::binary_search(inDocuments.begin(), inDocuments.end(), file))
            DeleteFileW((documents + L"\\" + file).c_str());
}

} // namespace
