/*
 * Builds the role choice: a scrolled, centred column of three text lines and two cards over a
 * vertical gradient. The Main card only sets the camera role through the view model; any change of
 * page then comes from that state. The Record card leaves the role alone and pushes the recorder
 * page on the nearest page stack. resizeEvent switches the card row between side by side and
 * stacked. A flag shared by the whole file stops the recorder from being pushed twice.
 */
#include "role_select_screen.h"

#include "l10n/app_localizations.h"
#include "recorder_page.h"
#include "role_card.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/widgets/page_stack.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// True while the recorder page is open or opening: a second click on Record does nothing.
bool recorderOpen = false;

// Each line is centred, wraps, and has a transparent background, so the screen's gradient shows
// behind it.
QLabel* roleSelectLine(const QString& text, const QString& name, const QFont& font, QRgb color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    ViewStyle::setCss(label, QStringLiteral("color: %1; background: transparent;").arg(ViewStyle::css(color)));
    return label;
}

}  // namespace

RoleSelectScreen::RoleSelectScreen(ProviderContainer& providers, QWidget* parent)
    : QWidget(parent), _providers(providers)
{
    setObjectName(QStringLiteral("roleSelectScreen"));
    // The Main card's lambda captures this reference, not a copy of the view model.
    auto& camera = _providers.read<LocalCameraViewModel>();
    const AppLocalizations& localizations = AppLocalizations::current();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("roleSelectScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the viewport's width, so the centring layout has the full width
    // to work in.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Tab goes straight to the cards; the area still follows the focus as it moves.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);

    auto* content = new QWidget(scroll);
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    auto* column = new QWidget(content);
    column->setObjectName(QStringLiteral("roleSelectColumn"));
    // The column grows until it reaches the cap; past that, the centring layout keeps it in the
    // middle of the wider content.
    column->setMaximumWidth(kMaxColumnWidth);
    centring->addWidget(column, 1);
    scroll->setWidget(content);
    // The scroll area fills its widget by default; the gradient behind must show through.
    content->setAutoFillBackground(false);

    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Equal stretches above and below keep the block vertically centred when there is room; when
    // the viewport is shorter than the block, the area scrolls instead.
    stack->addStretch(1);
    stack->addWidget(roleSelectLine(QStringLiteral("VELMORANT"), QStringLiteral("roleSelectBrand"),
                          AppTheme::font(TextRole::titleMedium, 800, 4), AppTheme::kPrimary, column));
    stack->addSpacing(12);
    stack->addWidget(roleSelectLine(AppLocalizations::copy(QStringLiteral("What do you want to do?"),
                                                 QStringLiteral("อยากใช้เครื่องนี้ทำอะไร?")),
                          QStringLiteral("roleSelectHeading"), AppTheme::font(TextRole::headlineMedium),
                          AppTheme::kOnSurface, column));
    stack->addSpacing(8);
    stack->addWidget(roleSelectLine(AppLocalizations::copy(QStringLiteral("Pick one to start. You can change it anytime."),
                                                 QStringLiteral("เลือกได้เลย เปลี่ยนทีหลังได้ทุกเมื่อ")),
                          QStringLiteral("roleSelectHint"), AppTheme::font(TextRole::bodyMedium),
                          AppTheme::kOnSurfaceVariant, column));
    stack->addSpacing(28);

    _mainCard = new RoleCard(
        GlyphIcon::Kind::desktop, AppLocalizations::copy(QStringLiteral("Main"), QStringLiteral("เครื่องหลัก (Main)")),
        AppLocalizations::copy(QStringLiteral("Control & go live"), QStringLiteral("ควบคุมและไลฟ์สด")),
        AppLocalizations::copy(
            QStringLiteral("Run the show from this device — switch cameras, play music, and go live."),
            QStringLiteral("ใช้เครื่องนี้คุมรายการ สลับกล้อง เปิดเพลง และไลฟ์สด")),
        AppTheme::kPrimary, [&camera]() { launch(camera.setRole(LocalCameraRole::main)); }, column);
    _mainCard->setObjectName(QStringLiteral("roleCardMain"));
    _recordCard = new RoleCard(
        GlyphIcon::Kind::mic, AppLocalizations::copy(QStringLiteral("Record"), QStringLiteral("อัดเสียง (Record)")),
        AppLocalizations::copy(QStringLiteral("Audio recorder"), QStringLiteral("เครื่องอัดเสียง")),
        AppLocalizations::copy(
            QStringLiteral("Record your show's sound on this device, then play it back or share it."),
            QStringLiteral("อัดเสียงรายการเก็บไว้ในเครื่องนี้ ฟังย้อนหลังหรือแชร์ต่อได้")),
        AppTheme::kSecondary, [this, &localizations]() { _openRecorder(localizations); }, column);
    _recordCard->setObjectName(QStringLiteral("roleCardRecord"));

    // The layout is made without a parent; addLayout below makes it a child of the column's
    // layout. LeftToRight is only the starting direction, since resizeEvent sets the real one.
    _cards = new QBoxLayout(QBoxLayout::LeftToRight);
    _cards->setSpacing(16);
    _cards->addWidget(_mainCard, 1);
    _cards->addWidget(_recordCard, 1);
    stack->addLayout(_cards);
    stack->addStretch(1);
}

RoleCard* RoleSelectScreen::mainCard() const
{
    return _mainCard;
}

RoleCard* RoleSelectScreen::recordCard() const
{
    return _recordCard;
}

bool RoleSelectScreen::areCardsSideBySide() const
{
    // Reports the direction that resizeEvent last chose.
    return _cards->direction() == QBoxLayout::LeftToRight;
}

void RoleSelectScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The gradient runs from top to bottom over this widget's whole height. The viewport and the
    // content do not fill their backgrounds, so this gradient is what shows behind everything.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor::fromRgba(kGradientTop));
    gradient.setColorAt(1, QColor::fromRgba(kGradientBottom));
    painter.fillRect(rect(), gradient);
}

void RoleSelectScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The column's width, not the viewport's, decides: a scroll bar must not flip the layout.
    const int available = std::min(kMaxColumnWidth, width() - 2 * kMargin);
    _cards->setDirection(available >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void RoleSelectScreen::_openRecorder(const AppLocalizations& localizations)
{
    // The flag is shared by the whole file, not held per screen, so it also blocks a push from
    // another instance of this screen.
    if (recorderOpen)
        return;
    PageStack* navigator = PageStack::nearest(this);
    // With no page stack among the ancestors, the tap does nothing and the flag stays clear.
    if (navigator == nullptr)
        return;
    recorderOpen = true;
    // The callback handed over with the page clears the flag. Until the stack calls it, further
    // taps on Record are ignored.
    navigator->push(new RecorderPage(_providers, localizations, navigator), []() { recorderOpen = false; });
}

}  // namespace vlm::app
