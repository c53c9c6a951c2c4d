#include "app/end_program.h"
#include "ui/qt/form1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName("io.tarnovel.Tarnovel"); // Wayland finds the icon by it
    Form1 form;
    QObject::connect(&form, &Form1::exitRequested, &endProgram);
    form.show();
    return QApplication::exec();
}
