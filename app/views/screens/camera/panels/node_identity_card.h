#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace vlm::app {

class ElidedLabel;
class MiniTag;

// The Node panel's own card: status, microphone and pairing tags, the pairing code with its
// regenerate button, and the paired Main with the button that forgets it.
class NodeIdentityCard : public QWidget {
    Q_OBJECT
public:
    struct Values {
        QString status;
        QColor statusColour;
        bool micEnabled = false;
        bool isPaired = false;
        QString pairingCode;
        // Empty while no Main's name is known.
        QString mainName;
    };

    NodeIdentityCard(std::function<void()> onRegenerateCode, std::function<void()> onForgetMain,
                     QWidget* parent = nullptr);
    void setValues(Values values);

    QString pairingCode() const;
    QString mainLine() const;
    QStringList tags() const;
    QToolButton* regenerateButton() const { return _regenerate; }
    QPushButton* forgetButton() const { return _forget; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> _onRegenerateCode;
    std::function<void()> _onForgetMain;
    QColor _barColour;
    MiniTag* _status;
    MiniTag* _mic;
    MiniTag* _paired;
    QLabel* _code;
    QToolButton* _regenerate;
    ElidedLabel* _main;
    QPushButton* _forget;
};

}  // namespace vlm::app
