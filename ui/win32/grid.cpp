/*
 * Implements the coal grid as a window class whose procedure keeps one Grid per window in
 * GWLP_USERDATA, made at WM_NCCREATE from the model passed to CreateWindowExW and deleted at
 * WM_NCDESTROY. Grid::handle routes every message. The font leads to measure(), which fixes the
 * row height, label width and each coal column's left edge and width. updateScrollBars() then
 * clamps the scroll position to those sizes, and paint() draws from the same numbers. Keys and
 * clicks become the model's setCurrent and edit calls. An EDIT child made by beginEdit over the
 * current cell holds typing until endEdit writes it back, measures again and notifies the parent.
 */
#include "ui/win32/grid.h"

#include "ui/form.h"
#include "ui/win32/gdi.h"
#include "ui/win32/text.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t className[] = L"TarnovelCoalGrid";
constexpr int editId = 1;
// Subclass id given to SetWindowSubclass; editProc receives it back as `id` and uses it to remove
// itself.
constexpr UINT_PTR editSubclass = 1;
// The field over a cell lost the focus (lParam: that field): its text is kept once the
// focus has settled, never from inside the change.
constexpr UINT editLeft = WM_USER + 100;

// Owned by its window through GWLP_USERDATA. Layout fields hold defaults until the first
// measure(), which create() triggers.
class Grid {
public:
    Grid(HWND window, CoalComparison& model)
        : window_(window)
        , model_(model) {}

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Subclass procedure of the in-place field; the last argument is the Grid pointer passed to
    // SetWindowSubclass as reference data.
    static LRESULT CALLBACK editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR grid);

    void create();
    void setFont(HFONT font);
    // Row height, margins and each column's width from the texts it holds, each in the
    // font it is drawn in: a marked cell is as wide as its bold text.
    void measure();
    void updateScrollBars(bool refit = false);
    // Sets the view without bounds checks: updateScrollBars clamps both values to the content.
    void scrollTo(int topRow, int left);
    void ensureVisible(CellPlace place);
    int visibleRows() const;
    int viewWidth() const; // of the coals, right of the labels
    // In client coordinates, wherever the cell lies: rows above topRow_ get a negative top, and
    // column -1 is the label, which ignores scrollX_.
    RECT cellRect(int row, int column) const;
    std::optional<CellPlace> cellAt(POINT p) const;
    void move(int rows, int columns);
    void select(CellPlace place);

    void paint(HDC dc) const;
    static void frame(HDC dc, const RECT& r, int width, COLORREF ink);
    void paintCell(HDC dc, const RECT& r, const std::wstring& text, COLORREF background,
                   COLORREF ink, HFONT font) const;

    void beginEdit(std::optional<wchar_t> typed);
    void placeEdit();
    void endEdit(bool keep, int rows = 0, int columns = 0);
    // Sends WM_COMMAND to the parent with the grid's control id, `code` as the notification and
    // the grid as lParam.
    void notify(WORD code) const;
    void hover(POINT p);

    HWND window_;
    CoalComparison& model_;
    HFONT font_ = nullptr; // the parent's
    // A bold copy of font_, owned here and made again on each setFont; used for cells marked
    // Fault.
    FontHandle bold_;
    // Made in create(), destroyed at WM_DESTROY.
    HWND tooltip_ = nullptr;
    HWND edit_ = nullptr;
    // Meaningful only while edit_ is non-null.
    CellPlace editing_;
    // nullopt while the pointer is over no cell, so moving from one blank area to another changes
    // nothing.
    std::optional<CellPlace> hovered_;
    // The tooltip is handed tip_.data() as its text each time the hovered cell changes.
    std::wstring tip_;
    // line_ stays 1 (the cell border); the others are replaced by measure().
    int rowHeight_ = 20, padX_ = 6, line_ = 1, frame_ = 2;
    int labelWidth_ = 0;
    std::vector<int> left_, width_; // of the coal columns, from the first coal's left
    // topRow_ counts rows, scrollX_ counts pixels of coal columns hidden on the left.
    int topRow_ = 0, scrollX_ = 0;
    int wheel_ = 0; // what the wheel turned short of a whole row
    // SetScrollInfo can show or hide a bar, which sends WM_SIZE, which calls updateScrollBars
    // again; this flag makes that nested call return at once.
    bool updating_ = false;
};

