#include "tone_meter.h"

#include "audio/dsp/deck_filter.h"
#include "audio/dsp/microphone_filter.h"
#include "audio/dsp/reverb.h"
#include "audio/dsp/soft_clip.h"
#include "audio/dsp/stereo_delay.h"
#include "audio/dsp/three_band_eq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>

namespace {

// Counts the allocations of this thread, so that other threads of the test program cannot
// disturb the count.
thread_local long allocationCount = 0;

}  // namespace

void* operator new(std::size_t size)
{
    ++allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace vlm {
namespace {

TEST(NoAllocation, ProcessingAndParameterChangesAllocateNothing)
{
    ThreeBandEq eq;
    DeckFilter deck;
    StereoDelay delay;
    Reverb reverb;
    MicrophoneFilter microphone;
    const auto signal = test::sineWave(440.0, 0.9, 4800);

    const long before = allocationCount;
    eq.set(0.5f, -0.5f, 1.0f);
    deck.set(0.2f);
    delay.set(250.0f, 0.5f, 0.5f);
    reverb.wet = 0.5f;
    float sink = 0.0f;
    for (int block = 0; block < 10; ++block) {
        for (int frame = 0; frame < 480; ++frame) {
            float left = signal[block * 480 + frame];
            float right = -left;
            eq.process(left, right);
            reverb.process(left, right);
            delay.process(left, right);
            deck.process(left, right);
            sink += softClip(left) + softClip(right) + microphone.process(left);
        }
        deck.set(block % 2 == 0 ? 0.9f : 0.1f);
    }
    EXPECT_EQ(before, allocationCount);
    EXPECT_TRUE(std::isfinite(sink));
}

}  // namespace
}  // namespace vlm
