#include "ui/win32/settings.h"

#include "ui/win32/text.h"

#include <windows.h>

#include <algorithm>

namespace {

// The subkey under HKEY_CURRENT_USER that holds `key`, and the value's name there.
struct Place {
    std::wstring subkey, name;
};

Place placeOf(std::wstring_view root, std::string_view key) {
    std::wstring path(root);
    path += L'\\';
    path.append(key.begin(), key.end()); // the keys are ASCII
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(root.size()), path.end(), L'/', L'\\');
    const std::size_t last = path.find_last_of(L'\\');
    return {path.substr(0, last), path.substr(last + 1)};
}

} // namespace

std::u16string readSetting(std::wstring_view root, std::string_view key) {
    const Place place = placeOf(root, key);
    std::wstring text;
    for (DWORD bytes = 256;;) {
        text.resize(bytes / sizeof(wchar_t) + 1);
        bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        const LSTATUS status =
            RegGetValueW(HKEY_CURRENT_USER, place.subkey.c_str(), place.name.c_str(), RRF_RT_REG_SZ,
                         nullptr, text.data(), &bytes);
        if (status == ERROR_MORE_DATA) // grown meanwhile, or longer than guessed
            continue;
        if (status != ERROR_SUCCESS)
            return {};
        text.resize(bytes / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        return utf16(text);
    }
}

bool writeSetting(std::wstring_view root, std::string_view key, std::u16string_view value) {
    const Place place = placeOf(root, key);
    HKEY subkey = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, place.subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &subkey, nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring text = wide(value);
    const LSTATUS status = RegSetValueExW(subkey, place.name.c_str(), 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(text.c_str()),
                                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(subkey);
    return status == ERROR_SUCCESS;
}
