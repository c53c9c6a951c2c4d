#pragma once

// The legacy form as data, shared by the Qt and the Win32 window: one row per control,
// named as the form's designer named it, in twips (15 to a pixel at 96 DPI), positions
// relative to the container. Texts are UTF-16, as both toolkits hold them; the entries'
// default texts are the entries' table's (calc/entries.h). Pictures are named neutrally;
// each window finds the drawing its own way (Qt resources, Win32 resources). This file is
// the only place, with the window tests that hold the layout to it, where the designer's
// names stand: everywhere else a control is named by its role (the tables at the end).

#include "calc/entries.h"

#include <array>
#include <string_view>

enum class ControlKind { Frame, Label, Entry, Result, Button, Picture };

enum class FontKind {
    Song12,   // "宋体" 12 pt
    Song1425, // "宋体" 14.25 pt
    Default,  // the window's default font
};

struct ControlRow {
    std::string_view name; // control name, with its index for control arrays
    ControlKind kind;
    std::string_view container; // empty: the window's client area
    int left, top, width, height;
    std::u16string_view text; // caption or default text
    FontKind font = FontKind::Song12;
    int tabIndex = -1;           // -1: takes no place in the tab order
    std::string_view buddy = {}; // caption labels: the field they name
    std::u16string_view tooltip = {};
    std::string_view picture = {}; // pictures: the drawing shown
    // Pictures: what a screen reader says. Empty for a decorative picture.
    std::u16string_view accessibleName = {};
};

inline constexpr int twipsPerInch = 1440;

// Twips to the nearest pixel at `dpi` (96: Qt's logical pixels). Some rows sit at a third
// of a pixel.
constexpr int twipsToPixels(int twips, int dpi) {
    return (twips * dpi * 2 + twipsPerInch) / (twipsPerInch * 2);
}

inline constexpr std::u16string_view windowCaption = u"Tarnovel";
// The legacy form's client area, in twips: 834 × 386 pixels at 96 DPI.
inline constexpr int clientWidth = 12510, clientHeight = 5790;
// Drawn at natural size at the top-left corner of the client area, under the frames.
inline constexpr std::string_view backgroundPicture = "background";

using K = ControlKind;

