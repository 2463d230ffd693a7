/*
 * Builds the standalone recorder page: a 56-pixel app bar with a back button and a localized
 * title, above a recordings screen that fills the rest. Back pops the nearest page stack found
 * from the page's parent, and nothing else is done on leaving.
 */
#include "recorder_page.h"

#include "l10n/app_localizations.h"
#include "platform/audio_bridge.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/screens/recordings/recordings_screen.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/page_stack.h"
#include "views/widgets/widget_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

RecorderPage::RecorderPage(ProviderContainer& providers, const AppLocalizations& localizations, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recorderPage"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("recorderAppBar"));
    bar->setFixedHeight(56);
    bar->setAutoFillBackground(true);
    QPalette barColours = bar->palette();
    barColours.setColor(QPalette::Window, QColor::fromRgba(AppTheme::kPageBackground));
    bar->setPalette(barColours);
    auto* row = new QHBoxLayout(bar);
    // The 4-pixel left margin plus half the spare room in the 48-pixel button puts its 24-pixel
    // icon 16 pixels from the edge.
    row->setContentsMargins(4, 0, 16, 0);
    row->setSpacing(16);
    _back = new QToolButton(bar);
    _back->setObjectName(QStringLiteral("recorderBack"));
    _back->setAutoRaise(true);
    _back->setIcon(GlyphIcon::icon(GlyphIcon::Kind::back, QColor::fromRgba(AppTheme::kOnSurface)));
    _back->setIconSize(QSize(24, 24));
    _back->setFixedSize(48, 48);
    IconControl::setName(_back, WidgetTexts::back());
    row->addWidget(_back);
    // When the localizations report Thai, the title is Thai with an English gloss; otherwise it is
    // English only.
    _title = new QLabel(localizations.isThai() ? QStringLiteral("อัดเสียง (Record)") : QStringLiteral("Record"), bar);
    _title->setObjectName(QStringLiteral("recorderTitle"));
    _title->setFont(AppTheme::font(TextRole::titleLarge, 700));
    ViewStyle::setCss(_title, QStringLiteral("color: %1;").arg(ViewStyle::css(AppTheme::kOnSurface)));
    // Stretch 1 gives the title all the bar's width left over after the fixed back button.
    row->addWidget(_title, 1);
    column->addWidget(bar);
    // Stretch 1 gives the recordings screen all the height below the fixed bar.
    column->addWidget(new RecordingsScreen(providers, AudioBridge::instance(), this), 1);

    connect(_back, &QToolButton::clicked, this, [this]() {
        // The search starts at the parent; if no page stack is found, the click does nothing.
        if (PageStack* navigator = PageStack::nearest(parentWidget()))
            navigator->pop();
    });
}

QLabel* RecorderPage::title() const
{
    return _title;
}

QToolButton* RecorderPage::backButton() const
{
    return _back;
}

}  // namespace vlm::app
