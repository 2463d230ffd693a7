#pragma once

#include <QWidget>

namespace vlm::app {

// A group's caption in the expanded pane, a thin divider in the compact one.
class GroupHeader : public QWidget {
    Q_OBJECT
public:
    explicit GroupHeader(const QString& label, QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    const QString& label() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _label;
    bool _expanded = true;
};

}  // namespace vlm::app
