#pragma once

#include "screen_sampling.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace vlm::test {

// The real studio program on the test's X display, watched through screen grabs.
class StudioProcess {
public:
    explicit StudioProcess(QProcessEnvironment environment);
    ~StudioProcess();

    bool start();
    // SIGTERM, as a user quitting; true when it ended cleanly.
    bool quit();

    qint64 processId() const;
    QString windowId() const;
    QImage grab(int width = 1280, int height = 720) const;
    // Only the lines classify() looks at, grabbed one by one: many times quicker than a whole
    // window, so that the timeline is sampled finely.
    QImage sparseGrab(int width = 1280, int height = 720) const;
    // Grabs until the picture is of the kind, or the time is up; the last grab in `last`.
    bool waitFor(StartPicture kind, int timeoutMs, QImage* last = nullptr, int width = 1280) const;
    bool resize(int width, int height) const;
    // xdotool with these arguments on this display.
    bool xdotool(const QStringList& arguments) const;
    QString errorOutput();

    const QProcessEnvironment& environment() const { return _environment; }

private:
    QProcessEnvironment _environment;
    QProcess _process;
};

bool saveScreenshot(const QImage& picture, const QString& name);

}  // namespace vlm::test
