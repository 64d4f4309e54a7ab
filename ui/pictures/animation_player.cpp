#include "ui/pictures/animation_player.h"

#include "ui/pictures/frame_schedule.h"

#include <algorithm>
#include <utility>

namespace pictures {

void AnimationClock::waitUntil(std::condition_variable&, std::unique_lock<std::mutex>& lock,
                               TimePoint deadline) {
    lock.unlock();
    sleepUntil(deadline);
    lock.lock();
}

namespace {

class SteadyAnimationClock final : public AnimationClock {
public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    void sleepUntil(TimePoint deadline) override { std::this_thread::sleep_until(deadline); }
    void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                   TimePoint deadline) override {
        wake.wait_until(lock, deadline);
    }
};

} // namespace

AnimationClock& systemAnimationClock() {
    static SteadyAnimationClock clock;
    return clock;
}

AnimationPlayer::AnimationPlayer(GifAnimation animation, std::uint32_t backgroundArgb,
                                 FrameDrawn frameDrawn, AnimationClock& clock)
    // The size may be read after the move: moving leaves the ints as they were.
    : AnimationPlayer(
          PictureSize{animation.width, animation.height},
          [animation = std::move(animation)]() mutable {
              return std::optional<GifAnimation>(std::move(animation));
          },
          backgroundArgb, std::move(frameDrawn), clock) {}

AnimationPlayer::AnimationPlayer(PictureSize canvasSize, AnimationSource source,
                                 std::uint32_t backgroundArgb, FrameDrawn frameDrawn,
                                 AnimationClock& clock)
    : source_(std::move(source)), frameDrawn_(std::move(frameDrawn)), clock_(clock),
      canvas_(canvasSize.width, canvasSize.height, backgroundArgb) {}

AnimationPlayer::~AnimationPlayer() {
    stop();
}

void AnimationPlayer::start() {
    std::lock_guard lock(stateMutex_);
    if (started_ || stopRequested_) {
        return;
    }
    started_ = true;
    worker_ = std::thread(&AnimationPlayer::run, this);
}

void AnimationPlayer::stop() {
    std::thread worker;
    {
        std::lock_guard lock(stateMutex_);
        stopRequested_ = true;
        worker = std::move(worker_);
    }
    wake_.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
}

void AnimationPlayer::setShown(bool shown) {
    {
        std::lock_guard lock(stateMutex_); // a worker waiting to be shown sees it
        shown_ = shown;
    }
    wake_.notify_all();
}

void AnimationPlayer::withCanvas(const std::function<void(const GifCanvas&)>& fn) {
    std::lock_guard lock(canvasMutex_);
    changes_ = changes_.united(drawOwedFrames());
    fn(canvas_);
}

void AnimationPlayer::takeChanges(
    const std::function<void(const GifCanvas&, const CanvasArea&)>& fn) {
    std::lock_guard lock(canvasMutex_);
    fn(canvas_, changes_.united(drawOwedFrames()));
    changes_ = {};
}

CanvasArea AnimationPlayer::drawOwedFrames() {
    CanvasArea changed;
    const std::size_t count = frames_.size();
    const auto drawRun = [&](std::size_t from, std::uint64_t frames) {
        for (std::uint64_t i = 0; i < frames; ++i) {
            changed = changed.united(canvas_.draw(frames_[(from + i) % count].runs));
        }
    };
    if (owedCount_ > 0) {
        // The frames up to the end of the first cycle, one whole cycle for any number of them
        // (each pixel ends as the last frame of a cycle to cover it left it, or as it was), and
        // the start of the last cycle.
        const std::uint64_t head = std::min<std::uint64_t>(owedCount_, (count - owedFrom_) % count);
        const std::uint64_t rest = owedCount_ - head;
        drawRun(owedFrom_, head);
        drawRun(0, rest >= count ? count : 0);
        drawRun(0, rest % count);
        owedCount_ = 0;
    }
    return changed;
}

void AnimationPlayer::run() {
    for (;;) {
        const NextStep next = advance();
        switch (next.kind) {
        case NextStep::Kind::Never:
            return;
        case NextStep::Kind::WhenShown:
            // Hidden, the worker sleeps until it is shown again; the next step then notes at
            // once the frames whose time has passed meanwhile.
            if (!waitUntilShown()) {
                return;
            }
            break;
        case NextStep::Kind::At:
            if (!waitUntil(next.at)) {
                return;
            }
            break;
        }
    }
}

