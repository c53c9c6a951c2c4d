// An opaque picture of ui/pictures/ as an uncompressed bitmap, for the Qt window's
// resources: decoding PNGs was a tenth of the window's start-up.
//   opaque_bitmap IN.png OUT.bmp

#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: opaque_bitmap IN.png OUT.bmp\n");
        return 2;
    }
    const QImage in =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (in.isNull())
        return 1;
    // A bitmap keeps no transparency: a picture that has some must stay a PNG.
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x)
            if (qAlpha(in.pixel(x, y)) != 255) {
                std::fprintf(stderr, "%s is not opaque\n", argv[1]);
                return 1;
            }
    return in.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[2]), "BMP")
               ? 0
               : 1;
}
