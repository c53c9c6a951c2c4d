// Draws the window's pictures into ui/pictures/: the three formula lines (at 1x and
// 2x), the two decorative pictures and the application icon; and the icon's hicolor
// sizes into packaging/icons/. Usage: make_pictures [PICTURES_DIR [ICONS_DIR]]. Run by hand after a
// change to what they show; the build only embeds the files it wrote.

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// One formula line, laid out run by run so that every picture uses the same sizes and
// the raised and lowered parts stay large enough to read at 1x.
struct Run {
    QString text;
    int level = 0; // 0 on the line; 1 raised or lowered; 2 raised on a raised part
    int shift = 0; // baseline offset in pixels at 1x, up is negative
    bool italic = false;
    bool overline = false; // under the root sign
};

QList<Run> formulaRuns(const QString& factor, const QString& divisor) {
    return {{"Δ"},
            {"t", 0, 0, true},
            {"\u2009=\u2009"},
            {"t", 0, 0, true},
            {"KOH", 1, 3},
            {"\u2009+\u2009" + factor + "\u2009"},
            {"3", 1, -5},
            {"√"},
            {"s", 0, 0, true, true},
            {"n", 1, -4, true, true},
            {"\u2009/\u2009" + divisor},
            {"α", 0, 0, true},
            {"y", 1, -5, true},
            {"H", 0, 0, true},
            {"A", 1, -5, true},
            {"n", 2, -9, true}};
}

QFont runFont(const Run& run, double basePx) {
    QFont f("DejaVu Serif");
    f.setStretch(QFont::Condensed); // the line is long for 192 pixels
    f.setItalic(run.italic);
    // Scripts no smaller than 8 px (7 px for the second level): smaller ones blur into
    // grey at 1x.
    const double px[] = {basePx, std::max(8.0, basePx * 0.7), 7.0};
    f.setPixelSize(qRound(px[run.level]));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

double lineWidth(const QList<Run>& runs, double basePx) {
    double w = 0;
    for (const Run& r : runs)
        w += QFontMetricsF(runFont(r, basePx)).horizontalAdvance(r.text);
    return w;
}

void writeFormula(const QString& dir, const QString& name, const QList<Run>& runs, QSize size,
                  double basePx) {
    for (int scale : {1, 2}) {
        QImage image(size * scale, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        p.setPen(Qt::black);
        double x = std::round((size.width() - lineWidth(runs, basePx)) / 2);
        const double baseline = std::round(size.height() / 2.0 + basePx * 0.35);
        for (const Run& r : runs) {
            const QFont f = runFont(r, basePx);
            p.setFont(f);
            const double w = QFontMetricsF(f).horizontalAdvance(r.text);
            p.drawText(QPointF(x, baseline + r.shift), r.text);
            x += w;
        }
        // The root's bar over s^n.
        double barFrom = -1, barTo = -1;
        x = std::round((size.width() - lineWidth(runs, basePx)) / 2);
        for (const Run& r : runs) {
            const double w = QFontMetricsF(runFont(r, basePx)).horizontalAdvance(r.text);
            if (r.overline) {
                if (barFrom < 0)
                    barFrom = x;
                barTo = x + w;
            }
            x += w;
        }
        // Level with the top of the root sign, so that the bar continues it.
        const double barY =
            baseline + QFontMetricsF(runFont({"√"}, basePx)).tightBoundingRect("√").top() + 0.5;
        p.setPen(QPen(Qt::black, 1.0 / scale * (scale == 1 ? 1 : 1.5)));
        p.drawLine(QPointF(barFrom - 0.5, barY), QPointF(barTo, barY));
        p.end();
        image.save(dir + "/" + name + (scale == 2 ? "@2x.png" : ".png"));
    }
}

// A quiet pattern of rising flue-gas curves, pale enough to sit behind captions.
void writeDecoration(const QString& path, QSize size, QColor from, QColor to) {
    QImage image(size, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(image.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.5));
    for (int i = 0; i < 6; ++i) {
        QPainterPath wave;
        const double y = size.height() * (0.2 + 0.13 * i);
        wave.moveTo(0, y);
        wave.cubicTo(size.width() * 0.3, y - 14, size.width() * 0.6, y + 14, size.width(), y - 6);
        p.drawPath(wave);
    }
    p.end();
    image.save(path);
}

// A drop of condensate on a flue-gas blue disc.
void writeIcon(const QString& path, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 64.0, side / 64.0);
    QRadialGradient disc(32, 26, 34);
    disc.setColorAt(0, QColor(96, 150, 200));
    disc.setColorAt(1, QColor(34, 70, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(2, 2, 60, 60));
    QPainterPath drop;
    drop.moveTo(32, 12);
    drop.cubicTo(40, 26, 46, 32, 46, 40);
    drop.arcTo(QRectF(18, 26, 28, 28), 0, -180);
    drop.cubicTo(18, 32, 24, 26, 32, 12);
    p.setBrush(QColor(240, 200, 80));
    p.drawPath(drop);
    p.end();
    image.save(path);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("ui/pictures");
    QDir().mkpath(dir);
    // One size for all three: the largest at which the widest line fits with a margin.
    const QList<Run> formulas[] = {formulaRuns("201.5", "1.25"), formulaRuns("125", "1.05"),
                                   formulaRuns("201.5", "1.23")};
    double basePx = 13;
    for (; basePx > 8; basePx -= 0.5) {
        bool fits = true;
        for (const QList<Run>& f : formulas)
            fits = fits && lineWidth(f, basePx) <= 188;
        if (fits)
            break;
    }
    writeFormula(dir, "formula1", formulas[0], {192, 23}, basePx);
    writeFormula(dir, "formula2", formulas[1], {192, 25}, basePx);
    writeFormula(dir, "formula3", formulas[2], {192, 23}, basePx);
    writeDecoration(dir + "/background.png", {240, 101}, QColor(226, 234, 242),
                    QColor(242, 244, 246));
    writeDecoration(dir + "/decoration.png", {192, 81}, QColor(214, 226, 238),
                    QColor(238, 242, 246));
    writeIcon(dir + "/icon.png", 64);
    writeIcon(dir + "/icon@2x.png", 128);
    // The hicolor sizes of the installed icon, beside its SVG.
    const QString icons = argc > 2 ? QString::fromLocal8Bit(argv[2]) : "packaging/icons";
    for (int side : {16, 24, 32, 48, 64, 128, 256})
        writeIcon(QString("%1/%2.png").arg(icons).arg(side), side);
    return 0;
}
