// 保存计算书 on the Win32 window: the title block first, then the system's save dialog offers
// the documents folder and a name with the time; the report lands where the user chose, byte
// for byte what the core writes for that Calculate (its date aside); a folder the system
// refuses or a name it cannot create gives a message naming the path and the reason, and
// leaves nothing.

#include "window_test.h"

#include "testing/report_data.h"
#include "ui/report.h"
#include "ui/win32/title_dialog.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace {

// The save dialog's file-name field (cmb13, or edt1 in an old-style dialog).
constexpr int fileNameCombo = 0x47C, fileNameEdit = 0x480;

std::string contentsOf(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The report without its dates, which only the clock decides.
std::string undated(const std::string& html) {
    return std::regex_replace(html, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2})?"),
                              "(date)");
}

std::vector<std::wstring> filesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

class ReportTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"tarnovel-report-" + std::to_wstring(GetTickCount64());
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    void TearDown() override {
        for (const std::wstring& name : filesIn(folder))
            DeleteFileW((folder + L"\\" + name).c_str());
        RemoveDirectoryW(folder.c_str());
        WindowTest::TearDown();
    }

    // 保存计算书 through the results' menu, the title block typed (the one the report tests
    // share), and the save dialog, typed as a user types it; what the dialog offered, and
    // the message that follows, if asked for.
    void saveAs(const std::wstring& path, std::wstring* offered = nullptr,
                std::wstring* message = nullptr) {
        guard.expectMenu(form->handle(), L"保存计算书…");
        guard.expect([](HWND title) {
            const TitleBlock typed = testing_support::sampleTitle();
            for (std::size_t k = 0; k < typed.fields.size(); ++k)
                SetDlgItemTextW(title, titleFieldId + static_cast<int>(k),
                                wide(typed.fields[k]).c_str());
            std::u16string basis;
            for (const std::u16string& line : typed.basis)
                basis += line + u"\r\n";
            SetDlgItemTextW(title, titleBasisId, wide(basis).c_str());
            PostMessageW(title, WM_COMMAND, IDOK, 0);
        });
        guard.expect([path, offered](HWND dialog) {
            const int field = GetDlgItem(dialog, fileNameCombo) ? fileNameCombo : fileNameEdit;
            if (offered)
                *offered = windowText(GetDlgItem(dialog, field));
            SetDlgItemTextW(dialog, field, path.c_str());
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        if (message)
            guard.expectMessage(message);
        rightClickResult(0);
    }

    std::wstring folder;
};

TEST_F(ReportTest, SavedWhereTheUserChoseAsTheCoreWritesIt) {
    calculate();
    std::wstring offered;
    saveAs(folder + L"\\计算书 1.html", &offered);
    EXPECT_TRUE(std::regex_match(offered, std::wregex(L"酸露点计算书-\\d{8}-\\d{4}\\.html")))
        << std::string(offered.begin(), offered.end());

    testing_support::MemoryWindow same;
    const std::string expected = calculationReport(testing_support::reportData(same));
    const std::string saved = contentsOf(folder + L"\\计算书 1.html");
    EXPECT_EQ(undated(saved), undated(expected));
    EXPECT_EQ(filesIn(folder), std::vector<std::wstring>{L"计算书 1.html"});
    // Kept for scripts/windows, which holds it against the Linux build's report.
    std::ofstream("report-windows.html", std::ios::binary) << saved;
}

// A folder the system refuses and a name it cannot create: the message names the path and
// the system's reason; no file, whole or half, is left; the window is as it was.
TEST_F(ReportTest, AReportThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    calculate();
    for (const std::wstring& path :
         {std::wstring(L"Z:\\sys\\计算书.html"), folder + L"\\没有的文件夹\\计算书.html"}) {
        std::wstring message;
        saveAs(path, nullptr, &message);
        EXPECT_EQ(message.rfind(L"计算书没有保存：\n“" + path + L"”\n", 0), 0u)
            << std::string(message.begin(), message.end());
        EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_TRUE(filesIn(folder).empty());
    EXPECT_EQ(results()[0], L"87.28481783477017");
}

} // namespace
