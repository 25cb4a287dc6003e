// Runs the timed sequences of every component and the delayed calls by operation name, in game time.
// Sequences stop when their owner is destroyed or deactivated, when stopped by name or handle, or when
// they throw (logged by the guard; only that sequence ends). Frames of stopped sequences are freed at a
// safe point, never while they run. An owner is marked as one that scheduled something, so the world
// asks to stop or cancel only for components that ever did.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sched/Sequence.h"

namespace engine {

class Component;

// Generation-checked id of a running sequence; zero is none.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the first step at once. Returns none when the sequence finished within that step.
    SequenceHandle Start(Component* owner, Sequence sequence, std::string name = {});
    void Stop(SequenceHandle handle);
    void Stop(const Component* owner, std::string_view name);
    void StopAll(const Component* owner);
    bool IsRunning(SequenceHandle handle) const;
    size_t RunningCount() const;

    void Invoke(Component* owner, std::string name, float delay, std::function<void()> call);
    void CancelInvoke(const Component* owner, std::string_view name);
    void CancelAllInvokes(const Component* owner);
    bool IsInvoking(const Component* owner, std::string_view name) const;

    // Frame phases.
    void ResumeFrame();       // sequences waiting for time or the next frame
    void RunDelayedCalls();   // delayed calls that are due
    void ResumeEndOfFrame();  // sequences waiting for the end of the frame

private:
    struct Running {
        uint64_t id;
        Component* owner;
        std::string name;
        std::vector<Sequence::Handle> stack;  // outermost first; the last one is waiting
        bool stopped = false;
    };
    struct Delayed {
        Component* owner;
        std::string name;
        double dueAt;
        long long scheduledFrame;
        std::function<void()> call;
        bool cancelled = false;
    };

    // Runs the innermost coroutine of r until it waits or the whole stack finishes. false when finished.
    bool Step(Running& r);
    bool Due(const Sequence::promise_type& p, bool endOfFrame) const;
    void Resume(bool endOfFrame);
    void MarkStopped(Running& r);
    void MarkCancelled(Delayed& d);
    // Frees what was stopped or cancelled; nothing to do unless something was since the last sweep.
    void Sweep();
    static void Destroy(Running& r);

    // Deques keep references stable while callbacks start new entries.
    std::deque<Running> running_;
    std::deque<Delayed> delayed_;
    uint64_t nextId_ = 1;
    int depth_ = 0;  // > 0 while resuming; structural changes wait for Sweep
    bool sweepDue_ = false;  // an entry was stopped or cancelled since the last sweep
};

}  // namespace engine
