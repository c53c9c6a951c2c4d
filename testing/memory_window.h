#pragma once

// A window with no toolkit, for tests, benchmarks, fuzzing and tools: the entry and
// result fields as texts (the defaults to begin with), and, when asked to, a log of
// every call in order.

#include "testing/defaults.h"

#include <map>
#include <string>
#include <vector>

namespace testing_support {

class MemoryWindow : public CalcWindow {
public:
    explicit MemoryWindow(bool logging = false)
        : logging_(logging) {
        for (const Entry& e : readingTable)
            entries.emplace(e.control, defaultText(e.control));
        for (std::string_view r : resultFields)
            results.emplace(r, u"");
    }

    std::u16string entryText(std::string_view control) const override {
        record("read " + std::string(control));
        return entries.find(control)->second;
    }
    void setResultText(std::string_view control, std::u16string_view text) override {
        record("set " + std::string(control) + "=" + narrow(text));
        results.find(control)->second = text;
    }
    void showError(std::u16string_view message) override {
        record("error");
        messages.emplace_back(message);
    }
    void focusEntry(std::string_view control) override { record("focus " + std::string(control)); }

    std::vector<std::u16string> resultTexts() const {
        return {results.at("Text12"), results.at("Text13"), results.at("Text14")};
    }

    std::map<std::string, std::u16string, std::less<>> entries;
    std::map<std::string, std::u16string, std::less<>> results;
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
