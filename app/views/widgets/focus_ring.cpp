/*
 * Shows one keyboard focus ring across the whole application. A single event filter on the
 * QApplication tracks whether the last press came from a key or a pointer, judges each FocusIn by
 * its reason, and moves one FocusRingFrame onto the focused widget. The frame is made once and
 * then reparented, so at most one ring is shown; _drop hides it and clears the target. install
 * must run after the QApplication exists, since the ring is parented to it.
 */
#include "views/widgets/focus_ring.h"

#include "theme/app_theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

#include <algorithm>

namespace vlm::app {

namespace {

constexpr qreal kOuterWidth = 3.0;
constexpr qreal kInnerWidth = 1.5;
constexpr int kLargestRadius = 12;
// Small square controls are drawn round (icon buttons): the ring follows them.
constexpr int kRoundUpTo = 56;

FocusRing* gRing = nullptr;

bool hasOwnFocusLook(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
        || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

}  // namespace

// Drawn inside the control's box, above its children; it takes no input.
class FocusRingFrame : public QWidget {
public:
    explicit FocusRingFrame(QWidget* target) : QWidget(target)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = std::min(width(), height());
        // Example: a 40 x 40 control counts as round and gets radius 20, while a 200 x 36 one gets
        // min(12, 18) = 12. A property set on the control overrides both.
        const bool isRound = width() == height() && side <= kRoundUpTo;
        const QVariant own = parentWidget()->property(FocusRing::kRadiusProperty);
        const qreal radius = own.isValid() ? own.toReal()
            : isRound                      ? side / 2.0
                                           : std::min<qreal>(kLargestRadius, side / 2.0);
        // The pen is centred on its path, so the rectangle is inset by half the 3-unit stroke to
        // keep the line inside the frame. The radius shrinks by the same amount so the corners
        // stay concentric with the control's.
        const QRectF outer = QRectF(rect()).adjusted(kOuterWidth / 2, kOuterWidth / 2, -kOuterWidth / 2, -kOuterWidth / 2);
        painter.setPen(QPen(QColor::fromRgba(AppTheme::kPrimary), kOuterWidth));
        painter.drawRoundedRect(outer, std::max<qreal>(0, radius - kOuterWidth / 2), std::max<qreal>(0, radius - kOuterWidth / 2));
        // The white line starts right inside the outer stroke: 3 + 0.75 = 3.75 units in, with its
        // radius reduced by the same inset.
        const qreal innerInset = kOuterWidth + kInnerWidth / 2;
        const QRectF inner = QRectF(rect()).adjusted(innerInset, innerInset, -innerInset, -innerInset);
        painter.setPen(QPen(Qt::white, kInnerWidth));
        painter.drawRoundedRect(inner, std::max<qreal>(0, radius - innerInset), std::max<qreal>(0, radius - innerInset));
    }
};

void FocusRing::install()
{
    // A second ring would filter every event twice and fight over the frame, and without an
    // application there is nothing to filter.
    if (gRing != nullptr || QApplication::instance() == nullptr)
        return;
    gRing = new FocusRing;
}

QWidget* FocusRing::ringedWidget()
{
    if (gRing == nullptr || !gRing->_frame || !gRing->_frame->isVisible())
        return nullptr;
    return gRing->_target;
}

FocusRing::FocusRing() : QObject(QApplication::instance())
{
    QApplication::instance()->installEventFilter(this);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        _isKeyboardInput = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        _isKeyboardInput = false;
        break;
    case QEvent::FocusIn:
        if (watched->isWidgetType()) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Tab and Backtab always count as keyboard focus, and mouse or window activation never
            // do. Any other reason, such as a dialog closing, counts only when the last press
            // before it was a key.
            const bool fromKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                || (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason && _isKeyboardInput);
            if (fromKeyboard)
                _follow(static_cast<QWidget*>(watched));
            else if (watched == _target.data())
                _drop();
        }
        break;
    case QEvent::FocusOut:
        if (watched == _target.data())
            _drop();
        break;
    case QEvent::Resize:
        // The frame is a child and does not follow its parent's size by itself, so it is resized
        // to cover the target again.
        if (watched == _target.data() && _frame)
            _frame->setGeometry(_target->rect());
        break;
    case QEvent::ChildAdded:
        // A child added after the ring would cover it.
        if (watched == _target.data() && _frame && _frame->isVisible())
            _frame->raise();
        break;
    default:
        break;
    }
    // The filter only watches events; returning false lets each event reach its target unchanged.
    return false;
}

void FocusRing::_follow(QWidget* widget)
{
    // Windows, text-like controls with their own focus look, and widgets that pass their focus to
    // a proxy get no ring. Any ring that was showing is hidden.
    if (widget->isWindow() || hasOwnFocusLook(widget) || widget->focusProxy() != nullptr) {
        _drop();
        return;
    }
    _target = widget;
    // The one frame is reparented rather than rebuilt, and the QPointer drops to null if a parent
    // deletes it, so it is made again here.
    if (!_frame)
        _frame = new FocusRingFrame(widget);
    else if (_frame->parentWidget() != widget)
        _frame->setParent(widget);
    _frame->setGeometry(widget->rect());
    // raise is needed because the frame must paint above the children the widget already has.
    _frame->raise();
    _frame->show();
}

void FocusRing::_drop()
{
    if (_frame)
        _frame->hide();
    _target = nullptr;
}

}  // namespace vlm::app
