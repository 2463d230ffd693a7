#pragma once

#include "app/widget_input.h"
#include "channel_hosts.h"
#include "module/view_controller.h"
#include "support/wait_until.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vlm::test {

// The studio as the velmorant program puts it together: a 1280x720 window, the real
// channel hosts and the application module loaded from the build's data folder.
class StudioSession {
public:
    StudioSession()
    {
        window.setWindowTitle(QStringLiteral("VELMORANT"));
        window.setGeometry(10, 10, 1280, 720);
        engine::EngineSettings settings;
        settings.dataFolder = QStringLiteral(VELMORANT_BIN_DIR "/data");
        controller = engine::ViewController::create(settings, &window, &error);
        if (!controller)
            return;
        hosts = std::make_unique<ChannelHosts>(controller->messenger());
        controller->view()->setParent(&window);
        controller->view()->setGeometry(window.rect());
        window.show();
    }

    ~StudioSession()
    {
        hosts.reset();
        controller.reset();
    }

    bool isReady() const { return controller != nullptr; }

    void resize(int width, int height)
    {
        window.resize(width, height);
        controller->view()->setGeometry(0, 0, width, height);
        waitUntil([&]() { return window.width() == width && window.height() == height; });
        pumpEvents(150);
    }

    template <class T = QWidget>
    T* find(const QString& name) const
    {
        return window.findChild<T*>(name);
    }

    // What the X server shows of the window.
    bool screenshot(const QString& name) const
    {
        pumpEvents(300);
        // The name may hold a subfolder of its own, which a fresh build does not have yet.
        const QString path = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window.winId());
        return !picture.isNull() && picture.save(path);
    }

    QWidget window;
    QString error;
    std::unique_ptr<engine::ViewController> controller;
    std::unique_ptr<ChannelHosts> hosts;
};

// A short 48 kHz stereo sine as a WAV file.
inline bool writeWav(const QString& path, double seconds, double frequency)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const quint32 frames = static_cast<quint32>(48000 * seconds);
    const quint32 dataBytes = frames * 4;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(2) << quint32(48000) << quint32(48000 * 4) << quint16(4)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (quint32 frame = 0; frame < frames; ++frame) {
        const auto sample = static_cast<qint16>(8000 * std::sin(2 * M_PI * frequency * frame / 48000.0));
        out << sample << sample;
    }
    return out.status() == QDataStream::Ok;
}

}  // namespace vlm::test
