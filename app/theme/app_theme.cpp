/*
 * Builds the studio's light look from the AppTheme colour constants: each text role maps to a
 * size, weight, spacing, line height and colour; there is a light palette, and a dark-surface
 * palette derived from it; and there is one application style sheet whose button, field and dialog
 * rules only match widgets inside a window carrying kStudioWindowProperty. apply() installs style,
 * palette and sheet on the running QApplication, in that order. adoptWindow() sets the property on
 * a window and re-polishes what is already polished, so the scoped rules take hold. font() and
 * textColor() both read textStyle(), so one edit to a role reaches both.
 */
#include "app_theme.h"

#include "app_style.h"
#include "theme/view_style.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace vlm::app {

// Each entry is in TextStyle's field order: pixel size, weight, letter spacing in pixels,
// line-height factor, colour. For example, bodySmall gives 12 px at weight 400 with no added
// spacing and a 1.4 line height. Only bodySmall and labelSmall use kOnSurfaceVariant; every other
// role uses kOnSurface.
TextStyle AppTheme::textStyle(TextRole role)
{
    switch (role) {
    case TextRole::displayLarge:
        return {48, 700, -0.5, 1.1, kOnSurface};
    case TextRole::displayMedium:
        return {36, 700, -0.3, 1.15, kOnSurface};
    case TextRole::displaySmall:
        return {28, 700, -0.2, 1.2, kOnSurface};
    case TextRole::headlineLarge:
        return {24, 700, 0, 1.25, kOnSurface};
    case TextRole::headlineMedium:
        return {22, 600, 0, 1.3, kOnSurface};
    case TextRole::headlineSmall:
        return {20, 600, 0, 1.3, kOnSurface};
    case TextRole::titleLarge:
        return {18, 600, 0, 1.35, kOnSurface};
    case TextRole::titleMedium:
        return {16, 600, 0.1, 1.4, kOnSurface};
    case TextRole::titleSmall:
        return {14, 600, 0.1, 1.4, kOnSurface};
    case TextRole::bodyLarge:
        return {16, 400, 0, 1.5, kOnSurface};
    case TextRole::bodyMedium:
        return {14, 400, 0, 1.45, kOnSurface};
    case TextRole::bodySmall:
        return {12, 400, 0, 1.4, kOnSurfaceVariant};
    case TextRole::labelLarge:
        return {14, 600, 0.2, 1.2, kOnSurface};
    case TextRole::labelMedium:
        return {12, 600, 0.3, 1.2, kOnSurface};
    case TextRole::labelSmall:
        return {11, 500, 0.4, 1.2, kOnSurfaceVariant};
    }
    // A value outside the enum gets TextStyle's defaults: 14 px, weight 400, no spacing, line
    // height 1.0, and the same colour as kOnSurface.
    return {};
}

// Starts from the application font, so the family and other settings come from there; only pixel
// size, weight and spacing are replaced. The role's line height and colour are not part of the
// font; callers take the colour from textColor().
QFont AppTheme::font(TextRole role, std::optional<int> weight, std::optional<qreal> letterSpacing)
{
    const TextStyle style = textStyle(role);
    QFont face = QGuiApplication::font();
    face.setPixelSize(style.pixelSize);
    face.setWeight(static_cast<QFont::Weight>(weight.value_or(style.weight)));
    // Absolute spacing adds that many pixels between letters, e.g. 0.4 px for labelSmall; a
    // negative value such as displayLarge's -0.5 tightens the letters.
    face.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing.value_or(style.letterSpacing));
    return face;
}

QColor AppTheme::textColor(TextRole role)
{
    return QColor::fromRgba(textStyle(role).color);
}

