#pragma once

// The formula pictures of ui/pictures/ as bytes compiled into the program (generated at
// build time by cmake/embed_pictures.cmake), for the report, which carries them inline.

#include <array>
#include <cstddef>
#include <string_view>

struct EmbeddedPicture {
    std::string_view name; // "formula1@2x"
    const unsigned char* data;
    std::size_t size;
};

extern const std::array<EmbeddedPicture, 3> embeddedPictures;
