#pragma once

#include <QWidget>

class QGridLayout;
class QPushButton;

namespace vlm::app {

// The Off role's choice inside the console: "Main" and "Cameras" side by side from 560 px
// wide, stacked below, "Main" on top.
class RoleSetup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideFrom = 560;

    explicit RoleSetup(QWidget* parent = nullptr);

    bool isSideBySide() const { return _isSideBySide; }
    QPushButton* mainButton() const { return _main; }
    QPushButton* camerasButton() const { return _cameras; }

signals:
    void chooseMainRequested();
    void openCameraManagerRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _arrange(bool sideBySide);

    QGridLayout* _grid = nullptr;
    QPushButton* _main = nullptr;
    QPushButton* _cameras = nullptr;
    bool _isSideBySide = false;
    bool _isArranged = false;
};

}  // namespace vlm::app