// The same colours go into the Active, Inactive and Disabled groups, except WindowText, Text and
// ButtonText, which turn muted in Disabled. Disabled text therefore greys out while backgrounds
// stay put. Tooltips get a dark kOnSurface fill with white text, the same pairing as the sheet's
// QToolTip rule.
QPalette AppTheme::palette()
{
    const QColor text = QColor::fromRgba(kOnSurface);
    const QColor muted = QColor::fromRgba(kOnSurfaceVariant);
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, QColor::fromRgba(kPageBackground));
        palette.setColor(group, QPalette::WindowText, disabled ? muted : text);
        palette.setColor(group, QPalette::Base, QColor::fromRgba(kSurface));
        palette.setColor(group, QPalette::AlternateBase, QColor::fromRgba(kSurfaceContainer));
        palette.setColor(group, QPalette::Text, disabled ? muted : text);
        palette.setColor(group, QPalette::PlaceholderText, muted);
        palette.setColor(group, QPalette::Button, QColor::fromRgba(kSurfaceContainerHighest));
        palette.setColor(group, QPalette::ButtonText, disabled ? muted : text);
        palette.setColor(group, QPalette::BrightText, Qt::white);
        palette.setColor(group, QPalette::Highlight, QColor::fromRgba(kPrimary));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Link, QColor::fromRgba(kPrimary));
        palette.setColor(group, QPalette::LinkVisited, QColor::fromRgba(kOnPrimaryContainer));
        palette.setColor(group, QPalette::ToolTipBase, QColor::fromRgba(kOnSurface));
        palette.setColor(group, QPalette::ToolTipText, Qt::white);
        palette.setColor(group, QPalette::Light, Qt::white);
        palette.setColor(group, QPalette::Midlight, QColor::fromRgba(kSurfaceContainerHigh));
        palette.setColor(group, QPalette::Mid, QColor(0xC5, 0xC7, 0xD6));
        palette.setColor(group, QPalette::Dark, muted);
        palette.setColor(group, QPalette::Shadow, QColor(0x1A, 0x1B, 0x2E, 0x40));
    }
    return palette;
}

// Begins from the light palette, so Highlight, Link, LinkVisited, BrightText, HighlightedText and
// the tooltip roles keep their light values; only the roles below are replaced. The shades come
// from the surface through QColor::lighter, which scales the HSV value by factor/100. A surface at
// value 40% gives Base at 50%, AlternateBase and Mid at 56%, and Button at 64%.
QPalette AppTheme::darkPalette(QRgb surface)
{
    const QColor base = QColor::fromRgba(surface);
    const QColor text(0xE9, 0xEC, 0xEF);
    const QColor muted(0x8A, 0x8F, 0x95);
    QPalette palette = AppTheme::palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, base);
        palette.setColor(group, QPalette::WindowText, disabled ? muted : text);
        palette.setColor(group, QPalette::Base, base.lighter(125));
        palette.setColor(group, QPalette::AlternateBase, base.lighter(140));
        palette.setColor(group, QPalette::Text, disabled ? muted : text);
        palette.setColor(group, QPalette::PlaceholderText, muted);
        palette.setColor(group, QPalette::Button, base.lighter(160));
        palette.setColor(group, QPalette::ButtonText, disabled ? muted : text);
        palette.setColor(group, QPalette::Light, base.lighter(220));
        palette.setColor(group, QPalette::Midlight, base.lighter(180));
        palette.setColor(group, QPalette::Mid, base.lighter(140));
        palette.setColor(group, QPalette::Dark, base.darker(150));
        palette.setColor(group, QPalette::Shadow, QColor(0, 0, 0, 0x60));
    }
    return palette;
}

