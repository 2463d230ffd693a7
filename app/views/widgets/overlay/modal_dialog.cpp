/*
 * Builds a card dialog that lives inside its window's overlay layer rather than as a window of its
 * own. The constructor lays out a title, a content column and an actions row whose buttons are
 * pushed to the right. present wraps the dialog in an OverlayScrim in the dialogs band and places
 * the focus. settle stores a value and accepts. done emits settled only once, carrying that value
 * on accept or an invalid QVariant otherwise. settled discards the scrim, which takes the dialog
 * with it.
 */
#include "modal_dialog.h"

#include "overlay_scrim.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

constexpr int kPadding = 24;
constexpr int kCornerRadius = 16;
constexpr int kDialogMinimumWidth = 360;
constexpr int kMaximumWidth = 560;

bool isTextEntry(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(widget))
        return !rich->isReadOnly();
    return false;
}

}  // namespace

// No parent and the plain Qt::Widget flag, so it never becomes a top-level window. setPanel gives
// it its real parent later.
ModalDialog::ModalDialog(const QString& title) : QDialog(nullptr, Qt::Widget)
{
    setProperty("overlayCard", true);
    // No window frame shows it; accessibility and look-ups read it.
    setWindowTitle(title);
    // StrongFocus lets the card itself hold the focus when it has no field or default button to
    // take it.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(kDialogMinimumWidth);
    setMaximumWidth(kMaximumWidth);
    // The theme's buttons have no border, so keyboard focus would not show at all. The ring's
    // room is kept on every button, so that gaining focus does not squeeze the label.
    setStyleSheet(QStringLiteral("QPushButton { border: 3px solid transparent; }"
                                 "QPushButton[variant=\"outlined\"] { border-color: %1; }"
                                 "QPushButton:focus { border-color: %2; }")
                      .arg(ViewStyle::css(AppTheme::kOutline), ViewStyle::css(AppTheme::kOnSurface)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(16);
    _title = new QLabel(title, this);
    _title->setObjectName(QStringLiteral("dialogTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    _title->setFont(AppTheme::font(TextRole::titleLarge, 700));
    _title->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(AppTheme::kOnSurface)));
    layout->addWidget(_title);
    _content = new QVBoxLayout;
    _content->setSpacing(8);
    layout->addLayout(_content);
    layout->addSpacing(8);
    _actions = new QHBoxLayout;
    _actions->setSpacing(8);
    // The stretch comes first, so buttons added after it sit at the right, in the order they were
    // added.
    _actions->addStretch(1);
    layout->addLayout(_actions);
}

QPushButton* ModalDialog::addAction(ButtonKind kind, const QString& label, const QString& objectName, ButtonTone tone)
{
    QPushButton* button = themeButton(kind, label, this, tone);
    button->setObjectName(objectName);
    // Enter runs the default button while no other button has the focus. A QDialog keeps only one
    // default at a time, so of several filled actions only one stays the default.
    button->setDefault(kind == ButtonKind::filled);
    _actions->addWidget(button);
    return button;
}

void ModalDialog::present(QWidget* context)
{
    // The scrim lands on context's window in the dialogs band. A click on it rejects the dialog,
    // and settled discards the scrim together with its panel.
    auto* scrim = new OverlayScrim(context, OverlayLayer::Band::dialogs);
    scrim->setPanel(this, OverlayScrim::Placement::centred);
    connect(scrim, &OverlayScrim::dismissRequested, this, &QDialog::reject);
    connect(this, &ModalDialog::settled, scrim, &OverlayScrim::discard);
    // The focus is moved only after both are shown, because a hidden widget cannot take the focus.
    scrim->show();
    show();
    // The first text field takes the focus, so that nothing typed is lost; else the filled
    // action, else the card, so that Esc and Enter always reach the dialog.
    for (QWidget* field : findChildren<QWidget*>()) {
        // Read-only fields, disabled fields and fields hidden inside the dialog are skipped.
        if (isTextEntry(field) && field->isVisibleTo(this) && field->isEnabled()) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisibleTo(this) && button->isEnabled()) {
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

void ModalDialog::settle(const QVariant& value)
{
    // Stored before accept() so that done() finds it.
    _value = value;
    accept();
}

void ModalDialog::done(int result)
{
    // The base class hides the dialog and sets its result first. The flag below stops a second
    // end, such as reject() after settle(), from emitting again. For example, settle(5) ends in
    // done(Accepted), which emits 5; a later reject() returns here.
    QDialog::done(result);
    if (_hasEnded)
        return;
    _hasEnded = true;
    // reject() or a scrim click gives an invalid value. accept() without settle() gives the
    // default true.
    emit settled(result == QDialog::Accepted ? _value : QVariant());
}

void ModalDialog::keyPressEvent(QKeyEvent* event)
{
    // An ignored event travels to the parent scrim, whose keyPressEvent passes Esc on to the
    // topmost dialog.
    if (event->key() == Qt::Key_Escape && !isTopmost()) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ModalDialog::isTopmost() const
{
    // A dialog that was never presented has no scrim parent and counts as topmost.
    auto* scrim = qobject_cast<OverlayScrim*>(parentWidget());
    return scrim == nullptr || scrim->isTopmost();
}

void ModalDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Only the rounded card is filled, so the scrim shows through its corners.
    card.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(card, QColor::fromRgba(AppTheme::kSurface));
}

}  // namespace vlm::app
