/*
 * Shows the newest picture from a CameraPictureFeed, scaled to cover the widget and centred, or a
 * placeholder with an icon and a message while the feed has no picture. follow points the feed at
 * a camera stream and refreshes at once; after that the feed's pictureChanged signal triggers each
 * refresh. Each refresh shows or hides the placeholder and schedules a repaint. The placeholder is
 * created here but handed out through placeholder(), so the screen's layout can take it over and
 * place it.
 */
#include "views/screens/camera/node/viewfinder.h"

#include "services/camera/camera_picture_feed.h"
#include "theme/app_theme.h"
#include "views/widgets/glyph_icon.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

constexpr int kPlaceholderIconSize = 72;

}  // namespace

Viewfinder::Viewfinder(QWidget* parent) : QWidget(parent), _feed(new CameraPictureFeed(this))
{
    setObjectName(QStringLiteral("viewfinder"));
    // Opaque painting is possible because paintEvent fills every pixel with black first, so Qt
    // need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    _placeholder = new QWidget(this);
    _placeholder->setObjectName(QStringLiteral("viewfinderPlaceholder"));
    auto* column = new QVBoxLayout(_placeholder);
    column->setSpacing(16);
    column->addStretch(1);
    auto* icon = new QLabel(_placeholder);
    // Alpha 60 keeps the camera glyph dim behind the message.
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::videocam, QColor(255, 255, 255, 60), kPlaceholderIconSize));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    _message = new QLabel(_placeholder);
    _message->setObjectName(QStringLiteral("viewfinderMessage"));
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    _message->setAlignment(Qt::AlignCenter);
    _message->setFont(AppTheme::font(TextRole::bodyLarge));
    _message->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 200); background: transparent;"));
    column->addWidget(_message);
    column->addStretch(1);
    connect(_feed, &CameraPictureFeed::pictureChanged, this, &Viewfinder::_refresh);
}

void Viewfinder::follow(CameraStream* camera)
{
    _feed->follow(camera);
    // Refreshes at once instead of waiting for pictureChanged, so switching to a stream without a
    // picture shows the placeholder immediately.
    _refresh();
}

void Viewfinder::setPlaceholderMessage(const QString& message)
{
    _message->setText(message);
}

QString Viewfinder::placeholderMessage() const
{
    return _message->text();
}

bool Viewfinder::isShowingPicture() const
{
    // A null image from the feed means there is no picture yet; this alone decides between the
    // placeholder and the picture.
    return !_feed->picture().isNull();
}

void Viewfinder::_refresh()
{
    _placeholder->setVisible(!isShowingPicture());
    update();
}

void Viewfinder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Black fills the whole area first, which the opaque attribute relies on.
    painter.fillRect(rect(), Qt::black);
    const QImage& picture = _feed->picture();
    if (picture.isNull())
        return;
    // A desktop camera is landscape whatever the window: its size is taken as it is.
    const QSize covered = picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    // Centring gives a negative offset on the overflowing side; in the example x is (800 − 1422) /
    // 2 = −311, so 311 px are cut from each side.
    const QRect target(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
    painter.drawImage(target, picture);
}

}  // namespace vlm::app
