#pragma once

#include <QWidget>

namespace vlm::app {

// A card with the hub icon over two centred lines, for a list with nothing to show.
class EmptyPanel : public QWidget {
    Q_OBJECT
public:
    EmptyPanel(const QString& title, const QString& message, QWidget* parent = nullptr);
    QString title() const { return _title; }

private:
    QString _title;
};

}  // namespace vlm::app
