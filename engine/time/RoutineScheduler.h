#pragma once
// RoutineScheduler: owns started routines and resumes each when what it waits for has come.
// A wait that begins while waits of its kind are being resumed is served on the next pass, so a
// routine that waits in a loop never spins within one frame.

#include <cstdint>
#include <vector>

#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"

namespace vm {

class Component;
struct Clock;
struct MethodInfo;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait. `startedBy` is the registered name it was started by, if any.
  RoutineHandle Start(Component& owner, Routine routine, const MethodInfo* startedBy = nullptr);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component& owner);
  void StopNamed(const Component& owner, const MethodInfo& startedBy);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t runningCount() const { return running_; }

  // The frame's passes.
  void ResumeTimed();
  void ResumeNextFrame();
  void ResumeWaitUntil();
  void ResumeEndOfFrame();
  void ResumePhysicsStep();

  // Called by the waits.
  void ParkTimed(std::uint32_t slot, float seconds, bool realtime);
  void ParkNextFrame(std::uint32_t slot);
  void ParkEndOfFrame(std::uint32_t slot);
  void ParkPhysicsStep(std::uint32_t slot);
  void ParkUntil(std::uint32_t slot, bool (*test)(void*), void* context);

 private:
  struct Slot {
    Routine::Handle handle;
    Component* owner = nullptr;
    const MethodInfo* startedBy = nullptr;
    std::uint32_t generation = 0;
    bool inUse = false;
    bool running = false;        // inside resume(): destroying the frame now would pull the floor away
    bool stopRequested = false;
  };
  struct Ticket {  // one wait of one routine; stale once the slot's generation moved on
    std::uint32_t slot;
    std::uint32_t generation;
    std::int64_t frame = 0;  // the frame it began in: waits for "later" never end in that frame
  };
  struct TimedTicket {
    double due;
    std::uint64_t order;
    Ticket ticket;
    bool operator>(const TimedTicket& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  struct UntilTicket {
    Ticket ticket;
    bool (*test)(void*);
    void* context;
  };
  // A min-heap on a vector, so its room can be reserved while routines are started, not mid-play.
  using TimedQueue = std::vector<TimedTicket>;

  std::uint32_t AllocateSlot();
  void Resume(Ticket ticket);
  void Finish(std::uint32_t slot);
  void StopSlot(std::uint32_t slot);
  bool IsCurrent(Ticket ticket) const;
  Ticket TicketOf(std::uint32_t slot) const;
  void ResumeList(std::vector<Ticket>& list, bool laterFramesOnly);
  void ResumeDue(TimedQueue& queue, double now);
  static void Push(TimedQueue& queue, const TimedTicket& ticket);
  void ReserveFor(std::size_t routines);

  const Clock& clock_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t running_ = 0;
  std::uint64_t order_ = 0;
  TimedQueue scaled_;
  TimedQueue realtime_;
  std::vector<TimedTicket> dueScratch_;
  std::vector<Ticket> nextFrame_, endOfFrame_, physicsStep_, scratch_;
  std::vector<UntilTicket> until_, untilScratch_;
};

}  // namespace vm
