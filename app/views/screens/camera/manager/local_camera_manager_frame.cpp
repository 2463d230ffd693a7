/*
 * Shows the camera manager screen over a window as a centred dialog or as a bottom sheet, chosen
 * once from the window's width at construction. A private panel widget sizes itself from the
 * scrim's size. For the sheet it also uses the frame's fraction, which it reads by reference, so a
 * drag only has to change the number and ask for a new layout. Mouse events on the screen's header
 * reach the frame's event filter. On release the fraction either closes the frame or snaps to the
 * minimum, and every way out goes through close().
 */
#include "local_camera_manager_frame.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/screens/camera/manager/local_cameras_screen.h"
#include "views/widgets/card_style.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {
namespace {

// The manager's card; its size follows the scrim it sits on, not its content.
class ManagerPanel : public QWidget {
public:
    ManagerPanel(LocalCameraManagerFrame::Form form, const double& fraction) : _form(form), _fraction(fraction) {}

    QSize sizeHint() const override
    {
        // With no parent the area is empty and both forms give 0 × 0. Dialog example: a 1000 × 700
        // scrim gives min(1000 − 96, 680) = 680 wide and 700 − 64 = 636 high.
        const QSize area = parentWidget() ? parentWidget()->size() : QSize();
        if (_form == LocalCameraManagerFrame::Form::dialog) {
            return {std::clamp(area.width() - 2 * LocalCameraManagerFrame::kDialogSideInset, 0,
                               LocalCameraManagerFrame::kDialogMaxWidth),
                    std::clamp(area.height() - 2 * LocalCameraManagerFrame::kDialogTopInset, 0,
                               LocalCameraManagerFrame::kDialogMaxHeight)};
        }
        // Sheet: full width and that share of the height, e.g. 800 × 0.92 = 736 px.
        return {area.width(), static_cast<int>(area.height() * _fraction)};
    }
    QSize minimumSizeHint() const override { return {0, 0}; }

private:
    LocalCameraManagerFrame::Form _form;
    // Refers to the frame's _fraction, so _setFraction changes what sizeHint returns without any
    // setter on the panel.
    const double& _fraction;
};

void replacePanel(QWidget* panel)
{
    // sendEvent delivers the request synchronously, so it is handled before _setFraction returns
    // instead of waiting for a later turn.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(panel, &request);
}

}  // namespace

LocalCameraManagerFrame::Form LocalCameraManagerFrame::formFor(int windowWidth)
{
    // At exactly 840 px the window gets the dialog; 839 gives the sheet.
    return windowWidth >= kDialogMinWindowWidth ? Form::dialog : Form::sheet;
}

// The base is built before _form is set, so the layer band repeats formFor on the same width
// rather than reading _form.
LocalCameraManagerFrame::LocalCameraManagerFrame(QWidget* window, LocalCameraViewModel& camera)
    : OverlayScrim(window, formFor(window->width()) == Form::dialog ? OverlayLayer::Band::dialogs
                                                                     : OverlayLayer::Band::sheets),
      _form(formFor(window->width()))
{
    setObjectName(_form == Form::dialog ? QStringLiteral("localCameraManagerDialog")
                                        : QStringLiteral("localCameraManagerSheet"));
    setFocusPolicy(Qt::StrongFocus);
    _screen = new LocalCamerasScreen(camera);
    _panel = new ManagerPanel(_form, _fraction);
    _panel->setObjectName(QStringLiteral("localCameraManagerPanel"));
    auto* layout = new QVBoxLayout(_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    if (_form == Form::dialog) {
        // Without padding the card clips its content to its rounded shape.
        auto* card = new CardStyle(_screen);
        card->setRadius(kDialogRadius);
        _screen->insetScrollBar(kDialogRadius);
        card->setElevated(true);
        layout->addWidget(card);
    } else {
        _panel->setAttribute(Qt::WA_StyledBackground);
        _panel->setStyleSheet(QStringLiteral("QWidget#localCameraManagerPanel { background: %1;"
                                             " border-top-left-radius: 24px; border-top-right-radius: 24px; }")
                                  .arg(ViewStyle::css(AppTheme::kPageBackground)));
        layout->setContentsMargins(0, 12, 0, 0);
        layout->addWidget(_screen);
        // Only the sheet can be dragged: the frame filters the header's mouse events in
        // eventFilter.
        _screen->dragArea()->installEventFilter(this);
        _screen->dragArea()->setCursor(Qt::SizeVerCursor);
    }
    setPanel(_panel, _form == Form::dialog ? Placement::centred : Placement::bottom);
    connect(this, &OverlayScrim::dismissRequested, this, &LocalCameraManagerFrame::close);
    connect(_screen, &LocalCamerasScreen::closeRequested, this, &LocalCameraManagerFrame::close);
    show();
    setFocus();
}

void LocalCameraManagerFrame::close()
{
    // The close button, a dismiss and a drag release can all land here; only the first call acts,
    // so settled() goes out once.
    if (_hasEnded)
        return;
    _hasEnded = true;
    // A pending device name is sent before settled() and discard().
    _screen->finishEditing();
    emit settled(QVariant(true));
    discard();
}

bool LocalCameraManagerFrame::eventFilter(QObject* watched, QEvent* event)
{
    // height() > 0 guards the division below.
    if (_screen && watched == _screen->dragArea() && height() > 0) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            // Only a left press starts a drag, and only that press is consumed.
            _isDragging = press->button() == Qt::LeftButton;
            _dragStartY = press->globalPosition().y();
            _dragStartFraction = _fraction;
            return _isDragging;
        }
        case QEvent::MouseMove:
            if (_isDragging) {
                const double moved = static_cast<QMouseEvent*>(event)->globalPosition().y() - _dragStartY;
                // Dragging down lowers the fraction: at height 800, starting at 0.92 and moving
                // 200 px down gives 0.92 − 0.25 = 0.67. The lower clamp is 0 rather than
                // kSheetMinFraction, so a drag can reach the close range.
                _setFraction(std::clamp(_dragStartFraction - moved / height(), 0.0, kSheetMaxFraction));
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (_isDragging) {
                _isDragging = false;
                _endDrag();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return OverlayScrim::eventFilter(watched, event);
}

void LocalCameraManagerFrame::_setFraction(double fraction)
{
    _fraction = fraction;
    replacePanel(_panel);
}

void LocalCameraManagerFrame::_endDrag()
{
    // A release at 0.3 closes; one at 0.4 snaps to 0.5; values from 0.5 up stay as they are.
    if (_fraction < kSheetCloseFraction) {
        close();
        return;
    }
    _setFraction(std::max(_fraction, kSheetMinFraction));
}

}  // namespace vlm::app
