#pragma once

#include <QString>
#include <QWidget>

class QToolButton;

namespace vlm::app {

class ElidedLabel;

// A stream address on one line (any user:password shown as "***") with a button that copies
// the address as stored and says "Stream URL copied".
class UrlRow : public QWidget {
    Q_OBJECT
public:
    explicit UrlRow(QWidget* parent = nullptr);
    void setUrl(const QString& url);
    const QString& url() const { return _url; }
    QString shownText() const;
    QToolButton* copyButton() const { return _copy; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _copyUrl();

    QString _url;
    ElidedLabel* _label;
    QToolButton* _copy;
};

}  // namespace vlm::app
