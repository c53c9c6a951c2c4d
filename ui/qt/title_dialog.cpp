/*
 * Shows a modal dialog with one line edit per title field, preset from the given block, and a
 * plain-text box holding the basis lines one per line, all in the caller's font. exec() blocks
 * until the dialog closes. Only an accepted dialog yields a new TitleBlock, built from what the
 * widgets hold at that moment; any other close yields nothing.
 */
#include "ui/qt/title_dialog.h"

#include "ui/qt/text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

std::optional<TitleBlock> editTitleBlock(QWidget* parent, const TitleBlock& title,
                                         const QFont& font) {
    QDialog dialog(parent);
    dialog.setObjectName("TitleDialog");
    dialog.setWindowTitle(qs(titleDialogCaption));
    dialog.setFont(font);
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    // The edits are kept by index so that, after exec(), field k is read back from the same widget
    // it was filled from. Every widget is a child of the stack-held dialog and lives until the
    // function returns.
    std::array<QLineEdit*, titleFields.size()> edits{};
    for (std::size_t k = 0; k < titleFields.size(); ++k) {
        edits[k] = new QLineEdit(qs(title.fields[k]), &dialog);
        edits[k]->setObjectName(QString("Title%1").arg(k));
        edits[k]->setAccessibleName(qs(titleFields[k]));
        form->addRow(qs(titleFields[k]), edits[k]);
    }
    // Each basis line gets its own trailing newline, so an empty basis gives an empty box.
    QString lines;
    for (const std::u16string& line : title.basis)
        lines += qs(line) + "\n";
    auto* basis = new QPlainTextEdit(lines, &dialog);
    basis->setObjectName("Basis");
    basis->setAccessibleName(QStringLiteral("计算依据"));
    basis->setTabChangesFocus(true);
    form->addRow(QStringLiteral("计算依据"), basis);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("计算依据每行一条，会接在程序所用方法之后；"
                                                "没有填写的签名栏留出签字的横线。"),
                                 &dialog));
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setObjectName("Ok");
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName("Cancel");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Widens the dialog to one and a half times its suggested width and keeps the suggested
    // height.
    dialog.resize(dialog.sizeHint().width() * 3 / 2, dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    TitleBlock typed;
    // Fields are trimmed. Basis text is split on newlines, blank or whitespace-only lines are
    // dropped and kept lines are trimmed, so "  a\n\n b " gives "a" and "b".
    for (std::size_t k = 0; k < titleFields.size(); ++k)
        typed.fields[k] = edits[k]->text().trimmed().toStdU16String();
    for (const QString& line : basis->toPlainText().split('\n'))
        if (!line.trimmed().isEmpty())
            typed.basis.push_back(line.trimmed().toStdU16String());
    return typed;
}