// Containers come before what they hold.
// clang-format off
inline constexpr std::array<ControlRow, 48> controlTable{{
    {"Frame1", K::Frame, "", 360, 240, 5535, 5295, u"烟气资料", FontKind::Song12, 0},
    {"Frame2", K::Frame, "", 6000, 240, 6015, 1935, u"锅炉资料", FontKind::Song1425, 1},
    {"Frame3", K::Frame, "", 6000, 2280, 6015, 2055, u"烟气酸露点温度", FontKind::Song12, 31},
    {"Command1", K::Button, "", 6120, 4440, 2775, 495, u"计算", FontKind::Song12, 41},
    {"Command3", K::Button, "", 6120, 5160, 2775, 495, u"退出", FontKind::Song12, 42},
    {"Image4", K::Picture, "", 9120, 4440, 2880, 1215, u"", FontKind::Song12, -1, {}, {}, "decoration"},

    {"Label1", K::Label, "Frame1", 240, 480, 1695, 255, u"全水分（Mt）", FontKind::Song12, -1, "Text1"},
    {"Text1", K::Entry, "Frame1", 3720, 480, 1095, 375, entryOf(Input::Mt).defaultText, FontKind::Song12, 10},
    {"Label9(0)", K::Label, "Frame1", 4920, 480, 255, 375, u"%"},
    {"Label2", K::Label, "Frame1", 240, 1060, 2175, 255, u"收到基灰分（Aar）", FontKind::Song12, -1, "Text2"},
    {"Text2", K::Entry, "Frame1", 3720, 1060, 1095, 375, entryOf(Input::Aar).defaultText, FontKind::Song12, 11},
    {"Label9(1)", K::Label, "Frame1", 4920, 1060, 255, 375, u"%"},
    {"Label3", K::Label, "Frame1", 240, 1660, 1935, 255, u"收到基碳（Car）", FontKind::Song12, -1, "Text3"},
    {"Text3", K::Entry, "Frame1", 3720, 1660, 1095, 375, entryOf(Input::Car).defaultText, FontKind::Song12, 12},
    {"Label9(3)", K::Label, "Frame1", 4920, 1660, 255, 375, u"%"},
    {"Label4", K::Label, "Frame1", 240, 2260, 1935, 255, u"收到基氢（Har）", FontKind::Song12, -1, "Text4"},
    {"Text4", K::Entry, "Frame1", 3720, 2260, 1095, 375, entryOf(Input::Har).defaultText, FontKind::Song12, 13},
    {"Label9(4)", K::Label, "Frame1", 4920, 2260, 255, 375, u"%"},
    {"Label5", K::Label, "Frame1", 240, 2860, 1815, 255, u"收到基氧（Oar）", FontKind::Song12, -1, "Text5"},
    {"Text5", K::Entry, "Frame1", 3720, 2860, 1095, 375, entryOf(Input::Oar).defaultText, FontKind::Song12, 14},
    {"Label9(5)", K::Label, "Frame1", 4920, 2860, 255, 375, u"%"},
    {"Label6", K::Label, "Frame1", 240, 3460, 1935, 375, u"收到基氮（Nar）", FontKind::Song12, -1, "Text6"},
    {"Text6", K::Entry, "Frame1", 3720, 3460, 1095, 375, entryOf(Input::Nar).defaultText, FontKind::Song12, 15},
    {"Label9(7)", K::Label, "Frame1", 4920, 3460, 255, 375, u"%"},
    {"Label7", K::Label, "Frame1", 240, 4060, 2055, 255, u"收到基硫（St,ar）", FontKind::Song12, -1, "Text7"},
    {"Text7", K::Entry, "Frame1", 3720, 4060, 1095, 375, entryOf(Input::Sar).defaultText, FontKind::Song12, 16},
    {"Label9(6)", K::Label, "Frame1", 4920, 4060, 255, 375, u"%"},
    {"Label8", K::Label, "Frame1", 240, 4660, 3375, 255, u"收到基低位发热量（Qet,ar）", FontKind::Song12, -1, "Text8"},
    {"Text8", K::Entry, "Frame1", 3720, 4660, 1095, 375, entryOf(Input::Qnet).defaultText, FontKind::Song12, 17},
    {"Label10", K::Label, "Frame1", 4920, 4680, 615, 375, u"kJ/kg", FontKind::Default},

    {"Label11", K::Label, "Frame2", 120, 480, 3375, 495, u"除尘器出口空气过量系数（α）", FontKind::Song12, -1, "Text9"},
    {"Text9", K::Entry, "Frame2", 4560, 360, 975, 375, entryOf(Input::alpha).defaultText, FontKind::Song12, 28},
    {"Label12", K::Label, "Frame2", 120, 960, 3135, 375, u"SO2转化系数（Ks）", FontKind::Song12, -1, "Text10"},
    {"Text10", K::Entry, "Frame2", 4560, 840, 975, 375, entryOf(Input::Ks).defaultText, FontKind::Song12, 29},
    {"Label13", K::Label, "Frame2", 120, 1440, 2295, 375, u"飞灰系数（Ka）", FontKind::Song12, -1, "Text11",
     u"循环流化床飞灰系数一般0.6-0.8，一般取0.7"},
    {"Text11", K::Entry, "Frame2", 4560, 1320, 975, 375, entryOf(Input::Ka).defaultText, FontKind::Song12, 30},

    {"Label14", K::Label, "Frame3", 240, 360, 855, 375, u"公式一", FontKind::Song12, -1, "Text12"},
    {"Text12", K::Result, "Frame3", 1440, 360, 975, 375, u"", FontKind::Song12, 35},
    {"Label17(0)", K::Label, "Frame3", 2520, 360, 495, 375, u"℃"},
    {"Image1", K::Picture, "Frame3", 3000, 360, 2880, 345, u"", FontKind::Song12, -1, {}, {}, "formula1",
     u"公式一：Δt = t_KOH + 201.5 ∛(s^n) / 1.25 α^y H^(A^n)"},
    {"Label15", K::Label, "Frame3", 240, 960, 855, 375, u"公式二", FontKind::Song12, -1, "Text13"},
    {"Text13", K::Result, "Frame3", 1440, 960, 975, 375, u"", FontKind::Song12, 36},
    {"Label17(1)", K::Label, "Frame3", 2520, 960, 495, 375, u"℃"},
    {"Image2", K::Picture, "Frame3", 3000, 960, 2880, 375, u"", FontKind::Song12, -1, {}, {}, "formula2",
     u"公式二：Δt = t_KOH + 125 ∛(s^n) / 1.05 α^y H^(A^n)"},
    {"Label16", K::Label, "Frame3", 240, 1560, 735, 255, u"公式三", FontKind::Song12, -1, "Text14"},
    {"Text14", K::Result, "Frame3", 1440, 1560, 975, 375, u"", FontKind::Song12, 37},
    {"Label17(2)", K::Label, "Frame3", 2520, 1560, 495, 375, u"℃"},
    {"Image3", K::Picture, "Frame3", 3000, 1560, 2880, 345, u"", FontKind::Song12, -1, {}, {}, "formula3",
     u"公式三：Δt = t_KOH + 201.5 ∛(s^n) / 1.23 α^y H^(A^n)"},
}};
// clang-format on

