#pragma once

#include <QWidget>

class QLabel;

namespace vlm::app {

// A small heading between groups of the camera section, with a hairline after it.
class SectionDivider : public QWidget {
    Q_OBJECT
public:
    explicit SectionDivider(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;

private:
    QLabel* _title = nullptr;
};

}  // namespace vlm::app
