#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

namespace vlm::app {

class MjpegFrameSource;

// A tile that shows a live MJPEG-over-HTTP stream, covering the tile. It is a thin view over the
// process-wide source of its address: the connection runs while the tile is on screen, and
// every tile of one address shares it. Without a picture it shows a status icon on a dark panel:
// connecting, failed, or a frame that could not be decoded.
class MjpegStreamView : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kPanelColour = 0xFF101216;

    explicit MjpegStreamView(QString url, QColor accent, QWidget* parent = nullptr);
    ~MjpegStreamView() override;

    void setUrl(QString url);
    void setAccent(QColor accent);
    const QString& url() const { return _url; }
    // The source while on screen, else null.
    MjpegFrameSource* source() const { return _source.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _attach();
    void _detach();

    QString _url;
    QColor _accent;
    std::shared_ptr<MjpegFrameSource> _source;
};

}  // namespace vlm::app
