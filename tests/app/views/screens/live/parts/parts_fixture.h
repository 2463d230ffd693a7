#pragma once

#include "app/viewmodels/camera/program_scene_fixture.h"
#include "app/widget_input.h"

#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <memory>

namespace vlm::app::test {

// A Main with its own camera and a window that hosts one console part.
struct PartsFixture : SceneMain {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    PartsFixture() { window->resize(900, 700); }

    template <class Part>
    Part* host(Part* part)
    {
        part->setParent(window.get());
        part->setGeometry(0, 0, window->width(), window->height());
        window->show();
        vlm::test::pumpEvents(10);
        return part;
    }

    // Another own camera, named as given.
    void addOwnCamera(const std::string& name)
    {
        LocalCameraFields fields;
        fields.name = name;
        fields.kind = LocalCameraSourceKind::externalStream;
        fields.streamUrl = "http://127.0.0.1:9/" + name + ".mjpg";
        viewModel->addOrUpdateLocalCamera(fields);
    }

    // A node's own report of its switches, as it sends them after a change.
    void report(const std::string& id, const std::string& address, const LocalCameraNodeChanges& changes)
    {
        monotonicMs += CommandedSwitches::kTrustMs + 1;
        LocalCameraNode node = heardNode(id, address).copyWith(changes);
        send(LocalCameraNodeStatusReceived{QString::fromStdString(ownId()),
                                           QString::fromStdString("token-" + id), node});
    }

    QString snackText() const
    {
        const SnackBar* bar = SnackMessenger::of(window.get())->currentBar();
        return bar ? bar->text() : QString();
    }

    template <class Dialog>
    Dialog* openDialog() const
    {
        Dialog* found = nullptr;
        vlm::test::waitUntil([&]() {
            found = window->findChild<Dialog*>();
            return found && found->isVisible();
        });
        return found;
    }
};

// Holds the left button on the widget until its long press fires, then lets go.
inline void holdWidget(QWidget* widget, const std::function<bool()>& held)
{
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    EXPECT_TRUE(vlm::test::waitUntil(held));
    QMouseEvent release(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

}  // namespace vlm::app::test
