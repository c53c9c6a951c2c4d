#pragma once

// Text into Qt: the model's UTF-16 as it is, control names as Latin-1.

#include <QString>

#include <string_view>

inline QString qs(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

inline QString qs(std::string_view ascii) {
    return QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size()));
}
