#pragma once

#include <QWidget>

namespace vlm::app {

// A quiet note in place of the quick slots: a desktop icon and the text.
class PresetNotice : public QWidget {
    Q_OBJECT
public:
    explicit PresetNotice(const QString& text, QWidget* parent = nullptr);
};

}  // namespace vlm::app
