// SPDX-License-Identifier: MIT
#include "wayland/BufferPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace fish::wayland {
namespace {

// Copies a span into a vector, because std::span has no equality operator and EXPECT_EQ needs one.
std::vector<Rect> List(std::span<const Rect> areas)
{
    return {areas.begin(), areas.end()};
}

TEST(BufferPool, NeverHandsOutABusyBufferAndAsksForMoreUpToTheLimit)
{
    BufferPool pool;
    pool.Reset(100, 50);
    // Nothing is released inside the loop, so the slots come out in rising order, 0 up to
    // kMaxBuffers - 1.
    for (std::size_t i = 0; i < BufferPool::kMaxBuffers; ++i) {
        const auto slot = pool.Acquire();
        ASSERT_TRUE(slot);
        EXPECT_EQ(*slot, i) << "a new buffer while all others are busy";
        EXPECT_TRUE(pool.NeedsWhole(*slot));
        pool.Sent(*slot);
    }
    EXPECT_FALSE(pool.Acquire()) << "every buffer is the compositor's: none may be written";
    // With the pool full, slot 2 is now the one free buffer, so the next Acquire has to give 2 and
    // leave the count as it is.
    pool.Released(2);
    const auto again = pool.Acquire();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, 2u);
    EXPECT_EQ(pool.Count(), BufferPool::kMaxBuffers);
    // A buffer that is free is taken again before another is made.
    pool.Sent(*again);
    pool.Released(0);
    EXPECT_EQ(pool.Acquire(), std::optional<std::size_t>(0));
}

TEST(BufferPool, AReusedBufferGetsEveryAreaChangedSinceItWasSent)
{
    BufferPool pool;
    pool.Reset(100, 50);
    const Rect a{1, 1, 5, 5}, b{10, 10, 5, 5}, c{20, 20, 5, 5};

    pool.Sent(*pool.Acquire()); // buffer 0 holds frame 1
    pool.Changed(std::span<const Rect>(&a, 1));
    // Buffer 1 is new and has no earlier frame in it, so a list of areas would not do: it needs
    // the whole picture.
    const auto second = pool.Acquire(); // 0 is busy: buffer 1, made whole
    ASSERT_EQ(second, std::optional<std::size_t>(1));
    EXPECT_TRUE(pool.NeedsWhole(1));
    pool.Sent(1);
    pool.Changed(std::span<const Rect>(&b, 1));
    pool.Released(0);

    // Buffer 0 missed frame 2 (a) and frame 3 (b); buffer 1 only misses b.
    const auto third = pool.Acquire();
    ASSERT_EQ(third, std::optional<std::size_t>(0));
    EXPECT_FALSE(pool.NeedsWhole(0));
    // Areas are listed in the order they changed. Buffer 1 was sent after a, so its list starts at
    // b, and it keeps growing below when c arrives.
    EXPECT_EQ(List(pool.Stale(0)), (std::vector<Rect>{a, b}));
    EXPECT_EQ(List(pool.Stale(1)), (std::vector<Rect>{b}));
    pool.Sent(0);
    EXPECT_TRUE(pool.Stale(0).empty());
    pool.Changed(std::span<const Rect>(&c, 1));
    EXPECT_EQ(List(pool.Stale(1)), (std::vector<Rect>{b, c}));
}

TEST(BufferPool, DamageGathersTheFramesNotSentYet)
{
    BufferPool pool;
    pool.Reset(100, 50);
    EXPECT_TRUE(pool.DamageWhole()) << "the first frame is sent whole";
    pool.Sent(*pool.Acquire());
    EXPECT_FALSE(pool.HasDamage());

    // Two frames while the compositor has not asked for one: both frames' areas are damage.
    const Rect a{1, 1, 5, 5}, b{10, 10, 5, 5};
    pool.Changed(std::span<const Rect>(&a, 1));
    pool.Changed(std::span<const Rect>(&b, 1));
    EXPECT_EQ(List(pool.Damage()), (std::vector<Rect>{a, b}));
    // Buffer 0 is still out, so this sends another one. Damage belongs to the pool and not to one
    // buffer: sending clears it although buffer 0 still lacks a and b.
    pool.Sent(*pool.Acquire());
    EXPECT_FALSE(pool.HasDamage());

    pool.ChangedWhole();
    EXPECT_TRUE(pool.DamageWhole());
    EXPECT_TRUE(pool.NeedsWhole(0));
}

TEST(BufferPool, AreasAreCutToThePictureAndTooManyMeanTheWhole)
{
    BufferPool pool;
    pool.Reset(100, 50);
    pool.Sent(*pool.Acquire());
    // On a 100x50 picture the first area spans -10 to 5 and is cut to 5x5 at the origin; the
    // second keeps the 5x5 corner that is inside. The third lies beyond the right edge and the
    // fourth has no width, so both are dropped.
    const Rect areas[] = {{-10, -10, 15, 15}, {95, 45, 20, 20}, {200, 0, 5, 5}, {0, 0, 0, 9}};
    pool.Changed(areas);
    EXPECT_EQ(List(pool.Damage()), (std::vector<Rect>{{0, 0, 5, 5}, {95, 45, 5, 5}}));

    const Rect one{1, 1, 1, 1};
    // Runs kMaxAreas + 1 times, which passes the limit whatever was listed before. The same
    // rectangle is given each time, so repeats must count towards the limit.
    for (std::size_t i = 0; i <= BufferPool::kMaxAreas; ++i)
        pool.Changed(std::span<const Rect>(&one, 1));
    EXPECT_TRUE(pool.DamageWhole());
    // Buffer 0 was out while the areas piled up, so its own list has overflowed as well as the
    // damage.
    pool.Released(0);
    EXPECT_TRUE(pool.NeedsWhole(*pool.Acquire()));
}

TEST(BufferPool, ABufferThatCouldNotBeMadeIsLeftOut)
{
    BufferPool pool;
    pool.Reset(100, 50);
    ASSERT_EQ(pool.Acquire(), std::optional<std::size_t>(0));
    // Takes back the slot just acquired, in place of Sent: the count returns to 0 and the same
    // number is handed out next.
    pool.Unmade();
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_EQ(pool.Acquire(), std::optional<std::size_t>(0));
}

}
}
