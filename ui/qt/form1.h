#pragma once

// Form1, the program's only window, in Qt. Data flows one way per press of "计算":
//   the eleven entries (the only store of inputs, never rewritten)
//     -> the form model (ui/form.h) and the Calculate command, through FormView below
//     -> the three result fields (the only store of outputs), or a modal message;
//        the model keeps that Calculate for 计算过程 until the next press.
// The controls are built from controlTable (ui/controls.h), which also says which control
// plays which role; what they do is the model's.
// This class draws, turns Qt's events into the model's requests and fills the
// clipboard. "退出" emits exitRequested, which program start binds to ending the
// program; closing the window ends it too.

#include "ui/form.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QLineEdit;

class Form1 : public QWidget, private FormView {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);

signals:
    // The Click of "退出".
    void exitRequested();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::u16string entryText(Input input) const override;
    void setEntryText(Input input, std::u16string_view text) override;
    std::u16string resultText(Formula formula) const override;
    void setResultText(Formula formula, std::u16string_view text) override;
    void setResultToolTip(Formula formula, std::u16string_view text) override;
    void showError(std::u16string_view message) override;
    void focusEntry(Input input) override;
    NumberFormat numberFormat() const override;
    void setClipboardText(std::u16string_view text) override;
    std::u16string clipboardText() const override;
    void markEntry(Input input, std::u16string_view caution) override;
    void showTable(const TableUpdate& first, const Recalculate& again) override;
    void requestExit() override;
    ReportTime localTime() const override;
    std::optional<TitleBlock> editTitleBlock(const TitleBlock& title) override;
    std::optional<std::u16string> chooseSavePath(std::u16string_view suggestedName,
                                                 std::u16string_view folder) override;
    std::optional<std::u16string> chooseOpenPath(std::u16string_view folder) override;
    FileContents readFile(std::u16string_view path) override;
    std::u16string setting(std::string_view key) const override;
    void setSetting(std::string_view key, std::u16string_view value) override;
    std::optional<std::u16string> writeFile(std::u16string_view path,
                                            std::string_view bytes) override;
    void showCoals(Form& form) override;

    Form form_{*this, u"\n"};
    std::array<QLineEdit*, entries.size()> entries_{};
    std::array<QLineEdit*, formulas.size()> results_{};
    QWidget* resultFrame_ = nullptr;
    QFont songFont_;  // menus
    QFont tableFont_; // dialogs' tables: a Latin face that tells O from 0, Song for Chinese
    // Decorative pictures are painted by the window, so screen readers never meet them.
    std::vector<std::pair<QPoint, QPixmap>> decorations_;
};
