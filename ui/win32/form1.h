#pragma once

// Form1, the program's only window, in plain Win32. Data flows one way per press of "计算":
//   the eleven entries (the only store of inputs, never rewritten)
//     -> the form model (ui/form.h) and the Calculate command, through FormView below
//     -> the three result fields (the only store of outputs), or a modal message;
//        the model keeps that Calculate for 计算过程 until the next press.
// The controls are built from controlTable (ui/controls.h), placed in twips at the
// monitor's DPI; which control plays which role is the table's, what they do the model's.
// This class draws, turns window messages into the model's requests and fills the
// clipboard. "退出" and the close box make the Exit request, which program start binds to
// ending the program.

#include "ui/form.h"
#include "ui/win32/gdi.h"
#include "ui/win32/picture.h"

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Form1 final : private FormView {
public:
    // Builds the window, hidden, at `dpi`; 0 takes the DPI of the monitor it opens on.
    // Pictures, icon and manifest are resources of `instance`.
    explicit Form1(HINSTANCE instance, int dpi = 0);
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    HWND handle() const { return window_; }
    // The child window of the control table's row `name`; nullptr for a decorative
    // picture, which the window paints itself, and for a name the table does not hold.
    HWND control(std::string_view name) const;
    int dpi() const { return dpi_; }
    void show(int how);

    // "退出" and the close box call `request`.
    void onExitRequested(std::function<void()> request) { exitRequested_ = std::move(request); }
    // Numbers are read and written in this locale's format instead of the user's.
    void setLocaleName(std::wstring name) { localeName_ = std::move(name); }
    // What is kept between runs goes under HKEY_CURRENT_USER\`key` instead of the
    // program's own key, so that tests leave the user's settings alone.
    void setSettingsKey(std::wstring key) { settingsKey_ = std::move(key); }

private:
    std::u16string entryText(Input input) const override;
    void setEntryText(Input input, std::u16string_view text) override;
    std::u16string resultText(Formula formula) const override;
    void setResultText(Formula formula, std::u16string_view text) override;
    void setResultToolTip(Formula formula, std::u16string_view text) override;
    void showError(std::u16string_view message) override;
    void focusEntry(Input input) override;
    NumberFormat numberFormat() const override;
    void setClipboardText(std::u16string_view text) override;
    std::u16string clipboardText() const override;
    void markEntry(Input input, std::u16string_view caution) override;
    void showTable(const TableUpdate& first, const Recalculate& again) override;
    void requestExit() override;
    ReportTime localTime() const override;
    std::optional<TitleBlock> editTitleBlock(const TitleBlock& title) override;
    std::optional<std::u16string> chooseSavePath(std::u16string_view suggestedName,
                                                 std::u16string_view folder) override;
    std::optional<std::u16string> chooseOpenPath(std::u16string_view folder) override;
    FileContents readFile(std::u16string_view path) override;
    std::u16string setting(std::string_view key) const override;
    void setSetting(std::string_view key, std::u16string_view value) override;
    std::optional<std::u16string> writeFile(std::u16string_view path,
                                            std::string_view bytes) override;
    void showCoals(Form& form) override;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK childProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR form);

    void createControls();
    void arrangeTabOrder();
    // Places, fonts and pictures at `dpi`; the window's top-left corner moves to `at`.
    void applyDpi(int dpi, std::optional<POINT> at = std::nullopt);
    // The drawing of picture `name` for the DPI, and how many times its natural size it
    // is drawn at.
    std::pair<const Picture*, int> pictureAt(std::string_view name) const;
    RECT childRect(HWND child) const;
    TTTOOLINFOW resultTip(Formula formula) const;
    HWND entry(Input input) const { return control(entryControl(input).name); }
    HWND result(Formula formula) const { return control(resultControl(formula).field); }
    void paint(HDC dc) const;
    void paintResult(HWND field, HDC dc) const;
    void paintFrame(HWND frame, HDC dc) const;
    void drawPicture(const DRAWITEMSTRUCT& item) const;
    void openResultsMenu(POINT screen);
    void command(int id, int code, HWND from);

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HWND tooltip_ = nullptr;
    HWND lastFocus_ = nullptr; // given back when the window is active again
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
    std::map<std::string_view, HWND, std::less<>> controls_;
    std::map<int, std::string_view> names_; // by control id
    FontHandle song12_, song1425_, gui_;
    IconHandle smallIcon_, bigIcon_;
    // Both drawings of each picture; which one is drawn follows the DPI.
    std::map<std::string, Picture, std::less<>> pictures_;
    std::vector<std::pair<POINT, std::string_view>> decorations_; // painted by the window
    std::function<void()> exitRequested_;
    std::wstring localeName_;                          // empty: the user's
    std::wstring settingsKey_ = L"Software\\Tarnovel"; // under HKEY_CURRENT_USER
    // The entries marked by the checks, drawn on the tint's brush.
    std::set<HWND> marked_;
    std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter> cautionBrush_;
    Form form_{*this, u"\r\n"};
    // The results' menu last opened: its row and items, for the command it sends.
    Formula menuRow_ = Formula::One;
    std::vector<MenuItem> menuItems_;
};
