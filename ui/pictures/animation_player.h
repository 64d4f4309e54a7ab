#pragma once

#include "ui/pictures/gif_canvas.h"
#include "ui/pictures/gif_decoder.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pictures {

// The time source of an animation, replaceable so that a test can step time by hand.
class AnimationClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~AnimationClock() = default;
    virtual TimePoint now() = 0;
    virtual void sleepUntil(TimePoint deadline) = 0;

    // Waits until `deadline` or until `wake` is notified, whichever comes first; `lock` holds the
    // mutex that belongs to `wake` and is held again on return. The player waits through this so
    // that stopping can cut a wait short. This default sleeps through without looking at `wake`,
    // which suits clocks whose sleepUntil returns at once; the system clock waits on `wake`.
    virtual void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                           TimePoint deadline);
};

// std::chrono::steady_clock.
AnimationClock& systemAnimationClock();

// Gives the animation to play; called once, on the player's worker thread, before the first
// frame. nullopt (a picture that cannot be decoded) leaves the canvas as it is.
using AnimationSource = std::function<std::optional<GifAnimation>()>;

// Called on the worker thread after each frame has been drawn onto the canvas while shown, with the
// canvas not locked, and the area of the canvas the frame changed (empty for a frame that changed
// nothing).
using FrameDrawn = std::function<void(const CanvasArea& changed)>;

// Plays an animation onto its canvas on a worker thread of its own, so that the animation keeps
// going while the GUI thread is busy. For each frame: note the time, draw the frame, report it,
// wait until its delay has passed since the noted time; after the last frame the first comes
// again, without end (the file's repetition count is not consulted).
//
// While its view is hidden the animation goes on in time, but its frames are only noted, not
// drawn, and the worker sleeps until the view is shown again; it then notes at once the frames
// whose time has passed and goes on with the one whose time it is. The canvas is brought up to
// date when it is next looked at or drawn on, with at most three cycles' worth of frames however
// long it was hidden, since a whole cycle drawn twice leaves the canvas as drawn once.
class AnimationPlayer {
public:
    // frameDrawn must not call stop() or destroy the player.
    AnimationPlayer(GifAnimation animation, std::uint32_t backgroundArgb, FrameDrawn frameDrawn,
                    AnimationClock& clock = systemAnimationClock());
    // Decodes on the worker, so that whoever starts the player does not wait for the decoding;
    // canvasSize is the animation's size as the file's header gives it.
    AnimationPlayer(PictureSize canvasSize, AnimationSource source, std::uint32_t backgroundArgb,
                    FrameDrawn frameDrawn, AnimationClock& clock = systemAnimationClock());
    ~AnimationPlayer(); // stops and joins the worker

    AnimationPlayer(const AnimationPlayer&) = delete;
    AnimationPlayer& operator=(const AnimationPlayer&) = delete;

    // The first call starts the worker at the first frame; further calls, also after stop(), do
    // nothing. The canvas is filled with the background colour from construction on, so a paint
    // before the first frame shows the background.
    void start();
    // Ends the worker at once, also in the middle of a wait, and joins it. Idempotent.
    void stop();

    // Whether the view of the canvas is on screen; shown from construction on.
    void setShown(bool shown);

    // Runs fn with the canvas locked and up to date: a frame being drawn and a repaint exclude
    // each other.
    void withCanvas(const std::function<void(const GifCanvas&)>& fn);
    // The same, also handing over the area that frames have changed since the last call (empty
    // on the first), so that a view of the canvas redoes only that part.
    void takeChanges(const std::function<void(const GifCanvas&, const CanvasArea& changed)>& fn);

    // Frames played so far, over all cycles, drawn or (while hidden) only noted.
    std::uint64_t framesPlayed() const { return framesPlayed_.load(); }

    // When the player wants to be advanced again.
    struct NextStep {
        enum class Kind {
            At,        // at `at`
            WhenShown, // once the view is shown again
            Never,     // there is nothing to play
        };
        Kind kind;
        AnimationClock::TimePoint at{};
    };
    // One step of playing, for whoever keeps the time: decodes before the first frame, plays the
    // frame that is due, or while hidden notes it, and says when to come again. The worker that
    // start() begins does nothing but advance and wait; where there is no thread for it, the
    // platform's own timer advances instead of start(). A call before the step is due does
    // nothing but say when it is; after WhenShown, call it only once the view is shown.
    NextStep advance();

private:
    void run();
    // Decodes the animation and keeps its frames; false when there is nothing to play.
    bool decode();
    // Draws frame `index` and reports it, or while hidden notes it; true when it was drawn.
    bool play(std::size_t index);
    // Notes `frames` frames from `from` on as played but not drawn; canvasMutex_ is held.
    void owe(std::size_t from, std::uint64_t frames);
    // Draws the frames noted while hidden; canvasMutex_ is held.
    CanvasArea drawOwedFrames();
    // Notes the frames from `index`, due at `start`, whose time has passed by now; returns when
    // the frame now at `index` is due.
    AnimationClock::TimePoint notePastFrames(std::size_t& index, AnimationClock::TimePoint start);
    // Waits until the view is shown; false when the player has been stopped.
    bool waitUntilShown();
    // Waits until `deadline`; false when the player has been stopped.
    bool waitUntil(AnimationClock::TimePoint deadline);

    AnimationSource source_; // used by the worker only
    const FrameDrawn frameDrawn_;
    AnimationClock& clock_;

    std::mutex canvasMutex_; // guards the members below up to stateMutex_
    GifCanvas canvas_;
    CanvasArea changes_;
    struct Frame {
        FrameRuns runs;
        std::chrono::milliseconds delay;
    };
    std::vector<Frame> frames_;   // set by the worker once decoded
    std::size_t owedFrom_ = 0;    // the first frame noted but not drawn
    std::uint64_t owedCount_ = 0; // how many frames were noted since

    // Where playing stands; touched only by whoever advances the player.
    bool decoded_ = false;
    bool finished_ = false;
    bool awaitingShown_ = false;
    bool startOnSchedule_ = false;           // the next frame begins when due, not when woken
    std::size_t index_ = 0;                  // the frame to play next
    AnimationClock::TimePoint frameStart_{}; // when the frame played last began
    AnimationClock::TimePoint nextStart_{};  // when the frame at index_ is due

    std::mutex stateMutex_; // guards the four members below
    std::condition_variable wake_;
    std::atomic<bool> shown_{true}; // also read without the mutex
    bool started_ = false;
    bool stopRequested_ = false;
    std::thread worker_;

    std::atomic<std::uint64_t> framesPlayed_{0};
};

} // namespace pictures
