// "mjpegViewer": the Main's MJPEG viewer without a window. Each shown address holds the
// process-wide frame source of that address, as a tile on screen does.
#include "view_model_adapters.h"

#include "services/camera/synthetic_frame_pattern.h"
#include "services/mjpeg/mjpeg_frame_source.h"

#include <array>
#include <map>
#include <memory>

namespace vlm::appctl {

namespace {

// One shown address: the source it holds, the source flags last seen, and the counts of attempts
// started and pictures changed since it was shown.
struct ShownStream {
    std::shared_ptr<app::MjpegFrameSource> source;
    // failed, reconnecting, undecodable: a change of these is reported as a state change.
    std::array<bool, 3> flags{false, false, false};
    // Both counts start at zero on showStream and are dropped on hideStream, so showing an address
    // again starts them afresh.
    int attempts = 0;
    int pictures = 0;
};

class MjpegViewerAdapter final : public ViewModelAdapter {
public:
    std::string name() const override { return "mjpegViewer"; }

    void attach(app::ProviderContainer&) override
    {
        // An absent width passes 0.0 to decodeWidthFor; the answer is always null.
        addSyncOperation("showStream", [this](const OperationArguments& arguments) {
            const QString url = arguments.text("url");
            const auto width = arguments.optionalInteger("width");
            _show(url, app::MjpegFrameSource::decodeWidthFor(width ? double(*width) : 0.0, 1.0));
            return Json(nullptr);
        });
        addSyncOperation("hideStream", [this](const OperationArguments& arguments) {
            _hide(arguments.text("url"));
            return Json(nullptr);
        });
    }

    Json state() const override
    {
        Json streams = Json::object();
        for (const auto& [url, shown] : _streams) {
            // The flags reported here are read from the source itself, not from the copy kept in
            // flags; frameNumber is null when readFrameNumber finds none in the picture.
            const QImage& picture = shown.source->picture();
            const std::optional<int> number = app::SyntheticFramePattern::readFrameNumber(picture);
            streams[url.toStdString()] = {
                {"failed", shown.source->isFailed()},
                {"reconnecting", shown.source->isReconnecting()},
                {"undecodable", shown.source->isUndecodable()},
                {"width", picture.width()},
                {"height", picture.height()},
                {"frameNumber", number ? Json(*number) : Json(nullptr)},
                {"attempts", shown.attempts},
                {"pictures", shown.pictures},
            };
        }
        return {{"streams", streams}};
    }

    app::StateNotifierBase& notifier() override { return _notifier; }

private:
    void _show(const QString& url, int decodeWidth)
    {
        // Showing an address already shown does nothing, so the first decode width stays and the
        // signals are not connected twice.
        if (_streams.contains(url))
            return;
        ShownStream& shown = _streams[url];
        shown.source = app::MjpegFrameSources::acquire(url);
        // this is passed as the key that removeHolder(this) in _hide later gives back.
        shown.source->setDecodeWidth(this, decodeWidth);
        // Pictures are counted, not reported: a change line per frame would drown the output.
        QObject::connect(shown.source.get(), &app::MjpegFrameSource::pictureChanged, &_notifier,
                         [this, url]() { ++_streams[url].pictures; });
        // Every connection uses _notifier as its context object, which lets _hide cut all of them
        // with one disconnect call.
        QObject::connect(shown.source.get(), &app::MjpegFrameSource::attemptStarted, &_notifier,
                         [this, url]() { ++_streams[url].attempts; });
        QObject::connect(shown.source.get(), &app::MjpegFrameSource::stateChanged, &_notifier, [this, url]() {
            ShownStream& stream = _streams[url];
            const std::array<bool, 3> flags{stream.source->isFailed(), stream.source->isReconnecting(),
                                            stream.source->isUndecodable()};
            // std::exchange stores the new flags and yields the old ones, so a change is emitted
            // only when one of the three differs: a repeated stateChanged with failed still true
            // and the others false emits nothing.
            if (std::exchange(stream.flags, flags) != flags)
                emit _notifier.changed();
        });
        // Adding a stream is itself a state change.
        emit _notifier.changed();
    }

    void _hide(const QString& url)
    {
        const auto found = _streams.find(url);
        if (found == _streams.end())
            return;
        // Disconnecting first matters: the lambdas look up _streams[url], which after erase would
        // insert a fresh entry with no source.
        found->second.source->disconnect(&_notifier);
        found->second.source->removeHolder(this);
        _streams.erase(found);
        emit _notifier.changed();
    }

    std::map<QString, ShownStream> _streams;
    app::StateNotifierBase _notifier;
};

}  // namespace

std::unique_ptr<ViewModelAdapter> makeMjpegViewerAdapter()
{
    return std::make_unique<MjpegViewerAdapter>();
}

}  // namespace vlm::appctl
