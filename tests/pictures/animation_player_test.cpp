#include "ui/pictures/animation_player.h"

#include "fake_clock.h"
#include "frame_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace pictures {
namespace {

using namespace std::chrono_literals;
using fixtures::FakeClock;
using fixtures::setColours;
using fixtures::solidFrame;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFE50112;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kGreen = 0xFF00FF00;

// Waits until the player has drawn `count` frames, with a bound generous enough for a loaded
// machine and ThreadSanitizer's slowdown.
bool waitForFrames(const AnimationPlayer& player, std::uint64_t count) {
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (player.framesPlayed() < count) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// 37 frames of 40 ms on a 37 x 1 canvas: frame 0 paints it all white, frame i (1..36) paints
// pixel i red, so the number of red pixels tells which frame was drawn last.
GifAnimation countingAnimation() {
    GifAnimation animation{.width = 37, .height = 1};
    animation.frames.push_back(solidFrame(0, 0, 37, 1, 0));
    for (int i = 1; i < 37; ++i) {
        animation.frames.push_back(solidFrame(i, 0, 1, 1, 1));
    }
    for (GifFrame& frame : animation.frames) {
        setColours(frame, {{0, kWhite}, {1, kRed}});
    }
    return animation;
}

int redPixels(const GifCanvas& canvas) {
    const std::vector<std::uint32_t> pixels = canvas.pixels();
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), kRed));
}

TEST(AnimationPlayer, FollowsTheFrameScheduleAndWraps) {
    FakeClock clock(1500ms);
    struct Draw {
        std::chrono::milliseconds at;
        int frame;
        CanvasArea changed;
    };
    std::vector<Draw> draws;
    AnimationPlayer* self = nullptr;
    AnimationPlayer player(
        countingAnimation(), kWhite,
        [&](const CanvasArea& changed) {
            int frame = 0;
            self->withCanvas([&](const GifCanvas& canvas) { frame = redPixels(canvas); });
            draws.push_back(
                {std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - clock.start()),
                 frame, changed});
            // Painting takes time too; the next frame is still due 40 ms after this one began.
            clock.advance(7ms);
        },
        clock);
    self = &player;
    player.start();
    player.start(); // a second worker would draw every frame twice
    ASSERT_TRUE(waitForFrames(player, 38));
    player.stop(); // the worker is parked in a wait beyond the clock's horizon
    ASSERT_EQ(draws.size(), 38u);

    for (std::size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].frame, static_cast<int>(i % 37)) << "draw " << i;
        EXPECT_EQ(draws[i].at, 40ms * static_cast<int>(i)) << "draw " << i;
    }
    // The moments that matter on screen: grey, first colouring, last colouring, grey again.
    EXPECT_EQ(draws[0].at, 0ms);
    EXPECT_EQ(draws[3].at, 120ms);
    EXPECT_EQ(draws[28].at, 1120ms);
    EXPECT_EQ(draws[37].at, 1480ms);
    EXPECT_EQ(draws[37].frame, 0);

    // What each frame changed: nothing for the white frame on the white canvas, one pixel for
    // each red one, and the 36 red pixels when the white frame comes again.
    EXPECT_TRUE(draws[0].changed.empty());
    EXPECT_EQ(draws[5].changed, (CanvasArea{5, 0, 1, 1}));
    EXPECT_EQ(draws[37].changed, (CanvasArea{1, 0, 36, 1}));
}

// Three frames on a 4 x 1 canvas, none of which covers all of it: frame 0 paints pixel 0 red,
// frame 1 pixels 0 and 1 blue and red, frame 2 pixels 2 and 3 blue and green. Drawn from white,
// frame after frame: R W W W, B R W W, B R B G, R R B G, B R B G, R R B G, ...
GifAnimation patchworkAnimation() {
    GifAnimation animation{.width = 4, .height = 1};
    animation.frames.push_back(solidFrame(0, 0, 1, 1, 1));
    animation.frames.push_back(solidFrame(0, 0, 2, 1, 2));
    animation.frames.back().indices = {2, 1};
    animation.frames.push_back(solidFrame(2, 0, 2, 1, 2));
    animation.frames.back().indices = {2, 3};
    for (GifFrame& frame : animation.frames) {
        setColours(frame, {{1, kRed}, {2, kBlue}, {3, kGreen}});
    }
    return animation;
}