void Grid::create() {
    tooltip_ = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE)), nullptr);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_SUBCLASS lets the tooltip watch the grid's mouse messages itself, and TTF_IDISHWND makes
    // the whole window one tool, whose text hover() swaps.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = tip_.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // A default font so that layout exists even before, or without, a WM_SETFONT from the parent.
    setFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

void Grid::setFont(HFONT font) {
    font_ = font;
    LOGFONTW f{};
    GetObjectW(font, sizeof f, &f);
    // Same face and size as the given font, only heavier; reset() deletes the previous bold font.
    f.lfWeight = FW_BOLD;
    bold_.reset(CreateFontIndirectW(&f));
    SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (edit_)
        SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    measure();
}

void Grid::measure() {
    const HDC dc = GetDC(window_);
    const HGDIOBJ previous = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, bold_.get());
    TEXTMETRICW boldMetrics{};
    GetTextMetricsW(dc, &boldMetrics);
    // Rows fit the taller of the two fonts. For tmHeight 16: frame_ = max(2, 2) = 2 and rowHeight_
    // = 16 + 8 + 1 = 25.
    const int height = std::max(metrics.tmHeight, boldMetrics.tmHeight);
    padX_ = std::max<int>(4, metrics.tmAveCharWidth);
    frame_ = std::max(2, height / 8);
    rowHeight_ = height + height / 2 + line_;
    // Wide enough for a tip of a few lines, however large the font.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 60 * metrics.tmAveCharWidth);

    const auto widthOf = [&](const std::u16string& text, HFONT font) {
        SelectObject(dc, font);
        RECT r{};
        const std::wstring w = wide(text);
        DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return static_cast<int>(r.right - r.left);
    };
    // Padding on both sides plus the cell's right border line.
    const int margins = 2 * padX_ + line_;
    labelWidth_ = 0;
    for (int r = 0; r < model_.rows(); ++r)
        labelWidth_ = std::max(labelWidth_, widthOf(model_.rowLabel(r), font_) + margins);
    // With tmAveCharWidth 7 (so padX_ 7, margins 15) no column is narrower than 56 + 15 = 71
    // pixels.
    const int narrowest = 8 * metrics.tmAveCharWidth + margins; // room to type into
    width_.assign(model_.columns(), narrowest);
    left_.assign(model_.columns(), 0);
    for (int c = 0; c < model_.columns(); ++c) {
        for (int r = 0; r < model_.rows(); ++r) {
            // Fault cells are drawn bold, so they are measured bold too.
            const HFONT font = model_.mark(r, c) == CellMark::Fault ? bold_.get() : font_;
            width_[c] = std::max(width_[c], widthOf(model_.cell(r, c), font) + margins);
        }
        // Left edges are running sums of widths: widths 71 and 90 give left_ 0 and 71.
        if (c > 0)
            left_[c] = left_[c - 1] + width_[c - 1];
    }
    // The DC's original font goes back before the DC is released.
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
    // A refit, since the content may have shrunk and a bar may no longer be needed.
    updateScrollBars(true);
}

int Grid::visibleRows() const {
    RECT client;
    GetClientRect(window_, &client);
    // Only whole rows count, and never fewer than one: a 130-pixel client with 25-pixel rows gives
    // 5, though a sixth partial row is drawn.
    return std::max(1, static_cast<int>(client.bottom) / rowHeight_);
}

int Grid::viewWidth() const {
    RECT client;
    GetClientRect(window_, &client);
    return std::max(0, static_cast<int>(client.right) - labelWidth_);
}

