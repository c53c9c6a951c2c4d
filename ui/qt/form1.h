#pragma once

// Form1, the program's only window, in Qt. Data flows one way per press of "计算":
//   entries Text1..Text11 (the only store of inputs, never rewritten)
//     -> runCalculate (calc/calculate.h), through the CalcWindow operations below
//     -> result fields Text12..Text14 (the only store of outputs), or a modal message.
// The controls are built from controlTable (ui/controls.h). "退出" emits exitRequested,
// which program start binds to ending the program; closing the window ends it too.

#include "calc/calculate.h"

#include <QWidget>

#include <map>
#include <string>

class QLineEdit;

class Form1 : public QWidget, public CalcWindow {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);

    std::u16string entryText(std::string_view control) const override;
    std::u16string entryCaption(std::string_view control) const override;
    void setResultText(std::string_view control, std::u16string_view text) override;
    void showError(std::u16string_view message) override;
    void focusEntry(std::string_view control) override;

    // The Click of Command1.
    void calculate();

signals:
    // The Click of Command3.
    void exitRequested();

private:
    QLineEdit* field(std::string_view control) const;

    std::map<std::string, QLineEdit*, std::less<>> fields_;
};
