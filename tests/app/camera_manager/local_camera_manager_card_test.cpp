#include "camera_manager_fixture.h"
#include "views/screens/camera/cards/empty_inline.h"
#include "views/screens/camera/cards/local_camera_hero.h"
#include "views/screens/camera/cards/local_camera_manager_card.h"
#include "views/screens/camera/cards/local_camera_row.h"
#include "views/screens/camera/cards/mini_tag.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/popup_menu.h"

#include <QPushButton>
#include <QToolButton>

namespace vlm::app::testing {
namespace {

class LocalCameraManagerCardTest : public CameraManagerFixture {
protected:
    LocalCameraManagerCard& makeCard(int width)
    {
        card = std::make_unique<LocalCameraManagerCard>(QStringLiteral("This device"), GlyphIcon::Kind::videocam,
                                                        camera());
        card->resize(width, 600);
        card->show();
        vlm::test::pumpEvents(10);
        return *card;
    }

    // Makes the card as wide as a content width of contentWidth needs.
    LocalCameraManagerCard& makeCardWithContentWidth(int contentWidth)
    {
        makeCard(contentWidth + 100);
        const int padding = card->width() - card->contentWidth();
        card->resize(contentWidth + padding, 600);
        vlm::test::pumpEvents(10);
        return *card;
    }

    void TearDown() override
    {
        card.reset();
        CameraManagerFixture::TearDown();
    }

    std::unique_ptr<LocalCameraManagerCard> card;
};

TEST_F(LocalCameraManagerCardTest, EmptyListShowsTheHeaderAndTheEmptyStateOnly)
{
    setCameras({});
    LocalCameraManagerCard& shown = makeCard(600);
    EXPECT_TRUE(shown.emptyState()->isVisible());
    EXPECT_FALSE(shown.hero()->isVisible());
    EXPECT_TRUE(shown.rows().empty());
    EXPECT_TRUE(shown.addButton()->isVisible());
    EXPECT_TRUE(shown.addButton()->isEnabled());
    int adds = 0;
    QObject::connect(&shown, &LocalCameraManagerCard::addRequested, [&]() { ++adds; });
    clickWidget(shown.addButton());
    EXPECT_EQ(adds, 1);
}

TEST_F(LocalCameraManagerCardTest, TwoColumnsFromAContentWidthOf520)
{
    setCameras({source("a", "Cam A"), source("b", "Cam B"), source("c", "Cam C")}, "b");
    struct WidthCase {
        int contentWidth;
        bool isWide;
    };
    for (const WidthCase widthCase : {WidthCase{520, true}, WidthCase{519, false}, WidthCase{900, true}}) {
        LocalCameraManagerCard& shown = makeCardWithContentWidth(widthCase.contentWidth);
        ASSERT_EQ(shown.contentWidth(), widthCase.contentWidth);
        EXPECT_EQ(shown.isWide(), widthCase.isWide) << widthCase.contentWidth;
        const std::vector<LocalCameraRow*> rows = shown.rows();
        ASSERT_EQ(rows.size(), 3u);
        const QPushButton* add = shown.addButton();
        if (widthCase.isWide) {
            EXPECT_EQ(rows[0]->y(), rows[1]->y()) << widthCase.contentWidth;
            EXPECT_GT(rows[2]->y(), rows[0]->y());
            EXPECT_NEAR(rows[0]->width(), (widthCase.contentWidth - 8) / 2, 1) << widthCase.contentWidth;
            EXPECT_LT(add->width(), widthCase.contentWidth / 2);
        } else {
            EXPECT_GT(rows[1]->y(), rows[0]->y()) << widthCase.contentWidth;
            EXPECT_EQ(rows[0]->width(), widthCase.contentWidth);
            EXPECT_EQ(add->width(), widthCase.contentWidth);
        }
    }
}

TEST_F(LocalCameraManagerCardTest, HeroAndRowsFollowTheStateInPlace)
{
    setCameras({source("a", "Cam A"), source("b", "Cam B", LocalCameraSourceKind::deviceCamera, "", "")}, "b");
    LocalCameraManagerCard& shown = makeCard(700);
    EXPECT_EQ(shown.hero()->name()->fullText(), "Cam B");
    EXPECT_EQ(shown.hero()->detail()->fullText(), "Leave blank for the default camera");
    LocalCameraRow* rowA = shown.rows()[0];
    EXPECT_FALSE(rowA->isActive());
    EXPECT_TRUE(shown.rows()[1]->isActive());

    // A renamed camera keeps its row; a blank address counts as none.
    setCameras({source("a", "Renamed", LocalCameraSourceKind::externalStream, "   ")}, "a");
    ASSERT_EQ(shown.rows().size(), 1u);
    EXPECT_EQ(shown.rows()[0], rowA);
    EXPECT_EQ(rowA->name()->fullText(), "Renamed");
    EXPECT_TRUE(rowA->isActive());
    EXPECT_TRUE(shown.hero()->noUrlTag()->isVisibleTo(shown.hero()));
    EXPECT_EQ(shown.hero()->detail()->fullText(), "No stream URL set on this camera yet.");

    // No active id names a camera: the first one stands in.
    setCameras({source("x", "First", LocalCameraSourceKind::externalStream, "http://u:p@h/s.mjpg"), source("y", "Second")},
               "gone");
    EXPECT_EQ(shown.hero()->name()->fullText(), "First");
    EXPECT_EQ(shown.hero()->detail()->fullText(), "http://***@h/s.mjpg");
    EXPECT_FALSE(shown.hero()->noUrlTag()->isVisibleTo(shown.hero()));
    EXPECT_TRUE(shown.rows()[0]->isActive());
}

TEST_F(LocalCameraManagerCardTest, RowAsksButChangesNothing)
{
    setCameras({source("a", "Cam A"), source("b", "Cam B")}, "a");
    LocalCameraManagerCard& shown = makeCard(700);
    std::vector<std::string> asked;
    QObject::connect(&shown, &LocalCameraManagerCard::selectRequested,
            [&](const QString& id) { asked.push_back("select " + id.toStdString()); });
    QObject::connect(&shown, &LocalCameraManagerCard::editRequested,
            [&](const LocalCameraSource& camera) { asked.push_back("edit " + camera.id); });
    QObject::connect(&shown, &LocalCameraManagerCard::removeRequested,
            [&](const LocalCameraSource& camera) { asked.push_back("remove " + camera.id); });
    LocalCameraRow* row = shown.rows()[1];
    clickAt(row, QPointF(60, row->height() / 2.0));
    for (const char* entry : {"select", "edit", "remove"}) {
        row->openMenu();
        ASSERT_TRUE(row->menu());
        QAction* action = row->menu()->findChild<QAction*>(QString::fromLatin1(entry));
        ASSERT_TRUE(action) << entry;
        EXPECT_GE(row->menu()->actionGeometry(action).height(), LocalCameraRow::kMenuItemHeight) << entry;
        action->trigger();
        row->menu()->close();
    }
    clickWidget(shown.hero()->editButton());
    EXPECT_EQ(asked, (std::vector<std::string>{"select b", "select b", "edit b", "remove b", "edit a"}));
    EXPECT_EQ(camera().state().localCameras.size(), 2u);
    EXPECT_EQ(camera().state().localActiveCameraId, "a");
}

}  // namespace
}  // namespace vlm::app::testing