// Showing a bar changes the client area, and so the other bar's page: a second pass
// settles it. `refit`: from no bars, so that a bar shown for an earlier size or content
// does not keep itself needed by the room it takes.
void Grid::updateScrollBars(bool refit) {
    // Reentered from WM_SIZE while a bar is being shown or hidden: the outer call finishes the
    // work.
    if (updating_)
        return;
    updating_ = true;
    // Hiding both bars first measures the need for each against the full client area.
    if (refit)
        ShowScrollBar(window_, SB_BOTH, FALSE);
    const int contentWidth = std::accumulate(width_.begin(), width_.end(), 0);
    // At most three passes; it stops as soon as setting the bars leaves the client rectangle
    // unchanged.
    for (int pass = 0; pass < 3; ++pass) {
        RECT before;
        GetClientRect(window_, &before);
        // With 10 rows and 5 visible, topRow_ can go no further than 5, so the last row sits at
        // the bottom.
        topRow_ = std::clamp(topRow_, 0, std::max(0, model_.rows() - visibleRows()));
        scrollX_ = std::clamp(scrollX_, 0, std::max(0, contentWidth - viewWidth()));
        // The range is in rows and the page is the visible rows; when the page covers the whole
        // range the system hides the bar.
        SCROLLINFO v{sizeof v,
                     SIF_RANGE | SIF_PAGE | SIF_POS,
                     0,
                     model_.rows() - 1,
                     static_cast<UINT>(visibleRows()),
                     topRow_,
                     0};
        SetScrollInfo(window_, SB_VERT, &v, TRUE);
        // The horizontal bar works in pixels of coal content; the labels are outside it.
        SCROLLINFO h{sizeof h,
                     SIF_RANGE | SIF_PAGE | SIF_POS,
                     0,
                     std::max(0, contentWidth - 1),
                     static_cast<UINT>(viewWidth()),
                     scrollX_,
                     0};
        SetScrollInfo(window_, SB_HORZ, &h, TRUE);
        RECT after;
        GetClientRect(window_, &after);
        if (EqualRect(&before, &after))
            break;
    }
    updating_ = false;
}

void Grid::scrollTo(int topRow, int left) {
    // The field over a cell would end up over the labels: what it holds is kept first.
    endEdit(true);
    // endEdit may already have scrolled to the current cell; the requested position replaces that.
    topRow_ = topRow;
    scrollX_ = left;
    updateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
}

void Grid::ensureVisible(CellPlace place) {
    const int rows = visibleRows();
    int top = topRow_;
    // With 5 visible rows, top 0 and row 7, top becomes 3, so row 7 is the last one shown.
    if (place.row < top)
        top = place.row;
    else if (place.row >= top + rows)
        top = place.row - rows + 1;
    int left = scrollX_;
    // A label (column -1) needs no sideways scroll.
    if (place.column >= 0 && place.column < static_cast<int>(width_.size())) {
        const int from = left_[place.column], to = from + width_[place.column];
        if (from < left)
            left = from;
        else if (to > left + viewWidth())
            left = std::min(from, to - viewWidth());
    }
    if (top != topRow_ || left != scrollX_) {
        topRow_ = top;
        scrollX_ = left;
        // The bars change only when the view moved.
        updateScrollBars();
    }
    // Redrawn either way, since the current cell's frame has moved.
    InvalidateRect(window_, nullptr, FALSE);
}

RECT Grid::cellRect(int row, int column) const {
    const int top = (row - topRow_) * rowHeight_;
    if (column < 0)
        return {0, top, labelWidth_, top + rowHeight_};
    // With labelWidth_ 60, left_[1] 71 and scrollX_ 30, column 1 starts at 101.
    const int left = labelWidth_ + left_[column] - scrollX_;
    return {left, top, left + width_[column], top + rowHeight_};
}

std::optional<CellPlace> Grid::cellAt(POINT p) const {
    const int row = topRow_ + p.y / rowHeight_;
    // Integer division truncates towards zero, so a y of -10 would still give topRow_; hence the
    // explicit sign test.
    if (p.y < 0 || row >= model_.rows())
        return std::nullopt;
    // Any point left of the labels' edge is that row's label, whatever the horizontal scroll.
    if (p.x < labelWidth_)
        return CellPlace{row, -1};
    const int x = p.x - labelWidth_ + scrollX_;
    for (int c = 0; c < static_cast<int>(width_.size()); ++c)
        if (x >= left_[c] && x < left_[c] + width_[c])
            return CellPlace{row, c};
    // Right of the last column there is no cell.
    return std::nullopt;
}

void Grid::select(CellPlace place) {
    model_.setCurrent(place);
    // The place the model reports back, not the one asked for, is scrolled to: the model decides
    // what a place out of range becomes.
    ensureVisible(model_.current());
}

void Grid::move(int rows, int columns) {
    const CellPlace at = model_.current();
    // Relative to the model's current cell; the sum is passed on unchecked and left to the model.
    select({at.row + rows, at.column + columns});
}

