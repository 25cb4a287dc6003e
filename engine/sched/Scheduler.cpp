/*
 * Drives timed sequences and delayed calls from per-frame passes. Start adds an entry and runs its
 * first step through Step; later, Resume asks Due which waiting entries may go on and hands those
 * to Step, while RunDelayedCalls fires the calls that have come due. Stopping and cancelling just
 * mark entries, and Sweep removes them once depth_ is back to zero, so a callback can end or start
 * entries without shifting the deques under a loop that is walking them. Time supplies both the
 * game time and the frame number that decide when a wait is over.
 */
#include "engine/sched/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Waits land on the frame whose game time reaches the target; the margin absorbs rounding of sums.
constexpr double kTimeMargin = 1e-5;
}

Scheduler::~Scheduler() {
    for (auto& r : running_) Destroy(r);
}

// Goes from the innermost frame outwards. An awaited Sequence gave up its handle when the wait
// began, so destroying the parent does not free the child, and each frame on the stack has to be
// destroyed here.
void Scheduler::Destroy(Running& r) {
    for (auto it = r.stack.rbegin(); it != r.stack.rend(); ++it) it->destroy();
    r.stack.clear();
}

SequenceHandle Scheduler::Start(Component* owner, Sequence sequence, std::string name) {
    auto handle = sequence.Release();
    if (!handle) return {};
    if (owner) owner->scheduled_ = true;
    const uint64_t id = nextId_++;
    // Raised before the first step so that a Stop made inside it leaves r in place. When Start is
    // called from a running pass, the outermost level does the sweep.
    ++depth_;
    running_.push_back(Running{id, owner, std::move(name), {handle}});
    Running& r = running_.back();
    const bool alive = Step(r);
    if (!alive) MarkStopped(r);
    --depth_;
    if (depth_ == 0) Sweep();
    return alive ? SequenceHandle{id} : SequenceHandle{};
}

bool Scheduler::Step(Running& r) {
    for (;;) {
        const auto h = r.stack.back();
        h.resume();
        // The body may have stopped its own sequence while it ran. Its frames still exist, because
        // Sweep waits for depth zero, but it must not be stepped further.
        if (r.stopped) return false;
        auto& p = h.promise();
        // An error in a child ends the whole stack: the parent is not resumed, so it gets no
        // chance to catch it.
        if (p.error) {
            LogCaughtException(r.name.empty() ? "timed sequence" : "timed sequence '" + r.name + "'", p.error);
            return false;
        }
        if (h.done()) {
            h.destroy();
            r.stack.pop_back();
            if (r.stack.empty()) return false;
            continue;  // the awaiting parent goes on at once
        }
        if (p.wait == WaitKind::Child) {
            r.stack.push_back(std::exchange(p.child, {}));
            continue;  // a child's first step runs at once too
        }
        return true;
    }
}

bool Scheduler::Due(const Sequence::promise_type& p, bool endOfFrame) const {
    if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
    // A wait begun in frame 10 is first considered in frame 11, even one of zero seconds.
    if (Time::frameCount() <= p.suspendedFrame) return false;
    switch (p.wait) {
        case WaitKind::Seconds: return Time::timeAsDouble() + kTimeMargin >= p.wakeAt;
        case WaitKind::NextFrame: return true;
        case WaitKind::EndOfFrame:  // missed its end of frame (started after it): the next one serves
        case WaitKind::None:
        case WaitKind::Child: return false;
    }
    return false;
}

void Scheduler::Resume(bool endOfFrame) {
    ++depth_;
    // Sequences started by the bodies resumed below land past this count. Start has already run
    // their first step, so they wait for a later pass.
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        Running& r = running_[i];
        if (r.stopped || !Due(r.stack.back().promise(), endOfFrame)) continue;
        if (!Step(r)) MarkStopped(r);
    }
    --depth_;
    if (depth_ == 0) Sweep();
}

void Scheduler::ResumeFrame() { Resume(false); }
void Scheduler::ResumeEndOfFrame() { Resume(true); }

void Scheduler::MarkStopped(Running& r) {
    r.stopped = true;
    sweepDue_ = true;
}

void Scheduler::MarkCancelled(Delayed& d) {
    d.cancelled = true;
    sweepDue_ = true;
}

void Scheduler::Sweep() {
    if (!sweepDue_) return;
    sweepDue_ = false;
    // An entry holds bare coroutine handles, so erasing it without destroying its frames first
    // would leak them.
    for (auto& r : running_)
        if (r.stopped) Destroy(r);
    std::erase_if(running_, [](const Running& r) { return r.stopped; });
    std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });
}

void Scheduler::Stop(SequenceHandle handle) {
    for (auto& r : running_)
        if (r.id == handle.id) MarkStopped(r);
    if (depth_ == 0) Sweep();
}

void Scheduler::Stop(const Component* owner, std::string_view name) {
    for (auto& r : running_)
        if (r.owner == owner && r.name == name) MarkStopped(r);
    if (depth_ == 0) Sweep();
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& r : running_)
        if (r.owner == owner) MarkStopped(r);
    if (depth_ == 0) Sweep();
}

bool Scheduler::IsRunning(SequenceHandle handle) const {
    return handle && std::any_of(running_.begin(), running_.end(),
                                 [&](const Running& r) { return r.id == handle.id && !r.stopped; });
}

size_t Scheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(running_.begin(), running_.end(), [](const Running& r) { return !r.stopped; }));
}

void Scheduler::Invoke(Component* owner, std::string name, float delay, std::function<void()> call) {
    if (owner) owner->scheduled_ = true;
    delayed_.push_back(Delayed{owner, std::move(name), Time::timeAsDouble() + delay, Time::frameCount(), std::move(call)});
}

// The entry stays in the deque, marked, until the next Sweep; IsInvoking and RunDelayedCalls skip
// it in the meantime.
void Scheduler::CancelInvoke(const Component* owner, std::string_view name) {
    for (auto& d : delayed_)
        if (d.owner == owner && d.name == name) MarkCancelled(d);
}

void Scheduler::CancelAllInvokes(const Component* owner) {
    for (auto& d : delayed_)
        if (d.owner == owner) MarkCancelled(d);
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](const Delayed& d) { return !d.cancelled && d.owner == owner && d.name == name; });
}

void Scheduler::RunDelayedCalls() {
    ++depth_;
    const size_t count = delayed_.size();
    for (size_t i = 0; i < count; ++i) {
        Delayed& d = delayed_[i];
        if (d.cancelled || Time::frameCount() <= d.scheduledFrame || Time::timeAsDouble() + kTimeMargin < d.dueAt)
            continue;
        // Marked before the call runs, so inside it IsInvoking no longer counts this entry, and
        // the call can Invoke itself again under the same name without being cancelled here.
        MarkCancelled(d);
        auto call = std::move(d.call);
        Guarded("delayed call '" + d.name + "'", call);
    }
    --depth_;
    if (depth_ == 0) Sweep();
}

}  // namespace engine
