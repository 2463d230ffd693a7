/*
 * Shows a shared MJPEG source's picture, attaching to MjpegFrameSources while on screen and
 * detaching when hidden, destroyed or pointed at another address. Each attach registers this
 * view's decode width, which resizes keep current, and repaints on picture and state changes.
 * paintEvent draws the cover-fitted picture or a state icon.
 */
#include "views/widgets/camera/mjpeg_stream_view.h"

#include "services/mjpeg/mjpeg_frame_source.h"
#include "views/widgets/camera/state_icon_painter.h"

#include <QPainter>

namespace vlm::app {

MjpegStreamView::MjpegStreamView(QString url, QColor accent, QWidget* parent)
    : QWidget(parent), _url(std::move(url)), _accent(std::move(accent))
{
}

MjpegStreamView::~MjpegStreamView()
{
    _detach();
}

void MjpegStreamView::setUrl(QString url)
{
    if (url == _url)
        return;
    // The old source is let go first, so this view's holder entry and connections never outlive
    // the old address. A hidden view attaches again on its next show.
    _detach();
    _url = std::move(url);
    if (isVisible())
        _attach();
    update();
}

void MjpegStreamView::setAccent(QColor accent)
{
    _accent = std::move(accent);
    update();
}

void MjpegStreamView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _attach();
}

void MjpegStreamView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _detach();
}

void MjpegStreamView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only an attached source hears the new width; a hidden view reports its width in _attach
    // instead.
    if (_source)
        _source->setDecodeWidth(this, MjpegFrameSource::decodeWidthFor(width(), devicePixelRatioF()));
}

void MjpegStreamView::_attach()
{
    if (_source)
        return;
    _source = MjpegFrameSources::acquire(_url);
    _source->setDecodeWidth(this, MjpegFrameSource::decodeWidthFor(width(), devicePixelRatioF()));
    connect(_source.get(), &MjpegFrameSource::pictureChanged, this, qOverload<>(&QWidget::update));
    connect(_source.get(), &MjpegFrameSource::stateChanged, this, qOverload<>(&QWidget::update));
}

void MjpegStreamView::_detach()
{
    if (!_source)
        return;
    _source->disconnect(this);
    // The holder entry is removed while the pointer still holds the source, and then reset gives
    // up this view's share.
    _source->removeHolder(this);
    _source.reset();
}

void MjpegStreamView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool hasPicture = _source && !_source->picture().isNull();
    // An undecodable frame shows brokenImage even when an older picture exists. A failed source
    // shows videocamOff, and every other case, including no source at all, shows sensors.
    if (!hasPicture || _source->isUndecodable()) {
        GlyphIcon::Kind kind = GlyphIcon::Kind::sensors;
        if (_source && _source->isUndecodable())
            kind = GlyphIcon::Kind::brokenImage;
        else if (_source && _source->isFailed())
            kind = GlyphIcon::Kind::videocamOff;
        paintStateIcon(painter, rect(), kind, _accent);
        return;
    }
    // Cover: scale to fill the tile, clip the overflow.
    const QImage& picture = _source->picture();
    const QSize scaled = picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}

}  // namespace vlm::app
