#pragma once

#include <QWidget>

#include <memory>

namespace vlm::app {

class NetworkVideoSource;

// Paints the newest picture of a shared network video source, covering the box; until the
// first picture arrives it shows the busy mark.
class VideoPicture : public QWidget {
    Q_OBJECT
public:
    explicit VideoPicture(QWidget* parent = nullptr);
    ~VideoPicture() override;

    void setSource(std::shared_ptr<NetworkVideoSource> source);
    NetworkVideoSource* source() const { return _source.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<NetworkVideoSource> _source;
};

}  // namespace vlm::app
