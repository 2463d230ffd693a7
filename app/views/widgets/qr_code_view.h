#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace vlm::app {

// A QR code of a text in a square box: error correction L, the smallest version that holds
// the text, black modules on white drawn without smoothing, each module a whole number of
// device pixels so a camera reads it off any screen. The symbol is centred and may fall a
// little short of the box; the box itself has no margin (a white frame around it is the quiet
// zone).
class QrCodeView : public QWidget {
    Q_OBJECT
public:
    explicit QrCodeView(int side, QWidget* parent = nullptr);

    // An empty text, or one too long for any version, shows a white box.
    void setText(const QString& text);
    const QString& text() const { return _text; }
    // Modules per side, 0 without a symbol.
    int moduleCount() const { return _modules.width(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _side;
    QString _text;
    // One pixel per module, black or white.
    QImage _modules;
};

}  // namespace vlm::app
