#pragma once

#include <QWidget>

namespace vlm::app {

// A labelled level, 0 to 1, as a thin bar: green, then orange, then red near the top.
class LevelLine : public QWidget {
    Q_OBJECT
public:
    explicit LevelLine(const QString& label, QWidget* parent = nullptr);

    void setLevel(double level);
    double level() const { return _level; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _label;
    double _level = 0;
};

}  // namespace vlm::app
