#include "ui/qt/frame.h"

#include <QPainter>

namespace {

// Where Windows puts a group box's caption: 8 logical pixels in from the left edge, with 2
// pixels of the face either side of the text, the frame's top line through the text's middle.
constexpr int captionIndent = 8, captionGap = 2;

} // namespace

Frame::Frame(const QString& caption, const QFont& font, QWidget* parent)
    : QWidget(parent)
    , caption_(caption) {
    setFont(font);
    setAccessibleName(caption); // what a screen reader says of the group, as QGroupBox's title
    // Opaque: the window's background picture stays behind the frames, never seen through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.window());
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    // Etched: the shadow line, and the light line one pixel in and down from it.
    const QRect outer(0, top, width() - 2, height() - top - 2);
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(outer);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(1, top + 1, width() - 3, top + 1);
    p.drawLine(1, top + 1, 1, height() - 3);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, top, width() - 1, height() - 1);
    const int textWidth = metrics.horizontalAdvance(caption_);
    p.fillRect(captionIndent - captionGap, 0, textWidth + 2 * captionGap, metrics.height(),
               pal.window());
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(QRect(captionIndent, 0, textWidth, metrics.height()),
               Qt::AlignLeft | Qt::AlignVCenter, caption_);
}
