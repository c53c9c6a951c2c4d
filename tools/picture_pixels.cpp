// The Qt window's pictures as pixels compiled into the program, made from ui/pictures/ at
// build time: decoding them at start-up (PNG, or even uncompressed BMP) cost a fifth of
// the window's start-up above a bare window.
//   picture_pixels OUT.cpp NAME=IN.png...

#include <QImage>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: picture_pixels OUT.cpp NAME=IN.png...\n");
        return 2;
    }
    // The generated file keeps each pixel array and the table in an anonymous namespace, so only
    // compiledPictures is visible outside it.
    std::string out = "// Made by tools/picture_pixels from ui/pictures/ at build time.\n"
                      "#include \"ui/qt/pictures.h\"\n\n#include <array>\n#include <cstdint>\n\n"
                      "namespace {\n\n";
    std::vector<std::string> entries;
    // Each argument after the output path is one picture. The array name uses i - 2, giving
    // pixels0, pixels1, and so on in argument order, and the table keeps that same order.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // find takes the first '=', so a name cannot contain '=' but a path can: "logo=a=b.png"
        // gives the name logo and the file a=b.png.
        const auto equals = arg.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "picture_pixels: %s is not NAME=IN.png\n", argv[i]);
            return 2;
        }
        const std::string name = arg.substr(0, equals);
        // In premultiplied ARGB32 each pixel is one 32-bit word with alpha in the top byte, so the
        // words can be written out exactly as they are stored.
        const QImage image = QImage(QString::fromStdString(arg.substr(equals + 1)))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            std::fprintf(stderr, "picture_pixels: cannot read %s\n", argv[i] + equals + 1);
            return 1;
        }
        bool opaque = true;
        const std::string array = "pixels" + std::to_string(i - 2);
        out += "// " + name + "\nconstexpr std::uint32_t " + array + "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // opaque turns false at the first pixel whose alpha is not 255 and never turns
                // back.
                opaque = opaque && qAlpha(line[x]) == 255;
                char hex[32];
                // A new indented line begins at every eighth pixel of each row, so a 10-pixel row
                // splits into 8 words and 2. The entry's width and height give the shape.
                std::snprintf(hex, sizeof hex, "%s0x%08x,", x % 8 == 0 ? "\n    " : " ",
                              static_cast<unsigned>(line[x]));
                out += hex;
            }
        }
        out += "\n};\n\n";
        entries.push_back("    CompiledPicture{\"" + name + "\", " + std::to_string(image.width()) +
                          ", " + std::to_string(image.height()) + ", " +
                          (opaque ? "true" : "false") + ", " + array + "},\n");
    }
    out += "constexpr std::array pictures{\n";
    for (const std::string& entry : entries)
        out += entry;
    out += "};\n\n} // namespace\n\nstd::span<const CompiledPicture> compiledPictures() {\n"
           "    return pictures;\n}\n";

    // The file is opened only after every picture has been read, so bad input creates no file.
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(out.data(), 1, out.size(), file) != out.size() ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "picture_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
