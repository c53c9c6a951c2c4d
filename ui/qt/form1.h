#pragma once

// Form1, the program's only window, in Qt. Data flows one way per press of "计算":
//   entries Text1..Text11 (the only store of inputs, never rewritten)
//     -> runCalculate (calc/calculate.h), through the CalcWindow operations below
//     -> result fields Text12..Text14 (the only store of outputs), or a modal message;
//        the Calculation it returns is kept for 计算过程 until the next press.
// The controls are built from controlTable (ui/controls.h). A right-click on a result
// row offers copying and 计算过程 (ui/results.h). "退出" emits exitRequested, which
// program start binds to ending the program; closing the window ends it too.

#include "calc/calculate.h"
#include "calc/sheet.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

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

    // The results' menu items: result `row` (0 to 2) at full precision, all three as
    // spreadsheet cells, and the calculation sheet of the last Calculate.
    void copyResult(int row) const;
    void copyAllResults() const;
    void showSheet();

signals:
    // The Click of Command3.
    void exitRequested();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* field(std::string_view control) const;
    NumberFormat numberFormat() const;

    std::map<std::string, QLineEdit*, std::less<>> fields_;
    QWidget* resultFrame_ = nullptr;
    QFont songFont_;
    // Decorative pictures are painted by the window, so screen readers never meet them.
    std::vector<std::pair<QPoint, QPixmap>> decorations_;
    // What the last Calculate computed with, while it computed anything.
    std::optional<SheetSource> sheetSource_;
};
