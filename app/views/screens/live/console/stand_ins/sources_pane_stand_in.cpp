/*
 * Lays out the sources pane's column from top to bottom: a Cameras title in the console's text
 * color, a muted note, and an outlined Cameras button that opens the camera manager. A stretch at
 * the bottom takes any extra height, so the content sits at the top.
 */
#include "sources_pane_stand_in.h"

#include "l10n/app_localizations.h"
#include "stand_in_note.h"
#include "theme/view_style.h"
#include "views/screens/live/console/console_palette.h"
#include "views/widgets/theme_button.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

SourcesPaneStandIn::SourcesPaneStandIn(std::function<void()> onOpenCameraManager, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liveSourcesPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Cameras"), QStringLiteral("กล้อง")), this);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 700;").arg(ViewStyle::css(ConsolePalette::kText)));
    column->addWidget(title);
    column->addWidget(standInNote(QStringLiteral("The sources pane (multiview, scenes, sources) is not built yet."),
                                  QStringLiteral("แผงแหล่งภาพ (มัลติวิว ฉาก แหล่งภาพ) ยังไม่พร้อมใช้งาน"), this));
    QPushButton* manage =
        themeButton(ButtonKind::outlined, AppLocalizations::copy(QStringLiteral("Cameras"), QStringLiteral("กล้อง")), this);
    manage->setObjectName(QStringLiteral("liveOpenCameras"));
    // onOpenCameraManager is captured by value so the button keeps it after the constructor
    // returns. An empty function makes the click do nothing.
    connect(manage, &QPushButton::clicked, this, [onOpenCameraManager]() {
        if (onOpenCameraManager)
            onOpenCameraManager();
    });
    // Left alignment keeps the button at its own width instead of spanning the pane.
    column->addWidget(manage, 0, Qt::AlignLeft);
    column->addStretch(1);
}

}  // namespace vlm::app
