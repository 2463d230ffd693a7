#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <optional>

class QWidget;

namespace vlm::app {

// The text roles every screen and the program graphics name their text by.
enum class TextRole {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
};

struct TextStyle {
    int pixelSize = 14;
    int weight = 400;
    // Absolute spacing in pixels; 0 keeps the font's own.
    qreal letterSpacing = 0;
    qreal lineHeight = 1.0;
    QRgb color = 0xFF1A1B2E;
};

// The studio's one light look: Fusion with an explicit palette, so a dark desktop theme
// never reaches the studio, the control defaults as one style sheet, and the text roles.
class AppTheme {
public:
    static constexpr QRgb kPrimary = 0xFF6C5CE7;
    static constexpr QRgb kPrimaryContainer = 0xFFE9E5FF;
    static constexpr QRgb kOnPrimaryContainer = 0xFF5A4BD1;
    static constexpr QRgb kSecondary = 0xFF00CEC9;
    static constexpr QRgb kSecondaryContainer = 0xFFCFF8F6;
    static constexpr QRgb kOnSecondaryContainer = 0xFF004D49;
    static constexpr QRgb kTertiary = 0xFFFF6B6B;
    static constexpr QRgb kTertiaryContainer = 0xFFFFE0E0;
    static constexpr QRgb kError = 0xFFFF4757;
    // The error red gives 3.3:1 against white; a destructive button's text or fill needs 4.5:1.
    static constexpr QRgb kDestructive = 0xFFD63031;
    static constexpr QRgb kSurface = 0xFFFFFFFF;
    // The primary colour as text on a dark surface (a dark sheet): the primary itself is too dark
    // there to read.
    static constexpr QRgb kPrimaryOnDark = 0xFFB3AAF7;
    static constexpr QRgb kOnSurface = 0xFF1A1B2E;
    static constexpr QRgb kOnSurfaceVariant = 0xFF6B6F84;
    static constexpr QRgb kSurfaceContainerLow = 0xFFFAFBFF;
    static constexpr QRgb kSurfaceContainer = 0xFFF6F7FC;
    static constexpr QRgb kSurfaceContainerHigh = 0xFFF2F4FA;
    static constexpr QRgb kSurfaceContainerHighest = 0xFFF0F2FA;
    static constexpr QRgb kOutline = 0x335A4BD1;
    static constexpr QRgb kOutlineVariant = 0x14C5C7D6;
    static constexpr QRgb kPageBackground = 0xFFF8F9FE;
    // How long the pointer rests before a tooltip shows.
    static constexpr int kToolTipDelayMs = 450;

    // Installs the theme on the running application: style, palette and style sheet.
    static void apply();
    // Marks a top-level window as the studio's: the style sheet's buttons, fields and dialogs
    // dress what lives in it, and nothing outside such a window.
    static void adoptWindow(QWidget* window);
    static constexpr char kStudioWindowProperty[] = "studioWindow";

    static TextStyle textStyle(TextRole role);
    // The role's face at its size, weight and spacing; a screen may override weight and spacing.
    static QFont font(TextRole role, std::optional<int> weight = std::nullopt,
                      std::optional<qreal> letterSpacing = std::nullopt);
    static QColor textColor(TextRole role);

    static QPalette palette();
    // The palette of a dark surface inside the light studio (the console's tool sheets): what
    // draws from the palette there, scroll bars and fields first, stays dark with light text.
    static QPalette darkPalette(QRgb surface);
    static QString styleSheet();
};

}  // namespace vlm::app
