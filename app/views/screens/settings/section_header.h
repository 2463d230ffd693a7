#pragma once

#include <QLabel>

namespace vlm::app {

// A section's title: small, bold, grey, upper case and letter-spaced.
class SectionHeader : public QLabel {
    Q_OBJECT
public:
    explicit SectionHeader(const QString& title, QWidget* parent = nullptr);
};

}  // namespace vlm::app
