/*
 * Shapes update dialogs on the dialog card: the frame puts an UpdateDialogContent into the card
 * and exposes its column, makes word-wrapped plain-text lines, adds actions through the card in
 * call order, and trims outside texts to a shown length.
 */
#include "update_dialog_frame.h"

#include "update_dialog_content.h"

#include "theme/app_theme.h"
#include "views/widgets/overlay/modal_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

UpdateDialogFrame::UpdateDialogFrame(ModalDialog* dialog) : dialog(dialog)
{
    dialog->titleLabel()->setObjectName(QStringLiteral("updateDialogTitle"));
    auto* scrolling = new UpdateDialogContent(dialog);
    content = scrolling->column();
    dialog->content()->addWidget(scrolling);
}

QLabel* UpdateDialogFrame::line(const QString& text, const QString& objectName) const
{
    auto* label = new QLabel(text, dialog);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setFont(AppTheme::font(TextRole::bodyMedium));
    label->setMinimumWidth(320);
    return label;
}

// Example: a text of 4,001 code units keeps its first 4,000 and gains "…"; if the 4,000th is a
// high surrogate, only 3,999 are kept so no surrogate pair is split.
QString shownText(const QString& text)
{
    if (text.size() <= kMaxShownCharacters)
        return text;
    qsizetype cut = kMaxShownCharacters;
    // Never half of a character that takes two code units.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

QPushButton* UpdateDialogFrame::action(ButtonKind kind, const QString& label, const QString& objectName) const
{
    return dialog->addAction(kind, label, objectName);
}

}  // namespace vlm::app
