#pragma once

// The error message of the window and its dialogs: modal over `parent`, titled as the
// window, with 确定 in every locale.

#include "ui/controls.h"
#include "ui/qt/text.h"

#include <QMessageBox>
#include <QPushButton>

inline void showErrorBox(QWidget* parent, std::u16string_view message) {
    QMessageBox box(QMessageBox::Critical, qs(windowCaption), qs(message), QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}
