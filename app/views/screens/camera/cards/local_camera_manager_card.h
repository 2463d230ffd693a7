#pragma once

#include "models/camera/local_camera_source.h"
#include "views/widgets/glyph_icon.h"

#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;

namespace vlm::app {

class CardStyle;
class ElidedLabel;
class EmptyInline;
class LocalCameraHero;
class LocalCameraRow;
class LocalCameraViewModel;

// This device's cameras: a header with "Add camera", then the active camera large and every
// camera as a row, two side by side from a content width of 520, or an empty state. It follows
// the camera state in place (rows keyed by camera id) and only asks: the opener acts.
class LocalCameraManagerCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoColumnWidth = 520;

    LocalCameraManagerCard(const QString& title, GlyphIcon::Kind icon, const LocalCameraViewModel& camera,
                           QWidget* parent = nullptr);

    QPushButton* addButton() const { return _add; }
    LocalCameraHero* hero() const { return _hero; }
    EmptyInline* emptyState() const { return _empty; }
    // In list order.
    std::vector<LocalCameraRow*> rows() const;
    bool isWide() const { return _isWide; }
    // The width the header and the rows are laid out by.
    int contentWidth() const;

signals:
    void addRequested();
    void editRequested(const LocalCameraSource& camera);
    void removeRequested(const LocalCameraSource& camera);
    void selectRequested(const QString& cameraId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown {
        std::vector<LocalCameraSource> cameras;
        std::optional<LocalCameraSource> active;
        bool operator==(const Shown&) const = default;
    };

    void _show(const Shown& shown);
    LocalCameraRow* _makeRow(const std::string& cameraId);
    void _arrange();

    CardStyle* _card = nullptr;
    QWidget* _content = nullptr;
    QGridLayout* _header = nullptr;
    QLabel* _icon = nullptr;
    ElidedLabel* _title = nullptr;
    QPushButton* _add = nullptr;
    EmptyInline* _empty = nullptr;
    LocalCameraHero* _hero = nullptr;
    QWidget* _rowsHost = nullptr;
    QGridLayout* _rowsGrid = nullptr;
    std::map<std::string, LocalCameraRow*> _rowsById;
    std::vector<std::string> _order;
    bool _isWide = false;
    bool _isArranged = false;
};

}  // namespace vlm::app
