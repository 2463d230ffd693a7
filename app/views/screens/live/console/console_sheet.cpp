#include "console_sheet.h"

#include "console_palette.h"
#include "views/widgets/bottom_sheet.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

constexpr double kTallShare = 0.92;

// Keeps a tall sheet's panel at its share of the window as the window resizes.
class TallPanel : public QObject {
public:
    TallPanel(QWidget* panel, QWidget* window) : QObject(panel), _panel(panel), _window(window)
    {
        window->installEventFilter(this);
        _apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _window && event->type() == QEvent::Resize)
            _apply();
        return false;
    }

private:
    void _apply()
    {
        _panel->setFixedHeight(int(_window->height() * kTallShare));
        // The sheet places its panel again when the panel asks for a new layout.
        QCoreApplication::postEvent(_panel, new QEvent(QEvent::LayoutRequest));
    }

    QWidget* _panel;
    QWidget* _window;
};

}  // namespace

BottomSheet* openConsoleSheet(QWidget* context, QWidget* content, ConsoleSheetLook look, bool isTall, const QString& objectName)
{
    QWidget* body = content;
    if (look == ConsoleSheetLook::dark) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // No style sheets of their own: a widget polished under one keeps the palette it had
        // then, and here that is still the studio's light one. Neither paints a background.
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("consoleSheetContent"));
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(16, 4, 16, 24);
        column->addWidget(content);
        column->addStretch(1);
        scroll->setWidget(holder);
        scroll->viewport()->setAutoFillBackground(false);
        body = scroll;
    }
    auto* sheet =
        new BottomSheet(context, body, look == ConsoleSheetLook::dark ? ConsolePalette::kDarkSheet : ConsolePalette::kLightSheet);
    sheet->setObjectName(objectName);
    QWidget* panel = sheet->panel();
    if (look == ConsoleSheetLook::dark)
        panel->layout()->setContentsMargins(0, 16, 0, 0);
    if (isTall)
        new TallPanel(panel, context->window());
    return sheet;
}

}  // namespace vlm::app
