#pragma once

#include <QString>
#include <QWidget>

namespace vlm::app {

// A light box with one centred message in small muted type (at most three lines, the last cut
// with "…"), or with the busy mark while something loads.
class StreamMessageBox : public QWidget {
    Q_OBJECT
public:
    explicit StreamMessageBox(QString message, QWidget* parent = nullptr);
    // An empty message shows the busy mark.
    void setMessage(QString message);
    const QString& message() const { return _message; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _message;
};

}  // namespace vlm::app
