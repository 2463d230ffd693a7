#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace vlm::app {

// The first thing every run shows: the logo, the name and the tag line on the brand
// gradient for 1.8 s, a 350 ms fade, then onFinished, once. The timeline starts with the
// first frame drawn, not at construction: the window may be shown a while after it is made.
// The studio's start module shows it before the application module is loaded, which then
// takes it over.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntryMs = 1400;
    static constexpr int kPulseMs = 2200;
    static constexpr int kExitDelayMs = 1800;
    static constexpr int kExitMs = 350;
    static constexpr int kFrameMs = 16;

    explicit SplashScreen(std::function<void()> onFinished, QWidget* parent = nullptr);

    // For whoever takes over a splash already on show: runs at once when it has finished.
    void setOnFinished(std::function<void()> onFinished);

    // The three animation values of this moment, each 0..1.
    struct Values {
        double entry = 0;
        double pulse = 0;
        double exit = 0;
    };
    Values values() const;
    // How many times the picture was painted: one driver, one paint per frame.
    int paintCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Runs from 0 to 1 over its duration on the splash's clock, once or repeating.
    struct Controller {
        int durationMs = 0;
        bool repeats = false;
        std::optional<qint64> startedAtMs;
        double value(qint64 nowMs) const;
    };

    void _start();
    void _startExit();
    void _finish();
    const QImage& _titleShadow(const QFont& font, const QString& title);

    std::function<void()> _onFinished;
    Controller _entry{kEntryMs, false, std::nullopt};
    Controller _pulse{kPulseMs, true, std::nullopt};
    Controller _exit{kExitMs, false, std::nullopt};
    QElapsedTimer _clock;
    QTimer _frameDriver;
    QImage _titleShadowImage;
    bool _startQueued = false;
    bool _finished = false;
    int _paintCount = 0;
};

}  // namespace vlm::app
