#pragma once

#include <QLabel>

namespace vlm::app {

// A one-line label that asks its layout for the whole text's width, gives way down to a few
// pixels, and cuts the text with "…" to the width it gets. While the text is cut, the whole
// text is its tooltip; its accessible name is always the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return _fullText; }
    bool isElided() const { return text() != _fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _elide();
    QString _toolTipText() const;

    QString _fullText;
};

}  // namespace vlm::app
