/*
 * Tests how the local camera view model loads its saved preferences: a first start, a restart,
 * default node names, a table of saved key forms, length bounds on ids and names, the debounced
 * save, and the file left on disk after dispose. Each test builds a CameraFixture over a
 * preferences object, either in memory or a JSON file, calls createLoaded, then reads the
 * published state and the keys written back into that same object. Table rows go through
 * runLoadCases, which seeds a fresh MemoryPreferences for each row so rows share no state. Saved
 * text that cannot be read is expected to be copied under its key plus ".unreadable".
 */
#include "camera_test_support.h"

#include "platform/json_file_preferences.h"
#include "viewmodels/camera/local_camera_store.h"

#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>

namespace vlm::app::test {
namespace {

using Store = LocalCameraStore;
using vlm::test::pumpEvents;
using vlm::test::waitUntil;

// A saved remote node with every field set, including paired, preview and live all on; the load
// cases expect pairing, preview and live to come back off while the token, mic and cameraOff flags
// survive and lastSeenMs (5 here) is replaced.
const char* kSavedNode =
    R"({"id":"node-b","name":"Stage cam","address":"10.77.0.2","controlPort":47500,"cameras":[{"id":"cam-b",)"
    R"("name":"Front","streamUrl":"","resolution":"1080p","fps":30,"kind":"deviceCamera","deviceId":""}],)"
    R"("activeCameraId":"cam-b","isPaired":true,"pairedControllerId":"main-a","pairedControllerName":"Desk",)"
    R"("pairToken":"T-1","previewEnabled":true,"liveEnabled":true,"micEnabled":true,"cameraOff":true,"lastSeenMs":5})";

// Builds the JSON of one externalStream camera with the given id and url; an empty or blank url
// gives a camera with no address to stream from.
std::string streamCamera(const char* id, const char* url)
{
    // Plain concatenation does no escaping, so callers pass ids and urls without quotes or
    // backslashes.
    return std::string(R"({"id":")") + id + R"(","name":"Net","streamUrl":")" + url
        + R"(","resolution":"720p","fps":25,"kind":"externalStream","deviceId":""})";
}

// Runs with empty preferences, so every value here comes from the first-start defaults.
TEST(LocalCameraLoad, FirstStartMakesAnIdentityARoleOffAndOneDeviceCamera)
{
    CameraFixture fixture;
    fixture.createLoaded();
    const LocalCameraVmState& state = fixture.state();

    EXPECT_TRUE(isUuidV4(state.localNodeId)) << state.localNodeId;
    // Six digits with a nonzero first digit, so the code is a six-digit number from 100000 to
    // 999999.
    EXPECT_TRUE(QRegularExpression("^[1-9][0-9]{5}$").match(QString::fromStdString(state.pairingCode)).hasMatch())
        << state.pairingCode;
    EXPECT_EQ(state.role, LocalCameraRole::off);
    EXPECT_FALSE(state.roleChosenThisLaunch);
    EXPECT_EQ(state.localNodeName, "studio-pc");
    EXPECT_FALSE(state.nodeNameConfigured);
    ASSERT_EQ(state.localCameras.size(), 1u);
    const LocalCameraSource& camera = state.localCameras.front();
    EXPECT_EQ(camera.name, "Camera 1");
    EXPECT_EQ(camera.kind, LocalCameraSourceKind::deviceCamera);
    EXPECT_EQ(camera.resolution, "1080p");
    EXPECT_EQ(camera.fps, 30);
    EXPECT_TRUE(camera.streamUrl.empty());
    EXPECT_TRUE(isUuidV4(camera.id));
    EXPECT_EQ(state.localActiveCameraId, camera.id);
    // A first start has two quick slots; the second is checked to name no node.
    ASSERT_EQ(state.quickPresets.size(), 2u);
    EXPECT_FALSE(state.quickPresets[1].nodeId.has_value());

    // The identity and the role are written at once; everything else waits for the save.
    const Preferences& saved = fixture.preferences;
    // These keys are checked without flushSaves, so they must already be written when createLoaded
    // returns.
    EXPECT_EQ(saved.getString(Store::kNodeId).toStdString(), state.localNodeId);
    EXPECT_EQ(saved.getString(Store::kPairingCode).toStdString(), state.pairingCode);
    EXPECT_EQ(saved.getString(Store::kRole), "off");
    EXPECT_FALSE(saved.contains(Store::kCameras));
    // The transport stays down until a role is chosen.
    EXPECT_TRUE(fixture.transport.starts.empty());
}

