#include "update_dialog_frame.h"

#include "update_dialog_content.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

UpdateDialogFrame::UpdateDialogFrame(QDialog* dialog, const QString& titleText) : dialog(dialog)
{
    dialog->setWindowTitle(titleText);
    dialog->setModal(true);
    // The theme's buttons have no border, so keyboard focus would not show at all. The ring's
    // room is kept on every button, so that gaining focus does not squeeze the label.
    dialog->setStyleSheet(QStringLiteral("QPushButton { border: 3px solid transparent; }"
                                         "QPushButton:focus { border-color: %1; }")
                              .arg(ViewStyle::css(AppTheme::kOnSurface)));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    // The dialog follows its content: the failure view is taller than the progress view.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    title = new QLabel(titleText, dialog);
    title->setObjectName(QStringLiteral("updateDialogTitle"));
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    auto* scrolling = new UpdateDialogContent(dialog);
    content = scrolling->column();
    layout->addWidget(scrolling);
    actions = new QHBoxLayout;
    actions->addStretch(1);
    layout->addLayout(actions);
}

QLabel* UpdateDialogFrame::line(const QString& text, const QString& objectName) const
{
    auto* label = new QLabel(text, dialog);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setMinimumWidth(320);
    return label;
}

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

QString buttonLabel(const QString& text)
{
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QPushButton* UpdateDialogFrame::action(const QString& label, const QString& objectName) const
{
    auto* button = new QPushButton(buttonLabel(label), dialog);
    button->setObjectName(objectName);
    // Return presses the focused button.
    button->setAutoDefault(true);
    actions->addWidget(button);
    return button;
}

}  // namespace vlm::app
