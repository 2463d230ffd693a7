/*
 * Turns an AssetSpec into changes on the LocalCameraViewModel. Lower thirds and image overlays are
 * list items found by id, while scoreboard, logo, slate and ticker are fields changed through
 * ProgramFxChanges. Toggling, resizing, removing and adding all read the current programFx first.
 * The coroutines that wait on an editor keep a QPointer to the context and drop the result if that
 * widget is gone by the time the editor answers.
 */
#include "views/screens/live/parts/assets/asset_actions.h"

#include "l10n/app_localizations.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/live/parts/assets/asset_size_dialog.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace vlm::app {
namespace {

// Linear search by id that returns nullptr when the id is absent. The pointer points into fx's
// vector, so it is valid only while that ProgramFx is unchanged.
const ProgramLowerThird* lowerThirdOf(const ProgramFx& fx, const std::string& id)
{
    const auto found = std::find_if(fx.lowerThirds.begin(), fx.lowerThirds.end(),
                                    [&](const ProgramLowerThird& third) { return third.id == id; });
    return found == fx.lowerThirds.end() ? nullptr : &*found;
}

const ProgramImageOverlay* overlayOf(const ProgramFx& fx, const std::string& id)
{
    const auto found = std::find_if(fx.imageOverlays.begin(), fx.imageOverlays.end(),
                                    [&](const ProgramImageOverlay& overlay) { return overlay.id == id; });
    return found == fx.imageOverlays.end() ? nullptr : &*found;
}

// Merges the changes into the current programFx with copyWith and writes the whole ProgramFx back
// in one setProgramFx call.
void changeProgramLook(LocalCameraViewModel& camera, const ProgramFxChanges& changes)
{
    camera.setProgramFx(camera.state().programFx.copyWith(changes));
}

}  // namespace

QCoro::Task<> toggleAsset(QWidget* context, LocalCameraViewModel& camera, AssetSpec spec, AssetEditors editors)
{
    // A reference to live state, read only before the ticker branch suspends.
    const ProgramFx& fx = camera.state().programFx;
    switch (spec.kind) {
    // An id that is no longer present is ignored, so a stale tile does nothing.
    case AssetSpec::Kind::lowerThird:
        if (const ProgramLowerThird* third = lowerThirdOf(fx, spec.id))
            camera.updateLowerThird(spec.id, !third->shown);
        break;
    case AssetSpec::Kind::image:
        if (const ProgramImageOverlay* overlay = overlayOf(fx, spec.id))
            camera.setImageOverlayShown(spec.id, !overlay->shown);
        break;
    case AssetSpec::Kind::scoreboard:
        changeProgramLook(camera, {.scoreboardEnabled = !fx.scoreboardEnabled});
        break;
    case AssetSpec::Kind::logo:
        changeProgramLook(camera, {.logoEnabled = !fx.logoEnabled});
        break;
    case AssetSpec::Kind::slate:
        // Only none turns the slate on, and it always becomes startingSoon. Any other slate,
        // custom text included, turns it off.
        changeProgramLook(camera, {.slate = fx.slate == ProgramSlate::none ? ProgramSlate::startingSoon : ProgramSlate::none});
        break;
    case AssetSpec::Kind::ticker:
        // A blank or whitespace-only ticker opens the text editor instead of toggling, so an empty
        // strip is never switched on.
        if (QString::fromStdString(fx.tickerText).trimmed().isEmpty())
            co_await editAssetTicker(context, camera, std::move(editors));
        else
            changeProgramLook(camera, {.tickerEnabled = !fx.tickerEnabled});
        break;
    }
}

