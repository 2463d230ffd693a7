/*
 * Base fixture for sound-pad tests: it builds SoundPadViewModel over a fake audio bridge,
 * in-memory preferences and an environment whose documents folder is a temporary directory and
 * whose monotonic clock reads `clockMicros`. Tests move `clockMicros` forward themselves to step
 * past time guards. make constructs the model, makeLoaded also waits for its load, and TearDown
 * disposes any model still left so it can write a pending save.
 */
#pragma once

#include "platform/memory_preferences.h"
#include "support/fake_audio_bridge.h"
#include "support/finish_task.h"
#include "support/wait_until.h"
#include "viewmodels/sound_pad_view_model.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace vlm::app::testing {

// A pad view model on a fake bridge, preferences in memory, a private documents folder and a
// clock the test sets.
class SoundPadFixture : public ::testing::Test {
protected:
    // The temporary folder must exist, or every copy into it would fail.
    void SetUp() override { ASSERT_TRUE(documents.isValid()); }

    void TearDown() override
    {
        if (viewModel)
            viewModel->dispose();
        viewModel.reset();
    }

    SoundPadEnvironment environment()
    {
        SoundPadEnvironment environment = SoundPadEnvironment::standard();
        const QString folder = documents.path();
        environment.documentsDirectory = [folder]() { return std::optional(folder); };
        // The lambda captures `this`, so a change to clockMicros is seen by models that were built
        // earlier.
        environment.monotonicMicros = [this]() { return clockMicros; };
        return environment;
    }

    SoundPadViewModel& make()
    {
        viewModel = std::make_unique<SoundPadViewModel>(bridge, preferences, environment());
        return *viewModel;
    }

    SoundPadViewModel& makeLoaded()
    {
        make();
        test::finish(viewModel->waitUntilLoaded());
        return *viewModel;
    }

    // A file that exists, for pads that must be able to play.
    QString soundFile(const QString& name)
    {
        const QString path = documents.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Only four bytes are written, because the file only has to exist, not play.
        file.write("RIFF");
        return path;
    }

    QString padsFolder() const { return documents.path() + QStringLiteral("/SoundPads"); }

    std::vector<QString> labels() const
    {
        std::vector<QString> labels;
        for (const SoundPad& pad : viewModel->state().pads)
            labels.push_back(pad.label);
        return labels;
    }

    QTemporaryDir documents;
    test::FakeAudioBridge bridge;
    MemoryPreferences preferences;
    qint64 clockMicros = 1'000'000;
    std::unique_ptr<SoundPadViewModel> viewModel;
};

}  // namespace vlm::app::testing
