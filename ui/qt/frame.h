#pragma once

// A group frame as the legacy form and the Windows window draw it: an etched rectangle (a
// shadow line and a light line beside it) whose top runs through the middle of the caption,
// the caption on it at the left. A light widget of its own: Fusion's QGroupBox draws its
// frame from a picture read by file name and hands its tall translucent edges to pool
// threads, which is most of what the window took beyond a plain one at start-up.

#include <QWidget>

class Frame final : public QWidget {
public:
    Frame(const QString& caption, const QFont& font, QWidget* parent);

    const QString& caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};
