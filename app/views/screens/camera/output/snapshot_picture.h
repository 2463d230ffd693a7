#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

namespace vlm::app {

class SnapshotFrameSource;

// A still picture at a network address, kept at 16:9 and drawn without smoothing. A new address
// is fetched while the previous picture stays on screen; a failed fetch says so.
class SnapshotPicture : public QWidget {
    Q_OBJECT
public:
    explicit SnapshotPicture(QWidget* parent = nullptr);
    ~SnapshotPicture() override;

    void setUrl(const QString& url);
    const QString& url() const { return _url; }
    bool isFailed() const { return _failed; }
    bool hasPicture() const { return !_shown.isNull(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _onChanged();

    QString _url;
    std::shared_ptr<SnapshotFrameSource> _source;
    QImage _shown;
    bool _failed = false;
};

}  // namespace vlm::app
