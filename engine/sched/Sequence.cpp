/*
 * Fills in the promise of a coroutine that is about to wait. Nothing here resumes anything:
 * Scheduler::Step reads the wait kind once control returns to it, and Scheduler::Due later
 * compares the recorded frame and wake time with Time.
 */
#include "engine/sched/Sequence.h"

#include "engine/core/Time.h"

namespace engine {

void Sequence::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    auto& p = parent.promise();
    p.wait = WaitKind::Child;
    // Emptying handle_ keeps the awaited Sequence's destructor from destroying a frame the
    // scheduler now owns.
    p.child = std::exchange(handle_, {});
    p.suspendedFrame = Time::frameCount();
}

void WaitForSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    p.wakeAt = Time::timeAsDouble() + seconds;
    p.suspendedFrame = Time::frameCount();
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.suspendedFrame = Time::frameCount();
}

void WaitForEndOfFrame::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::EndOfFrame;
    p.suspendedFrame = Time::frameCount();
}

}  // namespace engine