void Grid::paintCell(HDC dc, const RECT& r, const std::wstring& text, COLORREF background,
                     COLORREF ink, HFONT font) const {
    SetBkColor(dc, background);
    // ETO_OPAQUE with no text fills the rectangle in the background colour, needing no brush.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    // The lines between cells: the right and bottom edge of each.
    SetBkColor(dc, GetSysColor(COLOR_BTNSHADOW));
    // Lines are drawn inside each cell's own rectangle, so neighbours never draw over one another.
    const RECT right{r.right - line_, r.top, r.right, r.bottom};
    const RECT bottom{r.left, r.bottom - line_, r.right, r.bottom};
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &right, nullptr, 0, nullptr);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &bottom, nullptr, 0, nullptr);
    // The text stays clear of the padding on both sides and of the two border lines.
    RECT inside{r.left + padX_, r.top, r.right - line_ - padX_, r.bottom - line_};
    SelectObject(dc, font);
    SetTextColor(dc, ink);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inside,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
}

// A frame `width` wide just inside `r`.
void Grid::frame(HDC dc, const RECT& r, int width, COLORREF ink) {
    SetBkColor(dc, ink);
    // Four strips inside the rectangle: top, bottom, left, right; they overlap at the corners.
    const RECT sides[] = {{r.left, r.top, r.right, r.top + width},
                          {r.left, r.bottom - width, r.right, r.bottom},
                          {r.left, r.top, r.left + width, r.bottom},
                          {r.right - width, r.top, r.right, r.bottom}};
    for (const RECT& side : sides)
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &side, nullptr, 0, nullptr);
}

void Grid::paint(HDC dc) const {
    RECT client;
    GetClientRect(window_, &client);
    // SaveDC and RestoreDC undo the font, colours, background mode and clipping set below.
    const int saved = SaveDC(dc);
    // DrawText then leaves the fill made by paintCell under the text.
    SetBkMode(dc, TRANSPARENT);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    // One row more than visibleRows() counts, for the partly shown row at the bottom.
    const int lastRow =
        std::min(model_.rows(), topRow_ + static_cast<int>(client.bottom) / rowHeight_ + 1);
    const CellPlace current = model_.current();

    // The coals, clipped at the labels' edge, which they pass under.
    IntersectClipRect(dc, labelWidth_, 0, client.right, client.bottom);
    for (int r = topRow_; r < lastRow; ++r)
        for (int c = 0; c < model_.columns(); ++c) {
            const RECT cell = cellRect(r, c);
            // Cells entirely under the labels or past the right edge are skipped.
            if (cell.right <= labelWidth_ || cell.left >= client.right)
                continue;
            const CellMark mark = model_.mark(r, c);
            // A Caution mark overrides the colour that tells editable rows from read-only ones.
            const COLORREF background = mark == CellMark::Caution ? colour(cautionColour)
                                        : model_.editable(r)      ? GetSysColor(COLOR_WINDOW)
                                                                  : GetSysColor(COLOR_BTNFACE);
            const bool fault = mark == CellMark::Fault;
            paintCell(dc, cell, wide(model_.cell(r, c)), background,
                      fault ? colour(markedRowColour) : GetSysColor(COLOR_WINDOWTEXT),
                      fault ? bold_.get() : font_);
            if (r == current.row && c == current.column)
                frame(dc, cell, frame_, GetSysColor(COLOR_HIGHLIGHT));
            // Framed in its colour too, inside the current cell's frame: an empty cell at
            // fault shows.
            if (fault)
                frame(dc,
                      {cell.left + frame_, cell.top + frame_, cell.right - frame_,
                       cell.bottom - frame_},
                      line_, colour(markedRowColour));
        }
    // Clipping removed so that the labels, drawn last, cover the coals' left edge.
    SelectClipRgn(dc, nullptr);
    for (int r = topRow_; r < lastRow; ++r)
        paintCell(dc, cellRect(r, -1), wide(model_.rowLabel(r)), GetSysColor(COLOR_BTNFACE),
                  GetSysColor(COLOR_BTNTEXT), font_);
    RestoreDC(dc, saved);
}

