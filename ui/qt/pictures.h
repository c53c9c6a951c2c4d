#pragma once

// The window's pictures (ui/pictures/) compiled in as premultiplied 32-bit pixels, which
// tools/picture_pixels makes at build time, so that start-up decodes no picture.

#include <QImage>

#include <cstdint>
#include <span>
#include <string_view>

struct CompiledPicture {
    std::string_view name; // "formula1@2x"
    int width = 0;
    int height = 0;
    bool opaque = true;
    const std::uint32_t* pixels = nullptr; // premultiplied 0xAARRGGBB, row after row

    // An image over the compiled-in pixels, no copy made.
    QImage image() const {
        return QImage(reinterpret_cast<const uchar*>(pixels), width, height, width * 4,
                      opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    }
};

std::span<const CompiledPicture> compiledPictures();
