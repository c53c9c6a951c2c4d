#pragma once

// A picture of ui/pictures/, built into the program as a 32-bit bitmap resource
// (converted from the PNG at build time) and drawn with its alpha.

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

class Picture {
public:
    Picture() = default;
    // The bitmap resource of the picture `name` ("formula1@2x" is resource FORMULA1_2X);
    // empty where the program has none.
    Picture(HINSTANCE instance, std::string_view name);
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;

    explicit operator bool() const { return bitmap_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Natural size times `scale`, its top-left corner at x, y.
    void draw(HDC dc, int x, int y, int scale = 1) const;

    static std::wstring resourceName(std::string_view name);

private:
    HBITMAP bitmap_ = nullptr;
    int width_ = 0, height_ = 0;
};
