#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace vlm::app {

// The tour's caption: title, sentence, the step counter and Skip / Next (Got it on the last).
class CoachCard : public QFrame {
    Q_OBJECT
public:
    CoachCard(const QString& title, const QString& body, int index, int total, bool isLast, std::function<void()> onSkip,
              std::function<void()> onNext, qreal width, QWidget* parent = nullptr);

    QString title() const;
    QString counterText() const;
    QPushButton* skipButton() const { return _skip; }
    QPushButton* nextButton() const { return _next; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click on the card outside its buttons does nothing.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* _title = nullptr;
    QLabel* _counter = nullptr;
    QPushButton* _skip = nullptr;
    QPushButton* _next = nullptr;
};

}  // namespace vlm::app
