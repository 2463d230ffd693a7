#pragma once

#include "views/screens/live/parts/assets/asset_spec.h"
#include "views/widgets/tap_target.h"

#include <QImage>

class QToolButton;

namespace vlm::app {

// One graphic: its icon or picture thumbnail over its label, a red "ON" badge and border while
// on air, and "More" for its menu. A tap toggles it; a hold or "More" asks for the menu.
class AssetTile : public TapTarget {
    Q_OBJECT
public:
    static constexpr int kThumbnailSize = 38;

    explicit AssetTile(QWidget* parent = nullptr);

    void setSpec(const AssetSpec& spec);
    const AssetSpec& spec() const { return _spec; }
    void setThumbnail(const QImage& picture);
    QToolButton* moreButton() const { return _more; }

signals:
    void menuRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AssetSpec _spec;
    QImage _thumbnail;
    QToolButton* _more = nullptr;
};

}  // namespace vlm::app
