// 计算书 on the Win32 window. 保存计算书: the title block first, then the system's save dialog
// offers the documents folder and a name with the time; the report lands where the user
// chose, byte for byte what the core writes for that Calculate (its date aside); a folder
// the system refuses or a name it cannot create gives a message naming the path and the
// reason, and leaves nothing. 打开计算书: the entries and results come back; what is not a
// report, or a damaged one, is refused with a message that names it. The title block and
// the folder are kept between runs, under the test's own registry key.

#include "window_test.h"

#include "testing/report_data.h"
#include "ui/report.h"
#include "ui/win32/open_file.h"
#include "ui/win32/settings.h"
#include "ui/win32/title_dialog.h"

#include <commdlg.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

// A file dialog's file-name field (cmb13, or edt1 in an old-style dialog).
constexpr int fileNameCombo = 0x47C, fileNameEdit = 0x480;

std::string contentsOf(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::wstring& path, std::string_view bytes) {
    std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
}

// A report without its dates, which only the clock decides.
std::string undated(const std::string& html) {
    return std::regex_replace(html, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2})?"),
                              "(date)");
}

std::vector<std::wstring> filesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder)))
        if (!entry.is_directory())
            names.push_back(entry.path().filename().wstring());
    return names;
}

// The folder a file dialog shows.
std::wstring folderShown(HWND dialog) {
    std::wstring folder(32768, L'\0');
    SendMessageW(dialog, CDM_GETFOLDERPATH, folder.size(), reinterpret_cast<LPARAM>(folder.data()));
    return folder.c_str();
}

// `title` typed into the title block dialog, the basis lines with an empty one between.
void typeTitle(HWND dialog, const TitleBlock& title) {
    for (int k = 0; k < static_cast<int>(titleFields.size()); ++k)
        SetDlgItemTextW(dialog, titleFieldId + k, wide(title.fields[k]).c_str());
    std::u16string basis;
    for (const std::u16string& line : title.basis)
        basis += line + u"\r\n\r\n";
    SetDlgItemTextW(dialog, titleBasisId, wide(basis).c_str());
}

// The title block the report tests share, as testing_support::reportData() has it.
void typeSample(HWND dialog) {
    typeTitle(dialog, testing_support::sampleTitle());
}

TitleBlock typedTitle() {
    TitleBlock t = testing_support::sampleTitle();
    t.basis.push_back(u"锅炉厂提供的热力计算汇总表");
    return t;
}

class ReportTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"tarnovel-reports-" + std::to_wstring(GetTickCount64());
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(folder), ignored);
        WindowTest::TearDown();
    }

    // 保存计算书 through the results' menu: `onTitle` works in the title block dialog, which
    // is then confirmed; `path` is typed into the save dialog, as a user types it. The name
    // the dialog offered, and the message that follows, if asked for.
    void save(const std::wstring& path, std::function<void(HWND)> onTitle = {},
              std::wstring* offered = nullptr, std::wstring* message = nullptr,
              std::wstring* start = nullptr) {
        guard.expectMenu(form->handle(), itemOf(MenuCommand::Report));
        guard.expect([onTitle](HWND dialog) {
            if (onTitle)
                onTitle(dialog);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        guard.expect([path, offered, start](HWND dialog) {
            if (offered) {
                const int field = GetDlgItem(dialog, fileNameCombo) ? fileNameCombo : fileNameEdit;
                *offered = windowText(GetDlgItem(dialog, field));
            }
            choosePath(dialog, path, start);
        });
        if (message)
            guard.expectMessage(message);
        rightClickResult();
    }
    // 打开计算书… through the results' menu, `path` typed into the open dialog; the message
    // that follows, if asked for.
    void openFile(const std::wstring& path, std::wstring* message = nullptr) {
        guard.expectMenu(form->handle(), itemOf(MenuCommand::OpenReport));
        guard.expect([path](HWND dialog) { choosePath(dialog, path, nullptr); });
        if (message)
            guard.expectMessage(message);
        rightClickResult();
    }
    static void choosePath(HWND dialog, const std::wstring& path, std::wstring* start) {
        if (start)
            *start = folderShown(dialog);
        const int field = GetDlgItem(dialog, fileNameCombo) ? fileNameCombo : fileNameEdit;
        SetDlgItemTextW(dialog, field, path.c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }

    std::wstring folder;
};

TEST_F(ReportTest, SavedWhereTheUserChoseAsTheCoreWritesIt) {
    calculate();
    std::wstring offered;
    save(folder + L"\\计算书 1.html", typeSample, &offered);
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
        save(path, typeSample, nullptr, &message);
        EXPECT_EQ(message.rfind(L"计算书没有保存：\n“" + path + L"”\n", 0), 0u)
            << std::string(message.begin(), message.end());
        EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_TRUE(filesIn(folder).empty());
    EXPECT_EQ(results(), modelResults());
}

// Saved with the title block and 酸露点对比's entries as typed, byte for byte what the model
// writes for them; an entry changed and calculated; the report opened: the entries and the
// results are back, and 酸露点对比's entries with them.
TEST_F(ReportTest, ASavedReportOpensAgainWithItsEntriesAndResults) {
    setEntry(Input::Mt, L"20.5");
    setEntry(Input::Sar, L"0.8");
    calculate();
    const std::vector<std::wstring> typed = entries(), computed = results();
    const std::vector<TableInput> acid{u"1", u"0", TableInput(u"10", -1, 1), u"101.325"};
    openView(MenuCommand::Acid, [](HWND dialog) {
        SetWindowTextW(GetDlgItem(dialog, tableEntryId + 2), L"10");
        choose(GetDlgItem(dialog, tableUnitId + 2), 1);
    });
    const TitleBlock title = typedTitle();
    const std::wstring path = folder + L"\\计算书 1.html";
    save(path, [&title](HWND dialog) { typeTitle(dialog, title); });

    const auto model = modelOfWindow();
    tableOf(*model, MenuCommand::Acid, {acid});
    model->view.titleTyped = title;
    model->view.savePath = u"report.html";
    model->form.choose(MenuCommand::Report, Formula::One);
    const std::string saved = contentsOf(path);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(undated(saved), undated(model->view.written.at(u"report.html")));

    setEntry(Input::Sar, L"1.5");
    calculate();
    ASSERT_NE(results(), computed);
    openFile(path);
    EXPECT_EQ(entries(), typed);
    EXPECT_EQ(results(), computed);

    Model reopened;
    reopened.view.written[utf16(path)] = saved;
    reopened.view.openPath = utf16(path);
    reopened.form.choose(MenuCommand::OpenReport, Formula::One);
    ASSERT_TRUE(reopened.view.messages.empty());
    const Table t = tableOf(reopened, MenuCommand::Acid);
    openView(MenuCommand::Acid, [&t](HWND dialog) { expectDrawn(dialog, t); });
}

// A page that is not a report, and a report whose hidden block of entries is cut: each
// raises the model's message naming the file, and the window stays as it was.
TEST_F(ReportTest, WhatIsNotAReportOrIsDamagedIsRefusedAndChangesNothing) {
    calculate();
    const std::wstring good = folder + L"\\good.html";
    save(good);
    const std::string report = contentsOf(good);
    const std::size_t block = report.find("tarnovel-data");
    const std::size_t end = report.find("</template>", block);
    ASSERT_NE(end, std::string::npos) << "no block of entries found: this proves nothing";
    const std::pair<std::wstring, std::string> files[] = {
        {folder + L"\\not-a-report.html",
         "<!DOCTYPE html>\n<html><body><p>酸露点</p></body></html>\n"},
        {folder + L"\\damaged.html", report.substr(0, (block + end) / 2)},
    };
    setEntry(Input::Sar, L"1.5");
    calculate();
    const std::vector<std::wstring> before = entries(), shown = results();
    std::vector<std::u16string> reasons;
    for (const auto& [path, bytes] : files) {
        writeBytes(path, bytes);
        std::wstring message;
        openFile(path, &message);
        const ReportReading reading = readReport(bytes, NumberFormat{u'.', u','});
        ASSERT_FALSE(reading.report);
        EXPECT_EQ(message, wide(reportOpenFailedMessage(utf16(path), reading.reason)));
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(results(), shown);
        reasons.push_back(reading.reason);
    }
    EXPECT_NE(reasons[0], reasons[1]);
}

// The title block typed once is offered again in a new window (the same settings), and
// 打开计算书… starts in the folder the last report went to.
TEST_F(ReportTest, TheTitleBlockAndTheFolderAreKeptBetweenRuns) {
    calculate();
    const TitleBlock title = typedTitle();
    save(folder + L"\\a.html", [&title](HWND dialog) { typeTitle(dialog, title); });

    open(0);
    calculate();
    std::vector<std::u16string> fields;
    std::wstring basis, openedIn;
    guard.expectMenu(form->handle(), itemOf(MenuCommand::Report));
    guard.expect([&](HWND dialog) {
        for (int k = 0; k < static_cast<int>(titleFields.size()); ++k)
            fields.push_back(utf16(windowText(GetDlgItem(dialog, titleFieldId + k))));
        basis = windowText(GetDlgItem(dialog, titleBasisId));
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    rightClickResult();
    EXPECT_EQ(fields, std::vector<std::u16string>(title.fields.begin(), title.fields.end()));
    EXPECT_EQ(basis, wide(title.basis[0] + u"\r\n" + title.basis[1]));

    guard.expectMenu(form->handle(), itemOf(MenuCommand::OpenReport));
    guard.expect([&openedIn](HWND dialog) {
        openedIn = folderShown(dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    rightClickResult();
    EXPECT_EQ(CompareStringOrdinal(openedIn.c_str(), -1, folder.c_str(), -1, TRUE), CSTR_EQUAL)
        << narrow(openedIn);
}

// A kept folder since removed (or a setting damaged into no folder): the dialogs start in
// the documents folder, as with none kept.
TEST_F(ReportTest, AKeptFolderThatIsGoneFallsBackToTheDocumentsFolder) {
    calculate();
    writeSetting(settingsKey(), settings::folder, utf16(folder + L"\\没有的文件夹"));
    wchar_t* found = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &found)));
    const std::wstring documents = found;
    CoTaskMemFree(found);
    std::wstring openedIn;
    guard.expectMenu(form->handle(), itemOf(MenuCommand::OpenReport));
    guard.expect([&openedIn](HWND dialog) {
        openedIn = folderShown(dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    rightClickResult();
    EXPECT_EQ(CompareStringOrdinal(openedIn.c_str(), -1, documents.c_str(), -1, TRUE), CSTR_EQUAL)
        << narrow(openedIn);
}

TEST_F(ReportTest, TheSaveDialogStartsInTheFolderLastSavedTo) {
    calculate();
    save(folder + L"\\a.html");
    std::wstring start;
    save(folder + L"\\b.html", {}, nullptr, nullptr, &start);
    EXPECT_EQ(CompareStringOrdinal(start.c_str(), -1, folder.c_str(), -1, TRUE), CSTR_EQUAL)
        << narrow(start);
}

// The title block dialog: over the window, labelled as the report's fields, filled with what
// was kept. Esc cancels (no save dialog, nothing kept); in the basis Enter starts a new line;
// in a field Enter confirms, and the save dialog follows.
TEST_F(ReportTest, TheTitleDialogOffersWhatWasKeptAndTakesTheKeyboard) {
    calculate();
    writeSetting(settingsKey(), settings::titleKeys[0], u"一期工程");
    writeSetting(settingsKey(), settings::basis, u"甲\n乙\n");

    std::vector<std::wstring> labels;
    std::wstring project, basis;
    bool labelled = true, overOwner = false;
    guard.expectMenu(form->handle(), itemOf(MenuCommand::Report));
    guard.expect([&](HWND dialog) {
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), form->handle());
        RECT owner, shown;
        GetWindowRect(form->handle(), &owner);
        GetWindowRect(dialog, &shown);
        overOwner = std::abs((owner.left + owner.right) - (shown.left + shown.right)) <= 2 &&
                    std::abs((owner.top + owner.bottom) - (shown.top + shown.bottom)) <= 2;
        for (int k = 0; k < static_cast<int>(titleFields.size()); ++k) {
            const HWND label = GetDlgItem(dialog, titleLabelId + k);
            labels.push_back(windowText(label));
            // A screen reader names a field after the label just before it.
            labelled =
                labelled && GetWindow(GetDlgItem(dialog, titleFieldId + k), GW_HWNDPREV) == label;
        }
        project = windowText(GetDlgItem(dialog, titleFieldId));
        basis = windowText(GetDlgItem(dialog, titleBasisId));
        SetDlgItemTextW(dialog, titleFieldId + 1, L"JS-9");
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
    });
    rightClickResult();
    std::vector<std::wstring> expected;
    for (std::u16string_view f : titleFields)
        expected.push_back(wide(f));
    EXPECT_EQ(labels, expected);
    EXPECT_TRUE(labelled);
    EXPECT_TRUE(overOwner);
    EXPECT_EQ(project, L"一期工程");
    EXPECT_EQ(basis, L"甲\r\n乙");
    EXPECT_EQ(readSetting(settingsKey(), settings::titleKeys[1]), u"");

    bool stillOpen = false;
    guard.expectMenu(form->handle(), itemOf(MenuCommand::Report));
    guard.expect([&](HWND dialog) {
        const HWND lines = GetDlgItem(dialog, titleBasisId);
        SetFocus(lines);
        const int end = GetWindowTextLengthW(lines);
        SendMessageW(lines, EM_SETSEL, end, end);
        PostMessageW(lines, WM_KEYDOWN, VK_RETURN, 1);
        pump(dialog);
        stillOpen = IsWindowVisible(dialog);
        SendMessageW(lines, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"丙"));
        const HWND number = GetDlgItem(dialog, titleFieldId + 1);
        SetFocus(number);
        SetWindowTextW(number, L"JS-9");
        PostMessageW(number, WM_KEYDOWN, VK_RETURN, 1);
    });
    guard.expect([](HWND saveDialog) { PostMessageW(saveDialog, WM_COMMAND, IDCANCEL, 0); });
    rightClickResult();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(readSetting(settingsKey(), settings::titleKeys[1]), u"JS-9");
    EXPECT_EQ(readSetting(settingsKey(), settings::basis), u"甲\n乙\n丙\n");
}

// The registry: each key's '/' parts as subkeys, the last the value's name, a REG_SZ of the
// text as given, however long; a key never written reads as empty.
TEST(Settings, KeptInTheRegistryAsGiven) {
    const std::wstring root =
        L"Software\\Tarnovel-test-settings-" + std::to_wstring(GetCurrentProcessId());
    const std::pair<std::string_view, std::u16string> kept[] = {
        {"report/project", u"某电厂 2×660 MW 机组 <扩建> & 改造"},
        {"report/basis", u"甲\n乙\n"},
        {"report/folder", u"C:\\" + std::u16string(300, u'文')},
        {"window", u""},
        {"a/b/c", std::u16string(20000, u'7')},
    };
    for (const auto& [key, value] : kept)
        EXPECT_TRUE(writeSetting(root, key, value)) << key;
    for (const auto& [key, value] : kept)
        EXPECT_EQ(readSetting(root, key), value) << key;
    EXPECT_EQ(readSetting(root, "report/none"), u"");
    wchar_t text[64] = {};
    DWORD size = sizeof text;
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, (root + L"\\report").c_str(), L"basis", RRF_RT_REG_SZ,
                           nullptr, text, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, L"甲\n乙\n");
    RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
}

// A file read whole, every byte as it is; a file that is not there gives the system's words.
TEST(ReadWholeFile, EveryByteOrTheSystemsReason) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path =
        std::wstring(temp) + L"tarnovel-read-" + std::to_wstring(GetTickCount64());
    constexpr char start[] = "<!DOCTYPE html>\r\n\0\xff"; // a NUL, and no UTF-8
    std::string bytes(start, sizeof start - 1);
    bytes += std::string(std::size_t{200000}, 'x'); // more than one read takes
    writeBytes(path, bytes);
    const FileContents read = readWholeFile(utf16(path));
    DeleteFileW(path.c_str());
    ASSERT_TRUE(read.bytes);
    EXPECT_EQ(*read.bytes, bytes);
    EXPECT_TRUE(read.reason.empty());

    const FileContents missing = readWholeFile(utf16(path));
    EXPECT_FALSE(missing.bytes);
    EXPECT_EQ(missing.reason, utf16(systemWordsFor(ERROR_FILE_NOT_FOUND)));
}

} // namespace
