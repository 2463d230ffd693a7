#include "recordings_screen.h"

#include "theme/app_theme.h"

namespace vlm::app {

RecordingsScreen::RecordingsScreen(ProviderContainer&, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recordingsScreen"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, QColor::fromRgba(AppTheme::kPageBackground));
    setPalette(page);
}

}  // namespace vlm::app
