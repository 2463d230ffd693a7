#include "views/widgets/elided_label.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace vlm::app {
namespace {

using test::pumpEvents;

const QString kSixtyCharacters = QStringLiteral("Sunday Morning Worship Live From The Grand Hall Of Bangkok 1");

// A row as the screens build it: the label, a fixed neighbour and a stretch after them.
struct Row {
    explicit Row(int width, const QString& text)
    {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        label = new ElidedLabel(&window);
        label->setFullText(text);
        layout->addWidget(label);
        auto* neighbour = new QLabel(QStringLiteral("•"), &window);
        neighbour->setFixedWidth(20);
        layout->addWidget(neighbour);
        layout->addStretch(1);
        window.resize(width, 40);
        window.show();
        pumpEvents(20);
    }

    QWidget window;
    ElidedLabel* label = nullptr;
};

TEST(ElidedLabelTest, CutsWhatOutgrowsItsRoomWithAnEllipsisAndKeepsTheWholeTextReachable)
{
    const struct {
        const char* name;
        QString text;
        int width;
        bool isCut;
    } cases[] = {
        {"60 characters in a narrow row", kSixtyCharacters, 220, true},
        {"60 characters with room to spare", kSixtyCharacters, 1400, false},
        {"a title in a card", QStringLiteral("Late Night Groove (Extended Mix)"), 120, true},
        {"a short name", QStringLiteral("Main"), 220, false},
        {"Thai text", QStringLiteral("ถ่ายทอดสดงานบุญประจำปีของวัดพระแก้ว ณ กรุงเทพมหานคร"), 160, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        Row row(entry.width, entry.text);
        const ElidedLabel& label = *row.label;
        EXPECT_EQ(label.fullText(), entry.text);
        EXPECT_EQ(label.isElided(), entry.isCut);
        EXPECT_EQ(label.accessibleName(), entry.text);
        EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width());
        if (entry.isCut) {
            EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
            EXPECT_TRUE(entry.text.startsWith(label.text().chopped(1)));
            EXPECT_EQ(label.toolTip(), entry.text);
        } else {
            EXPECT_EQ(label.text(), entry.text);
            EXPECT_TRUE(label.toolTip().isEmpty());
        }
    }
}

TEST(ElidedLabelTest, TakesTheRoomItsRowHasBeforeCutting)
{
    // Cut once while narrow, the label must grow back when its row widens: its size hint is
    // the whole text, not the cut one. Bold from a style sheet, as the channel rows have it.
    Row row(200, kSixtyCharacters);
    row.label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    pumpEvents(20);
    ASSERT_TRUE(row.label->isElided());
    row.window.resize(1400, 40);
    pumpEvents(20);
    EXPECT_FALSE(row.label->isElided());
    EXPECT_EQ(row.label->text(), kSixtyCharacters);

    // And it gives its room back: the neighbour stays inside a narrow row.
    row.window.resize(120, 40);
    pumpEvents(20);
    EXPECT_TRUE(row.label->isElided());
    EXPECT_LE(row.label->geometry().right(), 100);
}

TEST(ElidedLabelTest, CutsAgainWhenAStyleSheetMakesTheTextBold)
{
    Row row(300, kSixtyCharacters.left(30));
    // Exactly as wide as the plain text, then bold: the wider text must be cut, not clipped.
    row.label->setMinimumWidth(row.label->fontMetrics().horizontalAdvance(row.label->fullText()) + 2);
    row.label->setMaximumWidth(row.label->minimumWidth());
    pumpEvents(20);
    ASSERT_FALSE(row.label->isElided());
    row.label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
    pumpEvents(20);
    EXPECT_TRUE(row.label->isElided());
    EXPECT_LE(row.label->fontMetrics().horizontalAdvance(row.label->text()), row.label->contentsRect().width());
    EXPECT_EQ(row.label->toolTip(), row.label->fullText());
}

TEST(ElidedLabelTest, TheWholeTextTipIsNotDressedInTheLabelsOwnColour)
{
    // A label coloured for its card: the tip, drawn on the tooltip's own background, must not
    // take that colour.
    const QColor cardText(255, 255, 0);
    Row row(200, kSixtyCharacters);
    row.label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 0);"));
    pumpEvents(20);
    ASSERT_TRUE(row.label->isElided());
    const QPoint inside(10, row.label->height() / 2);
    QHelpEvent help(QEvent::ToolTip, inside, row.label->mapToGlobal(inside));
    QApplication::sendEvent(row.label, &help);
    QLabel* tip = nullptr;
    ASSERT_TRUE(test::waitUntil([&]() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QTipLabel") && widget->isVisible())
                tip = qobject_cast<QLabel*>(widget);
        }
        return tip != nullptr;
    }));
    EXPECT_EQ(tip->text(), kSixtyCharacters);
    const QImage picture = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int coloured = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            coloured += QColor(picture.pixel(x, y)) == cardText ? 1 : 0;
    }
    EXPECT_EQ(coloured, 0);
    QToolTip::hideText();
}

}  // namespace
}  // namespace vlm::app
