#pragma once

#include <QString>
#include <QWidget>

namespace vlm::app {

class PictureCache;

// A small square of a picture file, cropped to fill, with rounded corners; an empty square
// when the file is missing, unreadable or refused. The picture is decoded off the UI thread.
class PictureThumb : public QWidget {
    Q_OBJECT
public:
    PictureThumb(PictureCache& pictures, const QString& path, int side, qreal radius, QWidget* parent = nullptr);

    // True while a picture is drawn, false while the empty square is.
    bool showsPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureCache& _pictures;
    QString _path;
    int _side;
    qreal _radius;
};

}  // namespace vlm::app