QCoro::Task<> resizeAsset(QWidget* context, LocalCameraViewModel& camera, AssetSpec spec, AssetEditors editors)
{
    QPointer<QWidget> mounted(context);
    // Copied by value, not referenced, because the third and overlay pointers taken from it are
    // used after the co_await, when the live state may already have changed.
    const ProgramFx fx = camera.state().programFx;
    switch (spec.kind) {
    case AssetSpec::Kind::lowerThird: {
        const ProgramLowerThird* third = lowerThirdOf(fx, spec.id);
        if (!third || !editors.editLowerThird)
            co_return;
        const std::optional<ProgramLowerThird> edited = co_await editors.editLowerThird(context, *third);
        // The edited lower third replaces the old one, matched by id. This happens only when the
        // editor returned a value and the context widget still exists.
        if (edited && mounted)
            camera.replaceLowerThird(*edited);
        co_return;
    }
    case AssetSpec::Kind::image: {
        const ProgramImageOverlay* overlay = overlayOf(fx, spec.id);
        if (!overlay)
            co_return;
        // Named, not temporaries of the co_await: the compiler destroyed a temporary handed by value
        // to the awaited coroutine twice, and the callback's copy of the id with it.
        std::function<void(double)> onChange = [&camera, id = spec.id](double scale) {
            camera.setImageOverlayScale(id, scale);
        };
        const QString title = AppLocalizations::copy(QStringLiteral("Image size"), QStringLiteral("ขนาดรูป"));
        // onChange is applied on every scale change while the dialog is open, and the overlay's
        // current scale is the starting value.
        co_await showAssetSizeDialog(context, std::move(onChange), title, 0.95, 0.1, overlay->scale);
        co_return;
    }
    case AssetSpec::Kind::scoreboard: {
        if (!editors.editScoreboard)
            co_return;
        // The scoreboard editor receives the whole ProgramFx and returns only the fields to
        // change, which are merged as they are.
        const std::optional<ProgramFxChanges> edited = co_await editors.editScoreboard(context, fx);
        if (edited && mounted)
            changeProgramLook(camera, *edited);
        co_return;
    }
    case AssetSpec::Kind::logo: {
        std::function<void(double)> onChange = [&camera](double scale) { changeProgramLook(camera, {.logoScale = scale}); };
        const QString title = AppLocalizations::copy(QStringLiteral("Logo size"), QStringLiteral("ขนาดโลโก้"));
        co_await showAssetSizeDialog(context, std::move(onChange), title, 0.6, 0.05, fx.logoScale);
        co_return;
    }
    // Slates and tickers have no size, so these kinds return at once.
    case AssetSpec::Kind::slate:
    case AssetSpec::Kind::ticker:
        co_return;
    }
}

void removeAsset(LocalCameraViewModel& camera, const AssetSpec& spec)
{
    switch (spec.kind) {
    case AssetSpec::Kind::lowerThird:
        camera.removeLowerThird(spec.id);
        return;
    case AssetSpec::Kind::image:
        camera.removeImageOverlay(spec.id);
        return;
    case AssetSpec::Kind::scoreboard:
        changeProgramLook(camera, {.scoreboardEnabled = false});
        return;
    case AssetSpec::Kind::logo:
        changeProgramLook(camera, {.logoEnabled = false});
        return;
    case AssetSpec::Kind::slate:
        changeProgramLook(camera, {.slate = ProgramSlate::none});
        return;
    case AssetSpec::Kind::ticker:
        // Clearing the text along with the flag means the next toggleAsset on the ticker opens the
        // editor instead of bringing back old text.
        changeProgramLook(camera, {.tickerEnabled = false, .tickerText = std::string()});
        return;
    }
}

QCoro::Task<> editAssetTicker(QWidget* context, LocalCameraViewModel& camera, AssetEditors editors)
{
    QPointer<QWidget> mounted(context);
    if (!editors.editText)
        co_return;
    // The prompt is seeded with the current ticker text and shows a placeholder when that text is
    // empty.
    const std::optional<QString> text = co_await editors.editText(
        context, AppLocalizations::copy(QStringLiteral("News ticker"), QStringLiteral("แถบข่าววิ่ง")),
        QString::fromStdString(camera.state().programFx.tickerText),
        AppLocalizations::copy(QStringLiteral("Scrolling message…"), QStringLiteral("ข้อความที่จะวิ่ง…")));
    if (!text || !mounted)
        co_return;
    const std::string trimmed = text->trimmed().toStdString();
    // Both the flag and the text come from the trimmed input. For example, "  Goal!  " stores
    // "Goal!" and turns the ticker on, while an all-space answer turns it off and stores empty
    // text.
    changeProgramLook(camera, {.tickerEnabled = !trimmed.empty(), .tickerText = trimmed});
}

QCoro::Task<> addAssetLowerThird(QWidget* context, LocalCameraViewModel& camera, AssetEditors editors)
{
    QPointer<QWidget> mounted(context);
    if (!editors.editLowerThird)
        co_return;
    ProgramLowerThird fresh;
    // A fresh UUID without braces gives the new lower third an id that the find, replace and
    // remove calls can match later.
    fresh.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const std::optional<ProgramLowerThird> edited = co_await editors.editLowerThird(context, fresh);
    if (!edited || !mounted)
        co_return;
    const bool hasText = !QString::fromStdString(edited->title).trimmed().isEmpty()
                         || !QString::fromStdString(edited->subtitle).trimmed().isEmpty();
    // A lower third is kept only if its title or subtitle has non-space text or it draws its text
    // automatically. Otherwise the edit is dropped and nothing is added.
    if (hasText || edited->autoText != LowerThirdAuto::none)
        camera.addLowerThird(*edited);
}

QCoro::Task<> addAssetImage(QWidget* context, LocalCameraViewModel& camera, ImageChoice chooseImage)
{
    QPointer<QWidget> mounted(context);
    const QString path = co_await chooseImage(context);
    // An empty or whitespace-only path, as when no image was chosen, adds nothing. The path is
    // stored trimmed.
    if (!mounted || path.trimmed().isEmpty())
        co_return;
    camera.addImageOverlay(path.trimmed().toStdString());
}

}  // namespace vlm::app
