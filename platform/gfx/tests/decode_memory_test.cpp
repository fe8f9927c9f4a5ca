/*
 * Tests the shared decode budget. Every DecodeMemory draws on one pool whose total
 * decode_bytes_in_flight reports. crowded() separates a refusal caused by others' holdings from
 * one no budget could meet. decode_within_budget runs a crowded-out decode again and leaves a
 * decode that fails alone as it is.
 */
#include "platform/gfx/decode_memory.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace gfx {
namespace {

constexpr std::size_t mib = 1024 * 1024;

TEST(DecodeMemory, HoldsOneBudgetForAllDecodesInFlight) {
    {
        DecodeMemory first;
        DecodeMemory second;
        ASSERT_TRUE(first.take(200 * mib));
        EXPECT_FALSE(second.take(100 * mib));
        EXPECT_TRUE(second.crowded());
        EXPECT_TRUE(second.take(56 * mib));
        // 200 + 56 MiB fills the pool exactly, so max_decode_bytes is 256 MiB here.
        EXPECT_EQ(decode_bytes_in_flight(), max_decode_bytes);
        first.give_back(100 * mib);
        EXPECT_TRUE(second.take(100 * mib));
        // first now holds 100 MiB and second 156 MiB; first was never refused, so it is not
        // crowded.
        EXPECT_FALSE(first.crowded());
    }
    // Destroying both objects at the end of the scope must return everything they took.
    EXPECT_EQ(decode_bytes_in_flight(), 0u);
}

TEST(DecodeMemory, RefusesOneDecodeMoreThanTheBudgetWithoutCallingItCrowded) {
    DecodeMemory memory;
    EXPECT_FALSE(memory.take(max_decode_bytes + 1));
    EXPECT_FALSE(memory.crowded());
    // 16384 x 16384 four-byte pixels is 1 GiB, more than the whole budget, so no bitmap is made.
    EXPECT_FALSE(memory.bitmap_for_overwrite({16384, 16384}));
    EXPECT_EQ(memory.held(), 0u);
}

// A decode that fails only because another holds the memory runs again once it is alone, so the
// outcome is what it would have been alone.
TEST(DecodeMemory, ADecodeCrowdedOutRunsAgainAloneAndSucceeds) {
    // Promises rather than latches: a latch's wait was seen to hang under Wine.
    std::promise<void> holding;
    std::promise<void> crowded_out;
    std::thread holder([&] {
        auto result = decode_within_budget([&](DecodeMemory& memory) -> std::optional<int> {
            memory.take(200 * mib);
            holding.set_value();
            // The holder keeps its 200 MiB until the other decode has been refused once.
            crowded_out.get_future().wait();
            return 1;
        });
        EXPECT_EQ(result, 1);
    });
    holding.get_future().wait();
    int attempts = 0;
    auto result = decode_within_budget([&](DecodeMemory& memory) -> std::optional<int> {
        ++attempts;
        bool taken = memory.take(100 * mib);
        if (attempts == 1) {
            EXPECT_FALSE(taken);
            // Releasing the holder after the first refusal lets the rerun find the pool free and
            // take its 100 MiB.
            crowded_out.set_value();
        }
        return taken ? std::optional<int>(2) : std::nullopt;
    });
    holder.join();
    EXPECT_EQ(result, 2);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(decode_bytes_in_flight(), 0u);
}

TEST(DecodeMemory, ADecodeThatFailsAloneIsNotRunAgain) {
    int attempts = 0;
    auto result = decode_within_budget([&](DecodeMemory& memory) -> std::optional<int> {
        ++attempts;
        // This request exceeds the whole budget, so the failure is not crowding and the nullopt is
        // final.
        memory.take(max_decode_bytes + 1);
        return std::nullopt;
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(attempts, 1);
}

} // namespace
} // namespace gfx
