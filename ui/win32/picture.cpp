#include "ui/win32/picture.h"

#include <cstring>
#include <utility>

std::wstring Picture::resourceName(std::string_view name) {
    std::wstring resource;
    for (char c : name)
        resource +=
            c == '@' ? L'_' : static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return resource;
}

Picture::Picture(HINSTANCE instance, std::string_view name) {
    const std::wstring resource = resourceName(name);
    const HRSRC found =
        FindResourceW(instance, resource.c_str(), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
    if (!found)
        return;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    if (!data || SizeofResource(instance, found) < sizeof(BITMAPINFOHEADER))
        return;
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof header);
    // Only what the build writes: 32 bits a pixel, BGRA, uncompressed (or with the
    // standard masks), after a header of any version.
    if (header.biBitCount != 32 ||
        (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) ||
        header.biWidth <= 0 || header.biHeight == 0)
        return;
    const int width = header.biWidth;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const BYTE* bits = data + header.biSize +
                       (header.biCompression == BI_BITFIELDS && header.biSize == 40 ? 12 : 0);
    if (static_cast<std::size_t>(bits - data) + std::size_t(width) * height * 4 >
        SizeofResource(instance, found))
        return;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* target = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &target, nullptr, 0);
    if (!bitmap_)
        return;
    auto* out = static_cast<std::uint32_t*>(target);
    for (int y = 0; y < height; ++y) {
        const int from = header.biHeight > 0 ? height - 1 - y : y; // bottom-up files
        for (int x = 0; x < width; ++x) {
            const BYTE* p = bits + (std::size_t(from) * width + x) * 4;
            const unsigned a = p[3];
            // AlphaBlend takes premultiplied colours.
            const auto pre = [a](unsigned c) {
                return (c * a + 127) / 255;
            };
            out[std::size_t(y) * width + x] =
                a << 24 | pre(p[2]) << 16 | pre(p[1]) << 8 | pre(p[0]);
        }
    }
    GdiFlush();
    width_ = width;
    height_ = height;
}

Picture::~Picture() {
    if (bitmap_)
        DeleteObject(bitmap_);
}

Picture::Picture(Picture&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr))
    , width_(std::exchange(other.width_, 0))
    , height_(std::exchange(other.height_, 0)) {}

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        if (bitmap_)
            DeleteObject(bitmap_);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

void Picture::draw(HDC dc, int x, int y, int scale) const {
    if (!bitmap_)
        return;
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(source, bitmap_);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(dc, x, y, width_ * scale, height_ * scale, source, 0, 0, width_, height_, blend);
    SelectObject(source, previous);
    DeleteDC(source);
}
