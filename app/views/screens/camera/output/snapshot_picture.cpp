/*
 * Shows a still picture from a SnapshotFrameSource shared per address. setUrl leaves the old
 * source, acquires the new one, registers this widget's size as its decode size and repaints on
 * each changed signal. _onChanged keeps the last good image through loading and failure, and
 * resizeEvent and the destructor keep the source's decode size and holder list in step with this
 * widget.
 */
#include "views/screens/camera/output/snapshot_picture.h"

#include "services/video/snapshot_frame_source.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/output/camera_card_painting.h"
#include "views/screens/camera/output/output_texts.h"

#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

SnapshotPicture::SnapshotPicture(QWidget* parent) : QWidget(parent) {}

SnapshotPicture::~SnapshotPicture()
{
    // Takes this widget off the shared source's holders; other holders keep using it.
    if (_source)
        _source->removeHolder(this);
}

void SnapshotPicture::setUrl(const QString& url)
{
    // The same address never refetches; an empty address on a fresh widget also returns here and
    // leaves no source.
    if (url == _url)
        return;
    _url = url;
    if (_source) {
        // Disconnected first so a late signal from the old source cannot reach _onChanged, which
        // reads _source.
        _source->disconnect(this);
        _source->removeHolder(this);
    }
    _source = SnapshotFrameSources::acquire(url);
    _source->setDecodeSize(this, size());
    connect(_source.get(), &SnapshotFrameSource::changed, this, &SnapshotPicture::_onChanged);
    // Run at once so a source that is already ready shows without waiting for a signal.
    _onChanged();
}

void SnapshotPicture::_onChanged()
{
    switch (_source->status()) {
    // Loading changes nothing, so the previous picture stays on screen while the new address
    // loads.
    case SnapshotFrameSource::Status::loading:
        break;
    case SnapshotFrameSource::Status::ready:
        // A ready status with a null picture leaves both the image and the failure flag as they
        // were.
        if (!_source->picture().isNull()) {
            _shown = _source->picture();
            _failed = false;
        }
        break;
    case SnapshotFrameSource::Status::unavailable:
        // The old image is kept, but paintEvent tests the flag first, so the failure text wins.
        _failed = true;
        break;
    }
    update();
}

void SnapshotPicture::resizeEvent(QResizeEvent*)
{
    if (_source)
        _source->setDecodeSize(this, size());
}

void SnapshotPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(box);
    if (_failed || _shown.isNull()) {
        painter.fillRect(rect(), QColor::fromRgba(CameraPalette::kLightFill));
        painter.setPen(QColor::fromRgba(CameraPalette::kMuted));
        painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextWordWrap,
                         _failed ? OutputTexts::unableToRenderSnapshot() : QStringLiteral("…"));
        return;
    }
    painter.fillRect(rect(), Qt::black);
    // A 16:9 box fitted and centred: a 400x300 widget gives 400x225 at y 37, with black bands
    // above and below.
    const QSize fitted = QSize(16, 9).scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    // Snapshots refresh every few seconds; smoothing them is not worth the time.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, _shown, CameraCardPainting::coverSource(_shown.size(), target.size()));
}

}  // namespace vlm::app
