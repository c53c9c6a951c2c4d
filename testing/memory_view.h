#pragma once

// A window with no toolkit for the form model (ui/form.h): the entries' texts (the defaults
// to begin with), the results and their hover texts, the entries marked, focus, messages,
// clipboard, the tables shown and the exit requests, kept for the tests to look at.

#include "testing/defaults.h"
#include "ui/form.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class MemoryView : public FormView {
public:
    std::u16string entryText(Input input) const override { return entries[indexOf(input)]; }
    void setEntryText(Input input, std::u16string_view text) override {
        entries[indexOf(input)] = text;
    }
    std::u16string resultText(Formula formula) const override { return result(formula); }
    void setResultText(Formula formula, std::u16string_view text) override {
        results[static_cast<std::size_t>(formula)] = text;
    }
    void setResultToolTip(Formula formula, std::u16string_view text) override {
        toolTips[static_cast<std::size_t>(formula)] = text;
    }
    void showError(std::u16string_view message) override { messages.emplace_back(message); }
    void focusEntry(Input input) override { focused = input; }
    NumberFormat numberFormat() const override { return format; }
    void setClipboardText(std::u16string_view text) override { clipboard = text; }
    std::u16string clipboardText() const override { return clipboard; }
    void markEntry(Input input, std::u16string_view caution) override {
        if (caution.empty())
            cautions.erase(input);
        else
            cautions[input] = caution;
    }

    std::u16string& entry(Input input) { return entries[indexOf(input)]; }
    const std::u16string& result(Formula formula) const {
        return results[static_cast<std::size_t>(formula)];
    }
    const std::u16string& toolTip(Formula formula) const {
        return toolTips[static_cast<std::size_t>(formula)];
    }
    // Records what the dialog would show, then what `again` gives for each of `typed`.
    void showTable(const TableUpdate& first, const Recalculate& again) override {
        tables.push_back(first.table);
        tableMessages.push_back(first.message);
        for (const std::vector<TableInput>& inputs : typed) {
            const TableUpdate next = again(inputs);
            tables.push_back(next.table);
            tableMessages.push_back(next.message);
            badEntries.push_back(next.badEntry);
        }
    }
    void requestExit() override { ++exitRequests; }
    ReportTime localTime() const override { return time; }
    std::optional<TitleBlock> editTitleBlock(const TitleBlock& title) override {
        titlesOffered.push_back(title);
        return titleTyped;
    }
    std::optional<std::u16string> chooseSavePath(std::u16string_view suggestedName,
                                                 std::u16string_view folder) override {
        suggestedNames.emplace_back(suggestedName);
        folders.emplace_back(folder);
        return savePath;
    }
    std::optional<std::u16string> chooseOpenPath(std::u16string_view folder) override {
        folders.emplace_back(folder);
        return openPath;
    }
    FileContents readFile(std::u16string_view path) override {
        if (const auto found = written.find(std::u16string(path)); found != written.end())
            return {found->second, {}};
        return {std::nullopt, u"No such file or directory"};
    }
    std::u16string setting(std::string_view key) const override {
        const auto found = settingsKept.find(key);
        return found == settingsKept.end() ? std::u16string() : found->second;
    }
    void setSetting(std::string_view key, std::u16string_view value) override {
        settingsKept[std::string(key)] = value;
    }
    // Runs `onCoals` in place of the dialog.
    void showCoals(Form& form) override {
        if (onCoals)
            onCoals(form);
    }
    std::optional<std::u16string> writeFile(std::u16string_view path,
                                            std::string_view bytes) override {
        written[std::u16string(path)] = bytes;
        return writeFailure;
    }

    std::array<std::u16string, 11> entries = defaultTexts(); // by Input
    std::array<std::u16string, 3> results;                   // by Formula
    std::array<std::u16string, 3> toolTips;
    std::map<Input, std::u16string> cautions; // the entries marked
    std::vector<std::u16string> messages;
    std::optional<Input> focused;
    NumberFormat format{u'.', u','};
    std::u16string clipboard;
    std::vector<Table> tables;
    std::vector<std::vector<TableInput>> typed; // into a dialog's entries, in turn
    std::vector<std::u16string> tableMessages;  // each table's message ("" when none)
    std::vector<int> badEntries;
    int exitRequests = 0;
    ReportTime time{2026, 12, 12, 9, 5};
    std::vector<std::u16string> suggestedNames;
    std::optional<std::u16string> savePath; // none: the save dialog is cancelled
    std::vector<std::u16string> folders;    // each file dialog's start
    std::optional<std::u16string> openPath; // none: the open dialog is cancelled
    std::vector<TitleBlock> titlesOffered;
    std::optional<TitleBlock> titleTyped = TitleBlock{}; // none: the title block is cancelled
    std::map<std::string, std::u16string, std::less<>> settingsKept;
    std::map<std::u16string, std::string> written;
    std::optional<std::u16string> writeFailure; // the reason a write fails with, if it does
    std::function<void(Form&)> onCoals;
};

} // namespace testing_support
