#pragma once

#include <QMargins>
#include <QWidget>

namespace vlm::app {

// A section's caption: small, heavy, grey, upper case, letter-spaced and elided to its width.
// Collapsed (the compact navigation pane) it becomes a thin divider.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit SectionHeader(const QString& label, QMargins padding = {}, QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    const QString& label() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _label;
    QMargins _padding;
    bool _expanded = true;
};

}  // namespace vlm::app
