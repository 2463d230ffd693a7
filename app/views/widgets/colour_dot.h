#pragma once

#include <QColor>
#include <QWidget>

namespace vlm::app {

// A filled circle as wide as the widget, painted: a style sheet per colour change would polish
// the widget again each time.
class ColourDot : public QWidget {
    Q_OBJECT
public:
    ColourDot(int diameter, QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    QColor colour() const { return _colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _colour;
};

}  // namespace vlm::app