bool AnimationPlayer::decode() {
    std::optional<GifAnimation> animation = source_();
    source_ = nullptr; // lets go of whatever it holds
    if (!animation || animation->frames.empty()) {
        return false;
    }
    // Only the runs are kept: the frames' rectangles are mostly transparent.
    std::vector<Frame> frames;
    frames.reserve(animation->frames.size());
    for (const GifFrame& frame : animation->frames) {
        frames.push_back(
            {FrameRuns::of(frame, canvas_.width(), canvas_.height()), frameDelay(frame)});
    }
    animation.reset();
    std::lock_guard lock(canvasMutex_);
    frames_ = std::move(frames);
    return true;
}

AnimationPlayer::NextStep AnimationPlayer::advance() {
    if (finished_) {
        return {NextStep::Kind::Never};
    }
    if (!decoded_) {
        decoded_ = true;
        if (!decode()) {
            finished_ = true;
            return {NextStep::Kind::Never};
        }
        frameStart_ = clock_.now();
    } else {
        if (awaitingShown_) {
            awaitingShown_ = false;
            nextStart_ = notePastFrames(index_, nextStart_);
            startOnSchedule_ = true;
        }
        const auto now = clock_.now();
        if (now < nextStart_) {
            return {NextStep::Kind::At, nextStart_};
        }
        // A frame's delay counts from when the frame before it was drawn, as a timer's would;
        // after a time hidden, from when that frame was due.
        frameStart_ = startOnSchedule_ ? nextStart_ : now;
        startOnSchedule_ = false;
    }
    const bool drawn = play(index_);
    nextStart_ = frameStart_ + frames_[index_].delay;
    index_ = (index_ + 1) % frames_.size();
    if (!drawn) {
        awaitingShown_ = true;
        return {NextStep::Kind::WhenShown};
    }
    return {NextStep::Kind::At, nextStart_};
}

bool AnimationPlayer::play(std::size_t index) {
    std::optional<CanvasArea> changed; // none while hidden
    {
        std::lock_guard lock(canvasMutex_);
        if (shown_) {
            changed = drawOwedFrames().united(canvas_.draw(frames_[index].runs));
            changes_ = changes_.united(*changed);
        } else {
            owe(index, 1);
        }
    }
    ++framesPlayed_;
    if (changed && frameDrawn_) {
        frameDrawn_(*changed);
    }
    return changed.has_value();
}

void AnimationPlayer::owe(std::size_t from, std::uint64_t frames) {
    if (owedCount_ == 0) {
        owedFrom_ = from;
    }
    owedCount_ += frames;
}

AnimationClock::TimePoint AnimationPlayer::notePastFrames(std::size_t& index,
                                                          AnimationClock::TimePoint start) {
    const auto now = clock_.now();
    std::lock_guard lock(canvasMutex_);
    const std::size_t count = frames_.size();
    std::chrono::milliseconds cycle{0};
    for (const Frame& frame : frames_) {
        cycle += frame.delay;
    }
    if (now - start >= cycle) { // a cycle begins at `index` as well as anywhere
        const auto cycles = static_cast<std::uint64_t>((now - start) / cycle);
        owe(index, cycles * count);
        framesPlayed_ += cycles * count;
        start += cycles * cycle;
    }
    for (auto delay = frames_[index].delay; start + delay <= now; delay = frames_[index].delay) {
        owe(index, 1);
        ++framesPlayed_;
        start += delay;
        index = (index + 1) % count;
    }
    return start;
}

bool AnimationPlayer::waitUntilShown() {
    std::unique_lock lock(stateMutex_);
    wake_.wait(lock, [this] { return stopRequested_ || shown_.load(); });
    return !stopRequested_;
}

bool AnimationPlayer::waitUntil(AnimationClock::TimePoint deadline) {
    std::unique_lock lock(stateMutex_);
    while (!stopRequested_ && clock_.now() < deadline) {
        clock_.waitUntil(wake_, lock, deadline);
    }
    return !stopRequested_;
}

} // namespace pictures
