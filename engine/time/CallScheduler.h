#pragma once
// CallScheduler: delayed and repeating calls of registered methods. A call is plain data: the time it
// is due. A one-off call is removed before its method runs, and a repeating one moves its due time on
// by its period first (not to "now", so a 0.2 s tick does not drift), so the method may set or cancel
// calls freely. A call made while calls run waits for the next frame.
//
// A repeating call runs as many times in a frame as it came due in it, in due order with the other
// calls, so a period shorter than a frame keeps its rate. At most kMaxRunsPerFrame times: after a
// stall (a frame may last a third of a second) a tight period would otherwise cost hundreds of runs
// in one frame and make the next one long too. Past that the missed runs are dropped, with a warning
// once per method, and the call goes on from the first due time after now, on its period's beat.

#include <cstdint>
#include <vector>

namespace vm {

class Component;
struct Clock;
struct MethodInfo;

class CallScheduler {
 public:
  // Enough for a 2 ms period at 30 frames a second.
  static constexpr int kMaxRunsPerFrame = 16;

  explicit CallScheduler(const Clock& clock);

  void Schedule(Component& target, const MethodInfo& method, float delay);
  void ScheduleRepeating(Component& target, const MethodInfo& method, float firstDelay, float period);
  void Cancel(const Component& target, const MethodInfo& method);
  void CancelAll(const Component& target);
  bool IsPending(const Component& target, const MethodInfo& method) const;
  bool IsPending(const Component& target) const;
  void RunDue();
  std::size_t pendingCount() const { return pending_; }

 private:
  struct Call {
    Component* target = nullptr;
    const MethodInfo* method = nullptr;
    double due = 0;
    float period = 0;
    bool repeating = false;
    bool inUse = false;
    std::uint32_t generation = 0;
    std::int64_t frame = -1;  // the frame of its last run, and how many runs it had in it
    int runsInFrame = 0;
  };
  struct Ticket {
    double due;
    std::uint64_t order;
    std::uint32_t slot;
    std::uint32_t generation;
    bool operator>(const Ticket& o) const { return due != o.due ? due > o.due : order > o.order; }
  };

  void Push(std::uint32_t slot);
  void Release(std::uint32_t slot);
  void Run(const Ticket& ticket);
  void Repeat(Call& call, std::uint32_t slot);
  void DropMissedRuns(Call& call);

  const Clock& clock_;
  std::vector<Call> calls_;
  std::vector<std::uint32_t> free_;
  std::vector<Ticket> queue_;  // a min-heap on due time, reserved as calls are added
  std::vector<Ticket> dueScratch_;  // calls made while calls ran, put back once they are done
  std::vector<const MethodInfo*> warnedLate_;  // methods already warned of for dropped runs
  std::uint64_t order_ = 0;
  std::size_t pending_ = 0;
};

}  // namespace vm