// The row of a control, by name; nullptr for a name the table does not hold.
constexpr const ControlRow* findControl(std::string_view name) {
    for (const ControlRow& row : controlTable)
        if (row.name == name)
            return &row;
    return nullptr;
}

// The caption label that names a field (its buddy), or nullptr.
constexpr const ControlRow* captionOf(std::string_view field) {
    for (const ControlRow& row : controlTable)
        if (row.buddy == field)
            return &row;
    return nullptr;
}

// The controls by the role each plays: the entries by the input they fill, the results'
// rows by formula, the buttons by what they do, the frames by what they hold.
inline constexpr std::array<std::string_view, 11> entryControls{"Text1", "Text2",  "Text3", "Text4",
                                                                "Text5", "Text6",  "Text7", "Text8",
                                                                "Text9", "Text10", "Text11"};

// A result's row: its field, its name ("公式一"), its unit ("℃") and its formula's picture.
struct ResultControls {
    std::string_view field, name, unit, picture;
};
inline constexpr std::array<ResultControls, 3> resultControls{{
    {"Text12", "Label14", "Label17(0)", "Image1"},
    {"Text13", "Label15", "Label17(1)", "Image2"},
    {"Text14", "Label16", "Label17(2)", "Image3"},
}};

enum class Button { Calculate, Exit };
inline constexpr std::array<std::string_view, 2> buttonControls{"Command1", "Command3"};

inline constexpr std::string_view fuelFrame = "Frame1", boilerFrame = "Frame2",
                                  resultsFrame = "Frame3";

constexpr const ControlRow& entryControl(Input input) {
    return *findControl(entryControls[indexOf(input)]);
}

constexpr const ResultControls& resultControl(Formula formula) {
    return resultControls[static_cast<std::size_t>(formula)];
}

constexpr const ControlRow& buttonControl(Button button) {
    return *findControl(buttonControls[static_cast<std::size_t>(button)]);
}

namespace detail {
// Whether the table holds a control `name` of `kind`. A loop of its own, not findControl():
// under the sanitizers GCC cannot compare a pointer into the table with null at compile time.
constexpr bool holds(std::string_view name, ControlKind kind) {
    for (const ControlRow& row : controlTable)
        if (row.name == name)
            return row.kind == kind;
    return false;
}

// Every role names a control of the table, of the kind the role needs.
constexpr bool rolesNameTheirControls() {
    for (std::string_view name : entryControls)
        if (!holds(name, ControlKind::Entry))
            return false;
    for (const ResultControls& r : resultControls)
        if (!holds(r.field, ControlKind::Result) || !holds(r.name, ControlKind::Label) ||
            !holds(r.unit, ControlKind::Label) || !holds(r.picture, ControlKind::Picture))
            return false;
    for (std::string_view name : buttonControls)
        if (!holds(name, ControlKind::Button))
            return false;
    for (std::string_view name : {fuelFrame, boilerFrame, resultsFrame})
        if (!holds(name, ControlKind::Frame))
            return false;
    return true;
}
static_assert(rolesNameTheirControls());
} // namespace detail