// While hidden the animation goes on in time, drawing nothing and telling nobody; the canvas
// looks as though every frame whose time has come had been drawn, when it is looked at while
// hidden and once it is shown again. Frames come every 40 ms.
TEST(AnimationPlayer, GoesOnWhileHiddenAndCatchesUpWhenLookedAt) {
    constexpr std::uint32_t W = kWhite, R = kRed, B = kBlue, G = kGreen;
    struct Case {
        const char* what;
        bool hiddenFromStart;                             // else hidden once frame 0 is drawn
        std::optional<std::chrono::milliseconds> shownAt; // else looked at while hidden
        std::uint64_t played;
        int told; // frames drawn while shown
        std::vector<std::uint32_t> pixels;
        CanvasArea changed;
    };
    const Case cases[] = {
        // Frames 0..6 pass hidden; frame 7, the second cycle's frame 1, is due at 280 ms.
        {"hidden from the start, shown at 280 ms", true, 280ms, 8, 1, {B, R, B, G}, {0, 0, 4, 1}},
        // Frame 0 drawn; 1..3 pass hidden; frame 4 (frame 1 again) is due at 160 ms.
        {"hidden after frame 0, shown at 160 ms", false, 160ms, 5, 2, {B, R, B, G}, {0, 0, 4, 1}},
        // Shown in the middle of frame 7: frame 8 is still due at 320 ms.
        {"hidden from the start, shown at 300 ms", true, 300ms, 9, 2, {B, R, B, G}, {0, 0, 4, 1}},
        // Frame 0 drawn, frame 1 played hidden.
        {"hidden after frame 0, looked at while hidden",
         false,
         std::nullopt,
         2,
         1,
         {B, R, W, W},
         {0, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Once shown, the worker parks at the first frame due 30 ms or more after that.
        FakeClock clock(c.shownAt.value_or(1000ms) + 30ms);
        AnimationPlayer* self = nullptr;
        int told = 0;
        AnimationPlayer player(
            patchworkAnimation(), kWhite,
            [&](const CanvasArea&) {
                if (++told == 1 && !c.hiddenFromStart) {
                    self->setShown(false);
                }
            },
            clock);
        self = &player;
        player.setShown(!c.hiddenFromStart);
        player.start();
        // The frame that finds the player hidden parks the worker until it is shown.
        ASSERT_TRUE(waitForFrames(player, c.hiddenFromStart ? 1 : 2));
        if (c.shownAt) {
            clock.sleepUntil(FakeClock::start() + *c.shownAt);
            player.setShown(true);
            ASSERT_TRUE(waitForFrames(player, c.played));
        }
        player.takeChanges([&](const GifCanvas& canvas, const CanvasArea& changed) {
            EXPECT_EQ(canvas.pixels(), c.pixels);
            EXPECT_EQ(changed, c.changed);
        });
        player.stop();
        EXPECT_EQ(player.framesPlayed(), c.played);
        EXPECT_EQ(told, c.told) << "only frames drawn while shown are told";
    }
}

// A view of the canvas learns what to redo: the union of the frames' changes since it last
// looked, and nothing when nothing has changed since.
TEST(AnimationPlayer, HandsOverTheChangesSinceTheLastLook) {
    FakeClock clock(80ms); // frames 0, 1 and 2, then the worker parks
    AnimationPlayer player(countingAnimation(), kWhite, {}, clock);
    player.start();
    ASSERT_TRUE(waitForFrames(player, 3));
    CanvasArea first;
    player.takeChanges([&](const GifCanvas& canvas, const CanvasArea& changed) {
        EXPECT_EQ(redPixels(canvas), 2);
        first = changed;
    });
    EXPECT_EQ(first, (CanvasArea{1, 0, 2, 1}));
    player.takeChanges(
        [](const GifCanvas&, const CanvasArea& changed) { EXPECT_TRUE(changed.empty()); });
    player.stop();
}

// The animation is decoded on the worker: the canvas shows the background until then, and a
// picture that cannot be decoded leaves it so.
TEST(AnimationPlayer, DecodesOnTheWorkerAndKeepsTheBackgroundWhenThatFails) {
    std::atomic<bool> decodedOnAnotherThread{false};
    const auto caller = std::this_thread::get_id();
    AnimationPlayer player(PictureSize{37, 1},
                           [&] {
                               decodedOnAnotherThread = std::this_thread::get_id() != caller;
                               return std::optional(countingAnimation());
                           },
                           kWhite, {});
    player.start();
    ASSERT_TRUE(waitForFrames(player, 2));
    EXPECT_TRUE(decodedOnAnotherThread);

    AnimationPlayer broken(PictureSize{37, 1}, [] { return std::optional<GifAnimation>(); },
                           0xFF123456, {});
    broken.start();
    broken.stop(); // joins the worker, which has nothing to play
    EXPECT_EQ(broken.framesPlayed(), 0u);
    broken.withCanvas([](const GifCanvas& canvas) {
        EXPECT_EQ(canvas.pixels(), std::vector<std::uint32_t>(37, 0xFF123456u));
    });
}

// Where the platform has no thread for a worker, its timer advances the player step by step: each
// step plays what is due and says when to come again; while hidden, frames are only noted until
// the view is shown. The steps' times are the counting animation's 40 ms frames, worked by hand.
TEST(AnimationPlayer, AdvancesStepByStepWithoutAWorker) {
    using Kind = AnimationPlayer::NextStep::Kind;
    FakeClock clock(24h);
    const auto at = [](std::chrono::milliseconds t) { return FakeClock::start() + t; };
    AnimationPlayer player(countingAnimation(), kWhite, {}, clock);
    const auto red = [&] {
        int count = 0;
        player.withCanvas([&](const GifCanvas& canvas) { count = redPixels(canvas); });
        return count;
    };
    struct Step {
        std::chrono::milliseconds now;
        std::optional<bool> shown; // set before the step
        Kind kind;
        std::chrono::milliseconds dueNext;
        std::uint64_t played;
        int redPixels;
    };
    const Step steps[] = {
        {0ms, std::nullopt, Kind::At, 40ms, 1, 0},    // frame 0: all white
        {10ms, std::nullopt, Kind::At, 40ms, 1, 0},   // early: nothing due yet
        {40ms, std::nullopt, Kind::At, 80ms, 2, 1},   // frame 1
        {140ms, std::nullopt, Kind::At, 180ms, 3, 2}, // late: the delay counts from the drawing
        {180ms, false, Kind::WhenShown, 0ms, 4, 3},   // frame 3 noted; drawn when looked at
        // Shown at 380 ms: frames 4..7 (due at 220..340 ms) noted, frame 8 due at 380 ms drawn.
        {380ms, true, Kind::At, 420ms, 9, 8},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now.count());
        clock.sleepUntil(at(step.now));
        if (step.shown) {
            player.setShown(*step.shown);
        }
        const AnimationPlayer::NextStep next = player.advance();
        EXPECT_EQ(next.kind, step.kind);
        if (step.kind == Kind::At) {
            EXPECT_EQ(next.at, at(step.dueNext));
        }
        EXPECT_EQ(player.framesPlayed(), step.played);
        EXPECT_EQ(red(), step.redPixels);
    }

    AnimationPlayer broken(
        PictureSize{37, 1}, [] { return std::optional<GifAnimation>(); }, kWhite, {}, clock);
    EXPECT_EQ(broken.advance().kind, Kind::Never);
    EXPECT_EQ(broken.advance().kind, Kind::Never) << "and stays so";
    EXPECT_EQ(broken.framesPlayed(), 0u);
}

TEST(AnimationPlayer, ShowsTheBackgroundBeforeTheFirstFrame) {
    FakeClock clock(0ms);
    AnimationPlayer player(countingAnimation(), 0xFF123456, {}, clock);
    player.withCanvas([](const GifCanvas& canvas) {
        EXPECT_EQ(canvas.width(), 37);
        EXPECT_EQ(canvas.pixels(), std::vector<std::uint32_t>(37, 0xFF123456u));
    });
    EXPECT_EQ(player.framesPlayed(), 0u);
}

TEST(AnimationPlayer, StopCutsALongWaitShort) {
    GifAnimation animation{.width = 1, .height = 1};
    animation.frames.push_back(solidFrame(0, 0, 1, 1, 0, 65535)); // about 11 minutes
    AnimationPlayer player(std::move(animation), kWhite, {});
    player.start();
    ASSERT_TRUE(waitForFrames(player, 1));
    const auto before = std::chrono::steady_clock::now();
    player.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 60s) << "not the frame's 11 minutes";
    EXPECT_EQ(player.framesPlayed(), 1u);
}

