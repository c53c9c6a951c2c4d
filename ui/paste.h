#pragma once

// A block of text as a spreadsheet or a design document copies it, read into coals for
// 多煤种对比 (and a saved report's entries, which are kept in the same form): cells between
// tabs, lines ended by LF, CR LF or a lone CR. A labelled block is read by its labels
// (ui/labels.h), in either orientation, each figure in the unit its label names; a block
// of bare values is handed back as cells, to fill from a cell or, without one, read in the
// window's order. What is not read is listed with its reason, and a block that cannot be
// read right is refused whole with a message: nothing lands silently in the wrong entry
// or unit. Standard library only.

#include "calc/numtext.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using EntryTexts = std::array<std::u16string, 11>; // in the window's order, Mt … Ka

// Past these a paste is refused at once: no coal table is near them.
inline constexpr std::size_t maxPasteBytes = 1 << 20; // of the text, in UTF-16
inline constexpr std::size_t maxPasteLines = 1000;

// The first line of a copy this program makes says what it is and which way it runs, so
// that it reads back the same whatever the coals are called.
inline constexpr std::u16string_view coalsPerColumn = u"每列一个煤种";
inline constexpr std::u16string_view coalsPerRow = u"每行一个煤种";

using Cells = std::vector<std::vector<std::u16string>>;

struct PastedCoal {
    std::u16string name; // empty where the block names none
    EntryTexts texts;    // what the entries take; an entry the block does not give is empty
    EntryTexts sources;  // where a figure was converted, what the block said ("22.35 MJ/kg")
    std::array<bool, 11> given{};
};

struct PastedBlock {
    enum class Kind { Refused, Coals, Cells };
    Kind kind = Kind::Refused;
    std::u16string message;              // Refused: why, as a message box says it
    std::vector<PastedCoal> coals;       // Coals
    Cells cells;                         // Cells: values without labels
    std::vector<std::u16string> notRead; // rows (columns) not read, each with its reason
    std::vector<std::u16string> remarks; // figures converted, cells that are not numbers
    // A copy of this program's: its title ("多煤种对比") and the conditions above its table,
    // each a label and a text as typed.
    std::u16string title;
    std::vector<std::pair<std::u16string, std::u16string>> conditions;
};

// `ownRows`: labels of rows this program writes and never reads back (its results), which
// its own copies hold and which are passed over without a word there.
PastedBlock readBlock(std::u16string_view text, const NumberFormat& format,
                      const std::vector<std::u16string_view>& ownRows = {});

// Bare values as coals, a column each, the rows in the window's order (Mt … Ka).
PastedBlock coalsInWindowOrder(const Cells& cells, const NumberFormat& format);

// "15,55" where '.' is the decimal point: a decimal comma, as the user's point ("15.55"),
// where it cannot be digit grouping ("23,440" could be, and is left to be refused as typed).
std::optional<std::u16string> decimalComma(std::u16string_view text, const NumberFormat& format);

// "1" as the note's counts write it.
std::u16string decimalText(std::size_t n);