// Two fixtures share one MemoryPreferences, so the second loads exactly what the first wrote.
TEST(LocalCameraLoad, ARestartKeepsTheIdentity)
{
    MemoryPreferences shared;
    std::string nodeId;
    std::string code;
    {
        CameraFixture first(&shared);
        first.createLoaded();
        nodeId = first.state().localNodeId;
        code = first.state().pairingCode;
        // The first view model is disposed inside its scope, before the second fixture is built
        // over the same store.
        first.viewModel->dispose();
    }
    CameraFixture second(&shared);
    second.createLoaded();
    EXPECT_EQ(second.state().localNodeId, nodeId);
    EXPECT_EQ(second.state().pairingCode, code);
}

// The host name is trimmed; an empty, blank, "localhost" or "localhost.localdomain" name gives
// "Studio node".
TEST(LocalCameraLoad, DefaultNodeNameTable)
{
    const struct {
        const char* hostName;
        const char* expected;
    } cases[] = {
        {"stage-left", "stage-left"},
        {"  booth  ", "booth"},
        {"", "Studio node"},
        {"   ", "Studio node"},
        {"localhost", "Studio node"},
        {"localhost.localdomain", "Studio node"},
        {"localhostess", "localhostess"},
    };
    // "localhostess" stays as it is, so only the whole name is matched against the localhost
    // forms, not a prefix.
    for (const auto& row : cases)
        EXPECT_EQ(LocalCameraViewModel::defaultNodeName(row.hostName), row.expected) << row.hostName;
}

// One saved form of the keys, and what the loaded state (and the store) must show.
struct LoadCase {
    // Label passed to SCOPED_TRACE so a failure names its row.
    const char* name;
    // Keys and values written with setString before the view model loads; every saved form is
    // seeded as text.
    std::map<QString, QString> strings;
    // Receives the loaded state and the seeded preferences, so it can check both what was read and
    // what was written back.
    std::function<void(const LocalCameraVmState&, const Preferences&)> check;
};

// Loads each case's saved keys into a new view model and runs its check, after the debounced
// save when asked.
void runLoadCases(const std::vector<LoadCase>& cases, bool isSaveFlushed)
{
    // Each row gets its own preferences and fixture, so a write-back in one row cannot reach the
    // next.
    for (const LoadCase& row : cases) {
        SCOPED_TRACE(row.name);
        MemoryPreferences seeded;
        for (const auto& [key, value] : row.strings)
            seeded.setString(key, value);
        CameraFixture fixture(&seeded);
        fixture.createLoaded();
        // Forces the debounced save at once; without it the check sees only the keys the load
        // writes immediately.
        if (isSaveFlushed)
            fixture.viewModel->flushSaves();
        row.check(fixture.state(), seeded);
    }
}

