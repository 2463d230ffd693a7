/*
 * Checks that PagePopulator faults in every page of a memory range in the background without
 * changing what the range holds. It also checks that EngineFormatConverter, after reserving room
 * for a stream's stated length, keeps no pages resident past the samples it actually wrote once
 * finish runs. Residency is read with mincore over the whole pages inside a range, and
 * becomesResident polls that count until it reaches the total.
 */
#include "audio/decoding/engine_format_converter.h"
#include "audio/decoding/page_populator.h"
#include "audio/decoding/whole_pages.h"

#include <sys/mman.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace vlm {
namespace {

// How many of the whole pages inside [data, data + bytes) are resident.
std::size_t residentPages(const void* data, std::size_t bytes)
{
    const WholePages pages = wholePagesWithin(data, 0, bytes, systemPageBytes());
    if (pages.bytes() == 0)
        return 0;
    std::vector<unsigned char> states(pages.bytes() / systemPageBytes());
    // mincore fills one byte per page, and its lowest bit is set when the page is resident; a
    // failed call counts as no pages resident.
    if (mincore(pages.start(), pages.bytes(), states.data()) != 0)
        return 0;
    std::size_t resident = 0;
    for (const unsigned char state : states)
        resident += state & 1U;
    return resident;
}

std::size_t wholePages(const void* data, std::size_t bytes)
{
    return wholePagesWithin(data, 0, bytes, systemPageBytes()).bytes() / systemPageBytes();
}

// Waits, however slow the machine, until the populator has faulted in every page; a generous
// bound only keeps a broken populator from hanging the suite.
bool becomesResident(const void* data, std::size_t bytes)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (residentPages(data, bytes) < wholePages(data, bytes)) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(PagePopulator, FaultsInEveryPageAndKeepsWhatTheyHold)
{
    // 16 MiB of fresh anonymous memory, whose pages stay absent until touched, so the first check
    // can see fewer resident pages than the range holds.
    constexpr std::size_t bytes = std::size_t{16} << 20;
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    auto* memory = static_cast<unsigned char*>(mapping);
    // Written before and while the populator runs, as the decode writes the clip.
    const std::size_t marks[] = {0, 4096 * 3 + 17, bytes / 2, bytes - 1};
    memory[marks[0]] = 0x5a;
    ASSERT_LT(residentPages(memory, bytes), wholePages(memory, bytes));
    {
        PagePopulator populator;
        populator.start(memory, bytes);
        for (const std::size_t mark : marks)
            memory[mark] = static_cast<unsigned char>(0x5a + (mark & 0x0f));
        EXPECT_TRUE(becomesResident(memory, bytes));
    }
    // Checked after the populator's scope has ended, so these are the values left once it is
    // destroyed.
    for (const std::size_t mark : marks)
        EXPECT_EQ(memory[mark], static_cast<unsigned char>(0x5a + (mark & 0x0f))) << mark;
    // A byte that was never written still reads zero, so populating put nothing into the pages.
    EXPECT_EQ(memory[1], 0);
    munmap(mapping, bytes);
}

TEST(PagePopulator, AStreamShorterThanItsStatedLengthKeepsNoPagesPastItsEnd)
{
    // Large enough that the allocator maps it afresh rather than reusing the heap.
    constexpr std::uint64_t statedFrames = 48000 * 400;
    constexpr std::uint64_t streamFrames = 48000 * 3 + 11;
    std::vector<std::int16_t> output;
    EngineFormatConverter converter(48000, 2, 2, output);
    ASSERT_TRUE(converter.reserveFrames(statedFrames, statedFrames));
    // 400 s of 48 kHz stereo is 19200000 frames, or 76800000 bytes; the next check waits until all
    // of it is resident after the reservation.
    const std::size_t statedBytes = statedFrames * 2 * sizeof(std::int16_t);
    ASSERT_TRUE(becomesResident(output.data(), statedBytes));

    std::vector<std::int16_t> source(streamFrames * 2);
    for (std::size_t index = 0; index < source.size(); ++index)
        source[index] = static_cast<std::int16_t>(index * 7919 % 65536 - 32768);
    ASSERT_TRUE(converter.append(source.data(), streamFrames));
    ASSERT_TRUE(converter.finish());

    // With 48 kHz stereo in and out, the test expects the output to equal the source sample for
    // sample.
    EXPECT_TRUE(output == source);
    const std::size_t writtenBytes = output.size() * sizeof(std::int16_t);
    // The span starts right after the last written sample and runs to the end of the reserved
    // length; only whole pages inside it are counted.
    const std::size_t pastTheEnd = residentPages(output.data() + output.size(), statedBytes - writtenBytes);
    EXPECT_EQ(pastTheEnd, 0U);
    EXPECT_EQ(residentPages(output.data(), writtenBytes), wholePages(output.data(), writtenBytes));
}

}  // namespace
}  // namespace vlm
