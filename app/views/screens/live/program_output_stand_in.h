#pragma once

#include <QPainter>
#include <QWidget>

namespace vlm::app {

// Stands in for the studio monitor until the program compositor exists: a still test
// pattern drawn with the painter (the frame tap renders widgets, and only painted content
// comes out of that, never a video or OpenGL surface), named as the program-output boundary
// the production tap captures.
class ProgramOutputStandIn : public QWidget {
    Q_OBJECT
public:
    explicit ProgramOutputStandIn(QWidget* parent = nullptr);

    // The test pattern at `size`.
    static void paintPattern(QPainter& painter, QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vlm::app