TEST(LocalCameraLoad, SavedKeysTable)
{
    // Run without flushing, so these checks see only immediate writes (role, pairing code,
    // ".unreadable" copies) and never the debounced save.
    const std::vector<LoadCase> cases = {
        {"a role with a capital letter is off",
         {{Store::kRole, "Main"}},
         [](const auto& state, const auto& saved) {
             // The role is matched case-sensitively: "Main" is not "main", so the role falls back
             // to off and "off" is written at once.
             EXPECT_EQ(state.role, LocalCameraRole::off);
             EXPECT_EQ(saved.getString(Store::kRole), "off");
         }},
        {"a saved node role restores its controller",
         {{Store::kRole, "node"},
          {Store::kPairedControllerId, "main-a"},
          {Store::kPairedControllerName, "Desk"},
          {Store::kPairedControllerToken, "T-9"}},
         [](const auto& state, const auto&) {
             // The controller id, name and token come back only with the node role; the restore
             // also turns preview on and logs the controller's name.
             EXPECT_EQ(state.role, LocalCameraRole::node);
             EXPECT_EQ(state.pairedControllerId, "main-a");
             EXPECT_EQ(state.pairedControllerName, "Desk");
             EXPECT_EQ(state.pairedControllerToken, "T-9");
             EXPECT_TRUE(state.localPreviewEnabled);
             ASSERT_FALSE(state.logs.empty());
             EXPECT_EQ(state.logs.back(), "Restored pairing with Desk.");
         }},
        {"a controller saved with the main role is not restored",
         {{Store::kRole, "main"}, {Store::kPairedControllerId, "main-a"}, {Store::kPairedControllerToken, "T-9"}},
         [](const auto& state, const auto&) {
             // The same controller keys under the main role are ignored, so a Main never starts
             // paired to a controller.
             EXPECT_EQ(state.role, LocalCameraRole::main);
             EXPECT_FALSE(state.pairedControllerId.has_value());
             EXPECT_FALSE(state.pairedControllerToken.has_value());
             // The Main selects its own node when nothing was selected.
             EXPECT_EQ(state.selectedNodeId, state.localNodeId);
         }},
        {"stream cameras without addresses get a device camera beside them",
         {{Store::kCameras, QString::fromStdString("[" + streamCamera("s1", " ") + "," + streamCamera("s2", "") + "]")},
          {Store::kActiveCamera, "s1"}},
         [](const auto& state, const auto&) {
             // The blank " " url of s1 and the empty url of s2 both count as no address, so both
             // are kept and a device camera is added third.
             ASSERT_EQ(state.localCameras.size(), 3u);
             EXPECT_EQ(state.localCameras[0].id, "s1");
             EXPECT_EQ(state.localCameras[2].kind, LocalCameraSourceKind::deviceCamera);
             // The saved active camera cannot produce video: the device camera is active.
             EXPECT_EQ(state.localActiveCameraId, state.localCameras[2].id);
         }},
        {"an unreadable camera keeps the readable ones and is set aside",
         {{Store::kCameras, QString::fromStdString("[" + streamCamera("s1", "rtsp://10.0.0.9/live") + ",42]")}},
         [](const auto& state, const auto& saved) {
             // The element 42 is not an object: s1 is still loaded, and the whole original text,
             // not just the bad element, is copied aside.
             ASSERT_EQ(state.localCameras.size(), 1u);
             EXPECT_EQ(state.localCameras[0].id, "s1");
             EXPECT_EQ(saved.getString(Store::kCameras + ".unreadable"),
                       QString::fromStdString("[" + streamCamera("s1", "rtsp://10.0.0.9/live") + ",42]"));
         }},
        {"camera text that is not JSON gives the default camera",
         {{Store::kCameras, "{oops"}},
         [](const auto& state, const auto& saved) {
             // Text that does not parse as JSON gives the first-start default camera, and the raw
             // text is kept under ".unreadable".
             ASSERT_EQ(state.localCameras.size(), 1u);
             EXPECT_EQ(state.localCameras[0].name, "Camera 1");
             EXPECT_EQ(saved.getString(Store::kCameras + ".unreadable"), "{oops");
         }},
        {"saved nodes come back unpaired and idle with their tokens",
         {{Store::kRole, "main"},
          {Store::kRemoteNodes, QString("[\"x\",") + kSavedNode + "]"},
          {Store::kRemoteNodesSelected, "node-b"}},
         [](const auto& state, const auto& saved) {
             // The leading "x" is skipped, so only node-b loads; unlike a camera list, a
             // non-object node element does not set the text aside.
             ASSERT_EQ(state.remoteNodes.size(), 1u);
             const LocalCameraNode* node = state.remoteNodes.find("node-b");
             ASSERT_NE(node, nullptr);
             EXPECT_FALSE(node->isPaired);
             EXPECT_FALSE(node->previewEnabled);
             EXPECT_FALSE(node->liveEnabled);
             EXPECT_TRUE(node->micEnabled);
             EXPECT_TRUE(node->cameraOff);
             EXPECT_EQ(node->pairToken, "T-1");
             // lastSeenMs is reset to the current clock rather than the saved 5.
             EXPECT_EQ(node->lastSeenMs, state.nowMs);
             EXPECT_EQ(state.selectedNodeId, "node-b");
             // Elements that are not objects are skipped without setting the text aside.
             EXPECT_FALSE(saved.contains(Store::kRemoteNodes + ".unreadable"));
         }},
        {"an unreadable node keeps the others and is set aside",
         {{Store::kRole, "main"}, {Store::kRemoteNodes, QString("[{\"id\":\"bad\",\"cameras\":7},") + kSavedNode + "]"}},
         [](const auto& state, const auto& saved) {
             // "cameras":7 has the wrong type, so that node is dropped while node-b still loads
             // and the text is set aside.
             ASSERT_EQ(state.remoteNodes.size(), 1u);
             EXPECT_TRUE(state.remoteNodes.contains("node-b"));
             EXPECT_TRUE(saved.contains(Store::kRemoteNodes + ".unreadable"));
         }},
        {"a selection naming no loaded node gives none",
         {{Store::kRole, "node"}, {Store::kRemoteNodesSelected, "ghost"}},
         [](const auto& state, const auto&) { EXPECT_FALSE(state.selectedNodeId.has_value()); }},
        {"eight saved quick slots read as six",
         {{Store::kQuickPresets, QString("[{},{},{},{},{},{},{},{}]")}},
         [](const auto& state, const auto&) {
             // Eight saved slots are cut to the first six, indexed 0 to 5.
             ASSERT_EQ(state.quickPresets.size(), 6u);
             EXPECT_EQ(state.quickPresets[5].index, 5);
         }},
        {"an empty slot list falls back to the older keys",
         {{Store::kQuickPresets, "[]"},
          {Store::kCameras, QString::fromStdString("[" + streamCamera("s1", "rtsp://10.0.0.9/live") + "]")},
          {Store::kNodeId, "own-node"},
          {Store::kQuickPreset1Node, "own-node"},
          {Store::kQuickPreset1Camera, "s1"},
          {Store::kQuickPreset0Node, "gone-node"},
          {Store::kQuickPreset0Camera, "x"}},
         [](const auto& state, const auto&) {
             // An empty "[]" list makes the load read the per-slot keys instead; here slots 0 and
             // 1 come from kQuickPreset0 and kQuickPreset1.
             ASSERT_EQ(state.quickPresets.size(), 2u);
             // A slot on a node that is not known is emptied; one on this device's camera stays.
             EXPECT_FALSE(state.quickPresets[0].nodeId.has_value());
             // "own-node" matches the seeded kNodeId and s1 is a loaded local camera, so slot 1
             // survives; "gone-node" matches nothing, so slot 0 is emptied.
             EXPECT_EQ(state.quickPresets[1].nodeId, "own-node");
             EXPECT_EQ(state.quickPresets[1].cameraId, "s1");
         }},
        {"a slot with a wrong type keeps the other slots and is set aside",
         {{Store::kQuickPresets, R"([{"nodeId":4},{"nodeId":" a ","cameraId":"b"}])"}},
         [](const auto& state, const auto& saved) {
             // The slot whose nodeId is the number 4 is dropped and the list is set aside; the
             // slot with " a " and "b" is kept.
             ASSERT_EQ(state.quickPresets.size(), 1u);
             EXPECT_TRUE(saved.contains(Store::kQuickPresets + ".unreadable"));
         }},
        {"the saved layout mode is never read",
         {{Store::kProgramLayoutMode, "grid"}},
         [](const auto& state, const auto&) { EXPECT_EQ(state.programLayoutMode, CameraPresetLayoutMode::single); }},
        {"an unreadable program look gives the default and is set aside",
         {{Store::kProgramFx, R"({"logoEnabled":"yes"})"}},
         [](const auto& state, const auto& saved) {
             // The string "yes" where logoEnabled is read gives the whole default ProgramFx, not a
             // partial one.
             EXPECT_EQ(state.programFx, ProgramFx{});
             EXPECT_EQ(saved.getString(Store::kProgramFx + ".unreadable"), R"({"logoEnabled":"yes"})");
         }},
        {"a saved pairing code that is not six digits is replaced",
         {{Store::kPairingCode, "12a"}},
         [](const auto& state, const auto& saved) {
             // "12a" fails the six-digit rule, so a new code is made and written at once, even
             // without a flush.
             EXPECT_NE(state.pairingCode, "12a");
             EXPECT_EQ(state.pairingCode.size(), 6u);
             EXPECT_EQ(saved.getString(Store::kPairingCode).toStdString(), state.pairingCode);
         }},
        {"a saved name is configured even without its flag",
         {{Store::kNodeName, "Booth"}},
         [](const auto& state, const auto&) {
             // A saved name alone is enough for nodeNameConfigured; kNodeNameSet is not seeded
             // here.
             EXPECT_EQ(state.localNodeName, "Booth");
             EXPECT_TRUE(state.nodeNameConfigured);
         }},
    };
    // Unflushed: these rows check only reads and immediate writes.
    runLoadCases(cases, false);
}

