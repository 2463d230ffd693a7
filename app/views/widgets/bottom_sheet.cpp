#include "bottom_sheet.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vlm::app {

BottomSheet::BottomSheet(QWidget* host, QWidget* content) : QWidget(host)
{
    setObjectName(QStringLiteral("bottomSheet"));
    setFocusPolicy(Qt::StrongFocus);
    _panel = new QWidget(this);
    _panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    _panel->setAttribute(Qt::WA_StyledBackground);
    _panel->setStyleSheet(QStringLiteral("QWidget#bottomSheetPanel { background: white;"
                                         " border-top-left-radius: 20px; border-top-right-radius: 20px; }"));
    auto* layout = new QVBoxLayout(_panel);
    layout->setContentsMargins(20, 16, 20, 20);
    content->setParent(_panel);
    layout->addWidget(content);
    host->installEventFilter(this);
    _place();
    show();
    raise();
    setFocus();
}

void BottomSheet::dismiss()
{
    if (_dismissed)
        return;
    _dismissed = true;
    hide();
    emit closed();
    deleteLater();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        _place();
    return QWidget::eventFilter(watched, event);
}

void BottomSheet::mousePressEvent(QMouseEvent* event)
{
    if (!_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

void BottomSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BottomSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

void BottomSheet::_place()
{
    const auto* host = parentWidget();
    setGeometry(host->rect());
    const int width = std::min(host->width(), 640);
    const int height = std::min(_panel->sizeHint().height(), host->height());
    _panel->setGeometry((host->width() - width) / 2, host->height() - height, width, height);
}

}  // namespace vlm::app
