#pragma once

#include <QWidget>

class QLabel;

namespace vlm::app {

// An empty state inside a card: a faded camera-off symbol, a title and a message, centred.
class EmptyInline : public QWidget {
    Q_OBJECT
public:
    EmptyInline(const QString& title, const QString& message, QWidget* parent = nullptr);

    QLabel* title() const { return _title; }
    QLabel* message() const { return _message; }

private:
    QLabel* _title = nullptr;
    QLabel* _message = nullptr;
};

}  // namespace vlm::app