// The longest id and name the LAN reader takes, and one character more.
const std::string kLongestId(64, 'i');
// 65 characters, one over the 64 accepted.
const std::string kTooLongId(65, 'i');
// 10 × 1024 × 1024 = 10,485,760 characters of 'x'.
const QString kHugeText(10 * 1024 * 1024, QLatin1Char('x'));

// Parses kSavedNode, replaces its id and name, and wraps it as a one-element array; ordered_json
// keeps the keys in kSavedNode's order.
QString savedNodeWith(const std::string& id, const std::string& name)
{
    auto node = nlohmann::ordered_json::parse(kSavedNode);
    node["id"] = id;
    node["name"] = name;
    return QString::fromStdString(nlohmann::ordered_json::array({node}).dump());
}

// Run flushed, so each check also sees the form the debounced save writes back.
TEST(LocalCameraLoad, IdsAndNamesFromThePreferencesAreBoundedAsTheNetworksAre)
{
    // Since kHugeText is all 'x', cutting it to 64 characters gives exactly this string.
    const std::string cutName(64, 'x');
    const std::vector<LoadCase> cases = {
        {"a node id of ten megabytes is replaced and not written back",
         {{Store::kNodeId, kHugeText}},
         [](const auto& state, const auto& saved) {
             // The 10 MiB id is replaced by a new UUID, and the stored key then holds that UUID,
             // not the huge text.
             EXPECT_TRUE(isUuidV4(state.localNodeId)) << state.localNodeId.size();
             EXPECT_EQ(saved.getString(Store::kNodeId).toStdString(), state.localNodeId);
         }},
        {"a node id one character too long is replaced",
         {{Store::kNodeId, QString::fromStdString(kTooLongId)}},
         [](const auto& state, const auto&) { EXPECT_TRUE(isUuidV4(state.localNodeId)) << state.localNodeId; }},
        {"a node id of the longest length is kept",
         {{Store::kNodeId, QString::fromStdString(kLongestId)}},
         [](const auto& state, const auto&) { EXPECT_EQ(state.localNodeId, kLongestId); }},
        {"a huge node name is cut and written back cut",
         {{Store::kNodeName, kHugeText}},
         [&cutName](const auto& state, const auto& saved) {
             // The name is cut to 64 characters, and the cut form replaces the huge one in the
             // store.
             EXPECT_EQ(state.localNodeName, cutName);
             EXPECT_EQ(saved.getString(Store::kNodeName).toStdString(), cutName);
         }},
        {"a controller id too long restores no pairing",
         {{Store::kRole, "node"},
          {Store::kPairedControllerId, QString::fromStdString(kTooLongId)},
          {Store::kPairedControllerToken, "T-9"}},
         [](const auto& state, const auto& saved) {
             // A 65-character controller id drops the whole pairing, and after the save the id key
             // is gone.
             EXPECT_FALSE(state.pairedControllerId.has_value());
             EXPECT_FALSE(state.pairedControllerToken.has_value());
             EXPECT_FALSE(saved.contains(Store::kPairedControllerId));
         }},
        {"a huge pair token restores no pairing",
         {{Store::kRole, "node"}, {Store::kPairedControllerId, "main-a"}, {Store::kPairedControllerToken, kHugeText}},
         [](const auto& state, const auto& saved) {
             // A 10 MiB token also drops the pairing even though the id "main-a" is valid.
             EXPECT_FALSE(state.pairedControllerId.has_value());
             EXPECT_FALSE(saved.contains(Store::kPairedControllerToken));
         }},
        {"a huge controller name is cut",
         {{Store::kRole, "node"},
          {Store::kPairedControllerId, "main-a"},
          {Store::kPairedControllerName, kHugeText},
          {Store::kPairedControllerToken, "T-9"}},
         [&cutName](const auto& state, const auto& saved) {
             // A long controller name is cut rather than refused, so the pairing itself still
             // loads.
             EXPECT_EQ(state.pairedControllerName, cutName);
             EXPECT_EQ(saved.getString(Store::kPairedControllerName).toStdString(), cutName);
         }},
        {"a saved node with an id too long is dropped",
         {{Store::kRole, "main"}, {Store::kRemoteNodes, savedNodeWith(kTooLongId, "Stage cam")}},
         [](const auto& state, const auto& saved) {
             // The dropped node is also absent from the saved list, so the long id is not written
             // back.
             EXPECT_TRUE(state.remoteNodes.empty());
             EXPECT_FALSE(saved.getString(Store::kRemoteNodes).contains(QString::fromStdString(kTooLongId)));
         }},
        {"a saved node without a token is neither loaded nor saved again",
         {{Store::kRole, "main"}, {Store::kRemoteNodes, QString::fromStdString([] {
              // Starts from node-b with its token and adds a copy renamed "found-node" whose
              // pairToken is null.
              auto nodes = nlohmann::ordered_json::parse(savedNodeWith("node-b", "Stage cam").toStdString());
              auto unpaired = nodes[0];
              unpaired["id"] = "found-node";
              unpaired["pairToken"] = nullptr;
              nodes.push_back(unpaired);
              return nodes.dump();
          }())}},
         [](const auto& state, const auto& saved) {
             // Only node-b loads; the node without a token is neither loaded nor kept in the saved
             // list.
             EXPECT_EQ(state.remoteNodes.size(), 1u);
             EXPECT_NE(state.remoteNodes.find("node-b"), nullptr);
             EXPECT_FALSE(saved.getString(Store::kRemoteNodes).contains(QStringLiteral("found-node")));
         }},
        {"a saved node with a huge name is cut",
         {{Store::kRole, "main"}, {Store::kRemoteNodes, savedNodeWith("node-b", kHugeText.toStdString())}},
         [&cutName](const auto& state, const auto& saved) {
             const LocalCameraNode* node = state.remoteNodes.find("node-b");
             ASSERT_NE(node, nullptr);
             EXPECT_EQ(node->name, cutName);
             // Under 2000 characters shows the 10 MiB name was cut before saving.
             EXPECT_LT(saved.getString(Store::kRemoteNodes).size(), 2000);
         }},
        {"a local camera with an id too long is not loaded",
         {{Store::kCameras, QString::fromStdString("[" + streamCamera(kTooLongId.c_str(), "rtsp://10.0.0.9/a") + "]")}},
         [](const auto& state, const auto&) {
             // The camera with a 65-character id is dropped, leaving the list empty, so a default
             // device camera is made in its place.
             ASSERT_EQ(state.localCameras.size(), 1u);
             EXPECT_NE(state.localCameras.front().id, kTooLongId);
         }},
    };
    runLoadCases(cases, true);
}

