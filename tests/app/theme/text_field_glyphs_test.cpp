/*
 * Checks that a themed line edit does not clip its text vertically. The span of rows holding dark
 * ink in the field must equal that of a label with the same font and text. This is tried for Latin
 * and Thai text, at the default size and at two explicit sizes.
 */
#include "theme/app_theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

// Rows of a picture that hold dark ink, from the first to the last.
int inkRows(const QImage& picture)
{
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Pixels with a grey level below 120 count as ink; the result is the last ink row
            // minus the first plus one, or 0 when there is no ink.
            if (qGray(picture.pixel(x, y)) < 120) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

struct FieldCase {
    const char* text;
    int pixelSize;  // 0: the studio's own face
};

class TextFieldGlyphs : public ::testing::TestWithParam<FieldCase> {};

TEST_P(TextFieldGlyphs, AFieldShowsAsMuchOfItsTextAsALabelDoes)
{
    AppTheme::apply();
    const FieldCase& test = GetParam();
    QWidget window;
    AppTheme::adoptWindow(&window);
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit(QString::fromUtf8(test.text), &window);
    if (test.pixelSize > 0)
        field->setStyleSheet(QStringLiteral("QLineEdit { font-size: %1px; }").arg(test.pixelSize));
    column->addWidget(field);
    window.resize(480, 120);
    window.show();
    QApplication::processEvents();
    // A selection highlight or a cursor would add ink that the label does not have.
    field->deselect();
    field->clearFocus();
    QApplication::processEvents();
    // The field's text box, without its rounded ends, against the same text in a label.
    const QImage inField = field->grab(field->rect().adjusted(12, 0, -12, 0)).toImage();
    QLabel label(field->text());
    label.setFont(field->font());
    // Generous vertical margins keep the label from clipping its own glyphs, so it sets the full
    // height to match.
    label.setContentsMargins(8, 16, 8, 16);
    label.adjustSize();
    const QImage inLabel = label.grab().toImage();
    ASSERT_GT(inkRows(inLabel), 0);
    EXPECT_EQ(inkRows(inField), inkRows(inLabel)) << test.text << " at " << test.pixelSize << " px";
}

INSTANTIATE_TEST_SUITE_P(LatinAndThai, TextFieldGlyphs,
                         ::testing::Values(FieldCase{"gig gyp", 0}, FieldCase{"gig ปีใหม่", 0},
                                           FieldCase{"gig ปีใหม่", 14}, FieldCase{"gig ปีใหม่", 18}));

}  // namespace
}  // namespace vlm::app
