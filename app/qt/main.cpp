#include "app/end_program.h"
#include "ui/qt/form1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName("io.tarnovel.Tarnovel"); // Wayland finds the icon by it
    // Qt's own texts (the entries' edit menu) in Chinese like the rest of the window,
    // whatever the locale, where Qt's translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    Form1 form;
    QObject::connect(&form, &Form1::exitRequested, &endProgram);
    form.show();
    return QApplication::exec();
}