LRESULT CALLBACK Grid::editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                DWORD_PTR data) {
    auto* grid = reinterpret_cast<Grid*>(data);
    switch (message) {
    case WM_GETDLGCODE:
        // Enter, Tab and Esc are the field's, not the dialog's.
        return DefSubclassProc(edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN:
            // Enter keeps the text and moves down one row; Tab moves one column right, or left
            // with Shift (a negative GetKeyState means down). These return without
            // DefSubclassProc, since endEdit has already destroyed the field.
            grid->endEdit(true, 1, 0);
            return 0;
        case VK_TAB:
            grid->endEdit(true, 0, GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
            return 0;
        case VK_ESCAPE:
            grid->endEdit(false);
            return 0;
        default:
            break;
        }
        break;
    case WM_CHAR:
        // Enter, Tab and the Esc character also arrive as WM_CHAR.
        if (wParam == L'\r' || wParam == L'\t' || wParam == 0x1B)
            return 0; // no beep for the keys above
        break;
    case WM_KILLFOCUS:
        // The field's own handle goes with the message, so the grid can ignore a post about a
        // field already ended or replaced.
        PostMessageW(grid->window_, editLeft, 0, reinterpret_cast<LPARAM>(edit));
        break;
    case WM_NCDESTROY:
        // The subclass goes with the field's last message.
        RemoveWindowSubclass(edit, &Grid::editProc, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

void Grid::beginEdit(std::optional<wchar_t> typed) {
    // Any earlier edit is kept first; its move(0, 0) leaves the current cell where the model puts
    // it.
    endEdit(true);
    const CellPlace at = model_.current();
    // Labels and rows the model makes read-only are not edited.
    if (at.column < 0 || at.column >= model_.columns() || !model_.editable(at.row))
        return;
    ensureVisible(at);
    editing_ = at;
    const std::wstring text =
        typed ? std::wstring(1, *typed) : wide(model_.cell(at.row, at.column));
    // Made at zero size and hidden, then placed and shown.
    edit_ = CreateWindowExW(0, L"EDIT", text.c_str(), WS_CHILD | ES_AUTOHSCROLL, 0, 0, 0, 0,
                            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(editId)),
                            reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE)),
                            nullptr);
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0); // no limit on what is typed or pasted
    // The Grid pointer becomes the reference data editProc receives.
    SetWindowSubclass(edit_, &Grid::editProc, editSubclass, reinterpret_cast<DWORD_PTR>(this));
    placeEdit();
    // A key typed replaces the cell's text, as in a spreadsheet; F2 and Enter keep it.
    if (typed)
        SendMessageW(edit_, EM_SETSEL, 1, 1);
    else
        SendMessageW(edit_, EM_SETSEL, 0, -1);
    ShowWindow(edit_, SW_SHOW);
    // The grid's WM_KILLFOCUS, sent by this, redraws it.
    SetFocus(edit_);
}

// Inside the current cell's frame, the text where the cell draws it.
void Grid::placeEdit() {
    if (!edit_)
        return;
    const RECT cell = cellRect(editing_.row, editing_.column);
    const HDC dc = GetDC(edit_);
    const HGDIOBJ previous = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(edit_, dc);
    // Two pixels taller than the font's height.
    const int height = metrics.tmHeight + 2;
    // One pixel inside the current cell's frame.
    const int inset = frame_ + 1;
    // Centred above the bottom border line: a cell from 25 to 50 with an 18-pixel field gives 25 +
    // (50 - 1 - 25 - 18) / 2 = 28.
    const int top = cell.top + (cell.bottom - line_ - cell.top - height) / 2;
    MoveWindow(edit_, cell.left + inset, top, cell.right - cell.left - 2 * inset, height, TRUE);
    // Text then starts where the cell draws it: padX_ 7 less inset 3 leaves a 4-pixel margin.
    SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELPARAM(std::max(0, padX_ - inset), 0));
}

void Grid::endEdit(bool keep, int rows, int columns) {
    if (!edit_)
        return;
    // Cleared before anything else, so calls made during the steps below (focus messages, a posted
    // editLeft) find no field and return.
    const HWND edit = std::exchange(edit_, nullptr);
    // Read before the window is destroyed.
    const std::wstring text = windowText(edit);
    // Focus goes back to the grid rather than being left on a destroyed window.
    if (GetFocus() == edit)
        SetFocus(window_);
    DestroyWindow(edit);
    if (keep) {
        model_.edit(editing_.row, editing_.column, utf16(text));
        measure(); // the text may be wider, or the column's results gone
    }
    // Always called, even with (0, 0): the current cell is selected again and scrolled into view,
    // also after Esc.
    move(rows, columns);
    if (keep)
        notify(gridEdited);
}

// lParam is the grid, as a child control's notification gives it.
void Grid::notify(WORD code) const {
    SendMessageW(GetParent(window_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_), code),
                 reinterpret_cast<LPARAM>(window_));
}