// The animation needs nothing from the thread that started it: while that thread sleeps (as the
// GUI thread does in the enter handler) the frames go on.
TEST(AnimationPlayer, KeepsDrawingWhileTheGuiThreadIsBusy) {
    AnimationPlayer player(countingAnimation(), kWhite, {});
    player.start();
    ASSERT_TRUE(waitForFrames(player, 1));
    // waitForFrames only sleeps and reads the counter.
    EXPECT_TRUE(waitForFrames(player, player.framesPlayed() + 5));
}

// Readers never see a frame half drawn: every frame fills the whole canvas with one colour. On a
// clock that jumps to each deadline the worker draws as fast as it can, 10 ms of clock time a
// frame, until it parks at the clock's horizon after frame 300.
TEST(AnimationPlayer, CanvasReadersAndDrawingExcludeEachOther) {
    GifAnimation animation{.width = 64, .height = 64};
    for (std::uint8_t index : {1, 2}) {
        animation.frames.push_back(solidFrame(0, 0, 64, 64, index, 1));
        setColours(animation.frames.back(), {{1, kRed}, {2, 0xFF0000FF}});
    }
    FakeClock clock(3000ms);
    AnimationPlayer player(std::move(animation), kWhite, {}, clock);

    std::atomic<int> tornReads{0};
    std::atomic<int> reads{0};
    std::atomic<bool> done{false};
    auto reader = [&] {
        while (!done) {
            player.withCanvas([&](const GifCanvas& canvas) {
                const std::vector<std::uint32_t> pixels = canvas.pixels();
                if (std::any_of(pixels.begin(), pixels.end(),
                                [&](std::uint32_t p) { return p != pixels.front(); })) {
                    ++tornReads;
                }
            });
            ++reads;
        }
    };
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back(reader);
    }
    player.start();
    const bool drewAll = waitForFrames(player, 301);
    done = true;
    for (auto& thread : readers) {
        thread.join();
    }
    EXPECT_TRUE(drewAll) << "drawing goes on among the readers";
    EXPECT_GT(reads, 0);
    EXPECT_EQ(tornReads, 0);
}

} // namespace
} // namespace pictures