// Seeds a main role with controller keys, an older quick slot key and a layout mode, then waits
// for the real debounce.
TEST(LocalCameraLoad, TheSavedFormAppearsAfterTheDebounceAndRemovesStaleKeys)
{
    MemoryPreferences seeded;
    seeded.setString(Store::kRole, "main");
    seeded.setString(Store::kPairedControllerId, "main-x");
    seeded.setString(Store::kPairedControllerToken, "T-x");
    seeded.setString(Store::kQuickPreset0Node, "n");
    seeded.setString(Store::kProgramLayoutMode, "grid");
    CameraFixture fixture(&seeded);
    fixture.createLoaded();
    QElapsedTimer sinceLoad;
    sinceLoad.start();

    // 150 ms after load the camera list must still be unsaved.
    pumpEvents(150);
    EXPECT_FALSE(seeded.contains(Store::kCameras)) << "saved before the debounce ended";
    // Waits up to 3000 ms for the debounced save to land.
    ASSERT_TRUE(waitUntil([&]() { return seeded.contains(Store::kCameras); }, 3000));
    // At least 280 ms from load to save bounds the debounce from below.
    EXPECT_GE(sinceLoad.elapsed(), 280);

    // The main role loads no pairing, so the save removes the controller keys left in the store.
    EXPECT_FALSE(seeded.contains(Store::kPairedControllerId));
    EXPECT_FALSE(seeded.contains(Store::kPairedControllerToken));
    // The older per-slot key is removed once the slot list is written in its own form.
    EXPECT_FALSE(seeded.contains(Store::kQuickPreset0Node));
    // The saved "grid" is never read, so the save writes back "single".
    EXPECT_EQ(seeded.getString(Store::kProgramLayoutMode), "single");
    EXPECT_EQ(seeded.getString(Store::kQuickPresets), R"([{"nodeId":null,"cameraId":null},{"nodeId":null,"cameraId":null}])");
    // The default passed is true, so false proves the flag was written as false.
    EXPECT_FALSE(seeded.getBool(Store::kNodeNameSet, true));
    const auto fx = nlohmann::ordered_json::parse(seeded.getString(Store::kProgramFx).toStdString());
    EXPECT_EQ(fx, ProgramFx{}.toJson());
}