// The tip follows the cell under the mouse: the one shown goes, the next cell's comes
// after the usual pause.
void Grid::hover(POINT p) {
    const std::optional<CellPlace> at = cellAt(p);
    // The same cell, or still none, keeps the shown tip; otherwise each mouse move would restart
    // it.
    if (at == hovered_)
        return;
    hovered_ = at;
    tip_.clear();
    // Labels and places with no cell get empty text, so no tip is shown.
    if (at && at->column >= 0)
        tip_ = wide(model_.toolTip(at->row, at->column));
    // The tip showing goes at once; the new text comes with the tooltip's own delay.
    SendMessageW(tooltip_, TTM_POP, 0, 0);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = tip_.data();
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

LRESULT Grid::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        create();
        return 0;
    case WM_SETFONT:
        setFont(reinterpret_cast<HFONT>(wParam));
        // The field is placed again, since the row height and margins may have changed.
        placeEdit();
        // LOWORD of lParam is WM_SETFONT's redraw flag.
        if (LOWORD(lParam))
            InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
        // A refit: at a new size, bars shown for the old one may no longer be needed.
        updateScrollBars(true);
        placeEdit();
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    case WM_PAINT: {
        // Drawn off screen and copied at once: no flicker while the coals scroll.
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window_, &ps);
        RECT client;
        GetClientRect(window_, &client);
        const HDC buffer = CreateCompatibleDC(dc);
        // At least 1 × 1, so the bitmap can be made even when the client area is empty.
        const HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<int>(client.right, 1),
                                                      std::max<int>(client.bottom, 1));
        const HGDIOBJ previous = SelectObject(buffer, bitmap);
        paint(buffer);
        BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
        SelectObject(buffer, previous);
        DeleteObject(bitmap);
        DeleteDC(buffer);
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        // No buffer here: the caller's DC is drawn into directly.
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_GETDLGCODE: {
        // The arrows and characters move and edit; Enter edits. Tab and Esc stay the
        // dialog's.
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        // lParam may be null; only Enter among WM_KEYDOWN messages is claimed, so the dialog's
        // default button is not pressed.
        if (const auto* msg = reinterpret_cast<const MSG*>(lParam);
            msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
            move(0, -1);
            return 0;
        case VK_RIGHT:
            move(0, 1);
            return 0;
        case VK_UP:
            move(-1, 0);
            return 0;
        case VK_DOWN:
            move(1, 0);
            return 0;
        case VK_PRIOR:
            // Page Up and Page Down move the current cell by one screen of whole rows.
            move(-visibleRows(), 0);
            return 0;
        case VK_NEXT:
            move(visibleRows(), 0);
            return 0;
        case VK_HOME:
            select({model_.current().row, 0});
            return 0;
        case VK_END:
            select({model_.current().row, model_.columns() - 1});
            return 0;
        case VK_F2:
        case VK_RETURN:
            beginEdit(std::nullopt);
            return 0;
        case 'V':
            // Without Ctrl, 'V' goes to DefWindowProc, and its WM_CHAR then starts an edit.
            if (GetKeyState(VK_CONTROL) < 0) {
                notify(gridPasteRequested);
                return 0;
            }
            break;
        default:
            break;
        }
        break;
    case WM_CHAR:
        // A character typed starts the edit with it; control characters (Ctrl+V's too) do not.
        // What an input method sends after the first character was queued for the grid
        // before the field took the focus: it goes on into the field.
        if (edit_)
            return SendMessageW(edit_, WM_CHAR, wParam, lParam);
        // Control characters and DEL start no edit; Ctrl+V's WM_CHAR is below 0x20.
        if (wParam >= 0x20 && wParam != 0x7F)
            beginEdit(static_cast<wchar_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A click anywhere ends an edit, keeping its text, before choosing a cell.
        endEdit(true);
        SetFocus(window_);
        const std::optional<CellPlace> at = cellAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (!at)
            return 0;
        // On a label: that row, in the current coal.
        select({at->row, at->column >= 0 ? at->column : model_.current().column});
        // A double-click on a label only selects.
        if (message == WM_LBUTTONDBLCLK && at->column >= 0)
            beginEdit(std::nullopt);
        return 0;
    }
    case WM_MOUSEMOVE:
        hover({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // break, not return: DefWindowProc also gets the move.
        break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        // Partial deltas add up: three deltas of 40 make one notch of 120. The % keeps the sign,
        // so a -50 waits for more.
        wheel_ += GET_WHEEL_DELTA_WPARAM(wParam);
        const int notches = wheel_ / WHEEL_DELTA;
        wheel_ %= WHEEL_DELTA;
        // One notch is three rows, or three paddings sideways; a positive delta scrolls up or
        // right.
        if (message == WM_MOUSEWHEEL)
            scrollTo(topRow_ - 3 * notches, scrollX_);
        else
            scrollTo(topRow_, scrollX_ + notches * 3 * padX_);
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const bool vertical = message == WM_VSCROLL;
        SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(window_, vertical ? SB_VERT : SB_HORZ, &info);
        // Vertical scrolling counts rows, horizontal counts pixels, three paddings per line.
        const int line = vertical ? 1 : 3 * padX_;
        const int page = static_cast<int>(info.nPage);
        int at = info.nPos;
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            at -= line;
            break;
        case SB_LINEDOWN:
            at += line;
            break;
        case SB_PAGEUP:
            at -= page;
            break;
        case SB_PAGEDOWN:
            at += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // nTrackPos gives the full 32-bit thumb position, not the 16 bits in wParam.
            at = info.nTrackPos;
            break;
        case SB_TOP:
            at = info.nMin;
            break;
        case SB_BOTTOM:
            // Past the last start row; updateScrollBars clamps it.
            at = info.nMax;
            break;
        default:
            // Other codes, such as SB_ENDSCROLL, move nothing.
            return 0;
        }
        if (vertical)
            scrollTo(at, scrollX_);
        else
            scrollTo(topRow_, at);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The look depends on whether the grid has the focus.
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case editLeft:
        // Ends the edit only if this field is still the one open and the focus has not come back
        // to it.
        if (edit_ && reinterpret_cast<HWND>(lParam) == edit_ && GetFocus() != edit_)
            endEdit(true);
        return 0;
    case gridReload:
        endEdit(true);
        // After endEdit, whose measure() ran only when a field was open; this one always runs.
        measure();
        ensureVisible(model_.current());
        return 0;
    case gridEndEdit:
        // wParam nonzero keeps the text.
        endEdit(wParam != FALSE);
        return 0;
    case gridGetContentSize: {
        auto* size = reinterpret_cast<SIZE*>(lParam);
        // Every coal's width plus the labels, independent of scrolling.
        size->cx = labelWidth_ + std::accumulate(width_.begin(), width_.end(), 0);
        size->cy = model_.rows() * rowHeight_;
        return TRUE;
    }
    case gridGetCell: {
        auto* cell = reinterpret_cast<GridCellInfo*>(lParam);
        // Column -1 is accepted as the row's label.
        if (cell->row < 0 || cell->row >= model_.rows() || cell->column < -1 ||
            cell->column >= model_.columns())
            return FALSE;
        cell->text = wide(cell->column < 0 ? model_.rowLabel(cell->row)
                                           : model_.cell(cell->row, cell->column));
        // The rectangle is given even for a cell scrolled out of view.
        cell->rect = cellRect(cell->row, cell->column);
        return TRUE;
    }
    case WM_DESTROY:
        DestroyWindow(tooltip_);
        tooltip_ = nullptr;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries lpCreateParams; anything earlier finds no Grid
    // and goes to DefWindowProc.
    if (message == WM_NCCREATE) {
        auto* model = static_cast<CoalComparison*>(
            reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(new Grid(window, *model)));
    }
    auto* grid = reinterpret_cast<Grid*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // After WM_NCDESTROY the Grid is gone, so the message ends in DefWindowProc.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete grid;
        grid = nullptr;
    }
    return grid ? grid->handle(message, wParam, lParam)
                : DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

// Registers the class on the first call for this instance; later calls find it with
// GetClassInfoExW.
HWND createCoalGrid(HWND parent, int id, CoalComparison& model) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!GetClassInfoExW(instance, className, &windowClass)) {
        // CS_DBLCLKS, or the window never receives WM_LBUTTONDBLCLK.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &windowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = className;
        RegisterClassExW(&windowClass);
    }
    // Created at zero size for the parent to place; &model reaches windowProc as lpCreateParams.
    return CreateWindowExW(WS_EX_CLIENTEDGE, className, L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL, 0, 0, 0, 0,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                           &model);
}
