#pragma once

#include <QWidget>

class QLabel;

namespace vlm::app {

// A red-tinted box with an error symbol and one message in red.
class ErrorBanner : public QWidget {
    Q_OBJECT
public:
    explicit ErrorBanner(QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QLabel* message() const { return _message; }

private:
    QLabel* _message = nullptr;
};

}  // namespace vlm::app