// Uses a real JSON file in a temporary folder to check what reaches the disk.
TEST(LocalCameraLoad, AChangeJustBeforeDisposeIsInTheFileWithMode0600)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        JsonFilePreferences file(folder.path());
        CameraFixture fixture(&file);
        fixture.createLoaded();
        fixture.viewModel->addOrUpdateLocalCamera({.name = "Side", .kind = LocalCameraSourceKind::externalStream,
                                                   .streamUrl = "rtsp://10.0.0.7/a", .resolution = "720p", .fps = 25});
        // Dispose comes right after the change, before the debounce could run, yet the check below
        // expects "Side" in the file.
        fixture.viewModel->dispose();
        // Disposed: nothing more is published or saved.
        fixture.viewModel->addOrUpdateLocalCamera({.name = "Late", .kind = LocalCameraSourceKind::deviceCamera});
        // 400 ms is longer than the debounce, so a save of "Late" would have time to land.
        pumpEvents(400);
    }
    JsonFilePreferences reread(folder.path());
    const QString cameras = reread.getString(Store::kCameras);
    EXPECT_TRUE(cameras.contains("rtsp://10.0.0.7/a")) << cameras.toStdString();
    EXPECT_FALSE(cameras.contains("Late")) << cameras.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(reread.filePath().toLocal8Bit().constData(), &info), 0);
    // Only the owner's read and write bits may be set on the preferences file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace vlm::app::test
