#pragma once

// A picture of ui/pictures/, built into the program as its PNG (an RCDATA resource, a
// tenth the size of a bitmap) and decoded at start by the system's imaging component
// (WIC, Windows 7 and later) into a premultiplied 32-bit bitmap drawn with its alpha.

#include <windows.h>

#include <string>
#include <string_view>

struct IWICImagingFactory;

class Picture {
public:
    // Holds COM and one imaging factory while the pictures are decoded.
    class Loader {
    public:
        explicit Loader(HINSTANCE instance);
        ~Loader();
        Loader(const Loader&) = delete;
        Loader& operator=(const Loader&) = delete;

        // The PNG resource of the picture `name` ("formula1@2x" is resource FORMULA1_2X)
        // decoded; empty where the program has none or it cannot be decoded.
        Picture operator()(std::string_view name) const;

    private:
        HINSTANCE instance_;
        bool uninitialize_ = false;
        IWICImagingFactory* factory_ = nullptr;
    };

    Picture() = default;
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
