#include "live_video_screen.h"

#include "l10n/app_localizations.h"
#include "program_output_stand_in.h"
#include "theme/app_theme.h"
#include "views/widgets/named_widgets.h"
#include "views/widgets/nav_destination.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

constexpr QRgb kPanelColor = 0xFF171B1E;
constexpr QRgb kPanelText = 0xFFE6E8EA;

QWidget* darkPanel(const QString& name, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: 12px; }")
                             .arg(name, QColor::fromRgba(kPanelColor).name()));
    return panel;
}

QLabel* panelText(const QString& text, QWidget* parent, int pixelSize, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(kPanelText));
    label->setPalette(palette);
    return label;
}

QPushButton* consoleButton(const QString& name, const QString& text, const std::function<void()>& action, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QPushButton::clicked, parent, [action]() {
        if (action)
            action();
    });
    return button;
}

}  // namespace

LiveVideoScreen::LiveVideoScreen(Actions actions, QWidget* parent)
    : QWidget(parent), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("liveVideoScreen"));
    NamedWidgets::put(NamedWidgets::kLiveScreen, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 16, 16, 16);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(_sourcesPane());
    auto* centre = new QVBoxLayout;
    centre->addWidget(panelText(AppLocalizations::copy(
                                    QStringLiteral("The live console is not built yet: the program shows a test picture."),
                                    QStringLiteral("คอนโซลไลฟ์ยังไม่พร้อมใช้งาน: Program แสดงภาพทดสอบ")),
                                this, 13, false));
    _programOutput = new ProgramOutputStandIn(this);
    _programOutput->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    centre->addWidget(_programOutput, 1);
    row->addLayout(centre, 1);
    row->addWidget(_transportRail());
    column->addLayout(row, 1);
    column->addWidget(_toolbar());
}

QWidget* LiveVideoScreen::_sourcesPane()
{
    QWidget* pane = darkPanel(QStringLiteral("liveSourcesPane"), this);
    pane->setMinimumWidth(180);
    NamedWidgets::put(NamedWidgets::kCoachSources, pane);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(panelText(navLabel(AppLocalizations::current(), NavId::cameras), pane, 14, true));
    column->addWidget(consoleButton(QStringLiteral("liveOpenCameras"),
                                    AppLocalizations::copy(QStringLiteral("Manage cameras"), QStringLiteral("จัดการกล้อง")),
                                    _actions.openCameraManager, pane));
    column->addStretch(1);
    return pane;
}

QWidget* LiveVideoScreen::_transportRail()
{
    QWidget* rail = darkPanel(QStringLiteral("liveTransportRail"), this);
    rail->setMinimumWidth(150);
    auto* column = new QVBoxLayout(rail);
    column->setContentsMargins(12, 12, 12, 12);
    _goLive = consoleButton(QStringLiteral("liveGoLive"),
                            AppLocalizations::copy(QStringLiteral("Go live on Radio"), QStringLiteral("ออกอากาศที่ Radio")),
                            _actions.openRadio, rail);
    _goLive->setFocusPolicy(Qt::StrongFocus);
    NamedWidgets::put(NamedWidgets::kCoachGoLive, _goLive);
    column->addWidget(_goLive);
    column->addStretch(1);
    return rail;
}

QWidget* LiveVideoScreen::_toolbar()
{
    QWidget* toolbar = darkPanel(QStringLiteral("liveToolbar"), this);
    NamedWidgets::put(NamedWidgets::kCoachTools, toolbar);
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(consoleButton(QStringLiteral("liveOpenPlaylist"),
                                 navLabel(AppLocalizations::current(), NavId::playlist),
                                 _actions.openPlaylist, toolbar));
    row->addWidget(consoleButton(QStringLiteral("liveOpenSoundPads"),
                                 navLabel(AppLocalizations::current(), NavId::soundPads),
                                 _actions.openSoundPads, toolbar));
    row->addWidget(consoleButton(QStringLiteral("liveOpenRecordings"),
                                 navLabel(AppLocalizations::current(), NavId::record),
                                 _actions.openRecordings, toolbar));
    row->addStretch(1);
    return toolbar;
}

void LiveVideoScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_hasShownFrame)
        return;
    _hasShownFrame = true;
    // After the first frame, as the console will.
    QTimer::singleShot(0, this, &LiveVideoScreen::firstFrameShown);
}

}  // namespace vlm::app