// The colours become rgba() strings first. Every "%S " marker is then swapped for the
// studio-window selector, so those rules only reach descendants of a marked window; the slider and
// tooltip rules carry no scope and apply everywhere. The first arg() call fills %1 to %9. The
// second fills the lowest markers left, %10 to %14, in order: tooltip fill, destructive red, its
// hover red, its 12% tint, and the primary used on dark surfaces.
QString AppTheme::styleSheet()
{
    const QString primary = ViewStyle::css(kPrimary);
    const QString field = ViewStyle::css(kSurfaceContainerHighest);
    const QString text = ViewStyle::css(kOnSurface);
    const QString muted = ViewStyle::css(kOnSurfaceVariant);
    const QString outline = ViewStyle::css(kOutline);
    // Buttons, fields and dialogs are dressed only inside a studio window: Qt's own file dialog
    // is a window of its own and keeps Qt's own look.
    const QString scope = QStringLiteral("*[%1=\"true\"] ").arg(QLatin1String(kStudioWindowProperty));
    // Widgets have no ripple: hover and press show a plain tint instead. A line field sizes its
    // text box by its own face, but a line with Thai or a fallback face is taller and would be cut
    // at the descenders: the box is a line and a bit tall, in the field's own face ("em").
    return QStringLiteral(
               "%S QPushButton { background: %1; color: white; border: none; border-radius: 24px;"
               " min-height: 48px; padding: 0 24px; font-size: 14px; font-weight: 600; letter-spacing: 0.2px; }"
               "%S QPushButton:hover { background: %6; }"
               "%S QPushButton:pressed { background: %7; }"
               "%S QPushButton:disabled { background: %2; color: %4; }"
               "%S QPushButton[variant=\"outlined\"] { background: transparent; color: %1; border: 1px solid %5; }"
               "%S QPushButton[variant=\"outlined\"]:hover { background: %8; }"
               "%S QPushButton:flat { background: transparent; color: %1; min-height: 0; border-radius: 8px;"
               " padding: 8px 12px; }"
               "%S QPushButton:flat:hover { background: %8; }"
               // Before the destructive rules, which keep their red on a dark sheet too.
               "%S *[darkSurface=\"true\"] QPushButton[variant=\"outlined\"],"
               " %S *[darkSurface=\"true\"] QPushButton:flat { color: %14; }"
               "%S QLineEdit, %S QTextEdit, %S QPlainTextEdit { background: %2; color: %3; border: none;"
               " border-radius: 12px; padding: 12px 16px; }"
               "%S QLineEdit { padding: 8px 16px; min-height: 1.8em; }"
               "%S QLineEdit:focus, %S QTextEdit:focus, %S QPlainTextEdit:focus { border: 1.5px solid %1; }"
               "%S QLineEdit[error=\"true\"] { border: 1.5px solid %9; }"
               "%S QDialog { background: white; }"
               "QSlider::groove:horizontal { height: 4px; background: %2; border-radius: 2px; }"
               "QSlider::sub-page:horizontal { background: %1; border-radius: 2px; }"
               "QSlider::handle:horizontal { background: %1; width: 16px; margin: -6px 0; border-radius: 8px; }"
               "QSlider::handle:horizontal:hover { border: 4px solid %8; }"
               "%S QPushButton[tone=\"destructive\"] { background: %11; color: white; }"
               "%S QPushButton[tone=\"destructive\"]:hover { background: %12; }"
               "%S QPushButton[tone=\"destructive\"]:disabled { background: %2; color: %4; }"
               "%S QPushButton[variant=\"outlined\"][tone=\"destructive\"], %S QPushButton[tone=\"destructive\"]:flat"
               " { background: transparent; color: %11; }"
               "%S QPushButton[variant=\"outlined\"][tone=\"destructive\"]:hover,"
               " %S QPushButton[tone=\"destructive\"]:flat:hover { background: %13; }"
               "%S QDialog[overlayCard=\"true\"] { background: transparent; }"
               "QToolTip { background: %10; color: white; border: none; border-radius: 8px; padding: 8px 12px;"
               " font-size: 11px; font-weight: 500; }")
        .replace(QStringLiteral("%S "), scope)
        .arg(primary, field, text, muted, outline, ViewStyle::css(kOnPrimaryContainer), ViewStyle::css(0xFF4B3CC1),
             ViewStyle::css(kPrimary, 0.12), ViewStyle::css(kError))
        .arg(ViewStyle::css(kOnSurface, 0.94), ViewStyle::css(kDestructive), ViewStyle::css(0xFFB52728),
             ViewStyle::css(kDestructive, 0.12), ViewStyle::css(kPrimaryOnDark));
}

// The window must not be null. findChildren returns every descendant, not only direct children,
// and the window is put in front so that it is re-polished as well. Widgets that are not yet
// polished are skipped, because they read the property when Qt first polishes them. Calling this
// again re-polishes everything again.
void AppTheme::adoptWindow(QWidget* window)
{
    window->setProperty(kStudioWindowProperty, true);
    // Widgets polished before the mark would keep the undressed look.
    QList<QWidget*> dressed = window->findChildren<QWidget*>();
    dressed.prepend(window);
    for (QWidget* widget : dressed) {
        if (!widget->testAttribute(Qt::WA_WState_Polished))
            continue;
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
}

void AppTheme::apply()
{
    // Without a QApplication (none yet, or only a QGuiApplication or QCoreApplication), the cast
    // gives null and nothing is installed.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr)
        return;
    // QApplication takes ownership of the style. Setting a style can reset the application palette
    // to the style's standard one, so the palette is set after it; the sheet comes last.
    QApplication::setStyle(new AppStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QApplication::setPalette(palette());
    application->setStyleSheet(styleSheet());
}

}  // namespace vlm::app
