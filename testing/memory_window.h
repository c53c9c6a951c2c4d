#pragma once

// A window with no toolkit, for tests, benchmarks, fuzzing and tools: the entries and
// results as texts (the defaults to begin with), and, when asked to, a log of every call
// in order.

#include "testing/defaults.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

class MemoryWindow : public CalcWindow {
public:
    explicit MemoryWindow(bool logging = false)
        : entries(defaultTexts())
        , logging_(logging) {}

    std::u16string entryText(Input input) const override {
        record("read " + toUtf8(entryOf(input).symbol));
        return entries[indexOf(input)];
    }
    void setResultText(Formula formula, std::u16string_view text) override {
        record("set t" + std::to_string(static_cast<int>(formula) + 1) + "=" + narrow(text));
        results[static_cast<std::size_t>(formula)] = text;
    }
    void showError(std::u16string_view message) override {
        record("error");
        messages.emplace_back(message);
    }
    void focusEntry(Input input) override { record("focus " + toUtf8(entryOf(input).symbol)); }

    std::u16string& entry(Input input) { return entries[indexOf(input)]; }
    const std::u16string& result(Formula formula) const {
        return results[static_cast<std::size_t>(formula)];
    }

    std::array<std::u16string, 11> entries; // by Input
    std::array<std::u16string, 3> results;  // by Formula
    std::vector<std::u16string> messages;
    mutable std::vector<std::string> log;

private:
    // Result texts are ASCII digits and signs, so the log can show them plainly.
    static std::string narrow(std::u16string_view text) {
        std::string s;
        for (char16_t c : text)
            s += c < 0x80 ? static_cast<char>(c) : '?';
        return s;
    }
    void record(std::string line) const {
        if (logging_)
            log.push_back(std::move(line));
    }

    bool logging_;
};

} // namespace testing_support
