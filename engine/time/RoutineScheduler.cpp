/*
 * Keeps started routines in reusable slots and queues each wait as a ticket of slot, generation
 * and frame. Start puts the coroutine in a slot and resumes it; its co_await calls a Park method,
 * and the matching Resume pass later takes the ticket out and resumes the coroutine. Finish frees
 * the slot and moves its generation on, so tickets and handles left from an ended routine no
 * longer match. The Clock must advance between frames, since a frame's number decides which waits
 * may end in it.
 */
#include "engine/time/RoutineScheduler.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/io/Log.h"
#include "engine/time/Clock.h"

namespace vm {

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the game goes on.
  try {
    // Rethrowing the exception in flight lets the handlers below sort it by type. Returning
    // normally then takes the coroutine to its final suspend, where Resume sees done() and
    // finishes the slot.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

namespace {
RoutineScheduler& SchedulerOf(Routine::Handle h) { return *h.promise().scheduler; }
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).ParkTimed(h.promise().slot, seconds, false);
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).ParkTimed(h.promise().slot, seconds, true);
}
void NextFrame::await_suspend(Routine::Handle h) const { SchedulerOf(h).ParkNextFrame(h.promise().slot); }
void EndOfFrame::await_suspend(Routine::Handle h) const { SchedulerOf(h).ParkEndOfFrame(h.promise().slot); }
void NextPhysicsStep::await_suspend(Routine::Handle h) const { SchedulerOf(h).ParkPhysicsStep(h.promise().slot); }
void ParkRoutineUntil(Routine::Handle h, bool (*test)(void*), void* context) {
  SchedulerOf(h).ParkUntil(h.promise().slot, test, context);
}

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {
  slots_.reserve(256);
  freeSlots_.reserve(256);
  for (auto* list : {&nextFrame_, &endOfFrame_, &physicsStep_, &scratch_}) list->reserve(256);
  until_.reserve(64);
  untilScratch_.reserve(64);
  dueScratch_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
  // Destroys the frames directly rather than through Finish, so no owner is touched here.
  for (Slot& slot : slots_)
    if (slot.inUse && slot.handle) slot.handle.destroy();
}

std::uint32_t RoutineScheduler::AllocateSlot() {
  if (!freeSlots_.empty()) {
    std::uint32_t index = freeSlots_.back();
    freeSlots_.pop_back();
    return index;
  }
  slots_.emplace_back();
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, const MethodInfo* startedBy) {
  // A component on its way out (a destroy hook starting one) would leave it running ownerless.
  if (owner.dying_) return {};
  Routine::Handle h = routine.Release();
  if (!h) return {};
  const std::uint32_t index = AllocateSlot();
  Slot& slot = slots_[index];
  // Generation 0 marks an empty handle, so a wrap skips it. A fresh slot starts at 1, Finish makes
  // it 2 and the next Start 3, so a handle kept from the first routine cannot match the second.
  if (++slot.generation == 0) slot.generation = 1;
  slot.handle = h;
  slot.owner = &owner;
  slot.startedBy = startedBy;
  slot.inUse = true;
  slot.running = false;
  slot.stopRequested = false;
  // The waits find their scheduler and slot through the promise, so both must be set before the
  // first resume.
  h.promise().scheduler = this;
  h.promise().slot = index;
  ++running_;
  ReserveFor(running_);
  ++owner.routineCount_;
  // Taken before the resume: a routine that ends without waiting has its slot finished by then,
  // and the caller gets a handle that is already stale.
  const RoutineHandle handle{index, slot.generation};
  Resume(TicketOf(index));
  return handle;
}

bool RoutineScheduler::IsCurrent(Ticket ticket) const {
  return ticket.slot < slots_.size() && slots_[ticket.slot].inUse && slots_[ticket.slot].generation == ticket.generation;
}

// A routine that was told to stop while on the stack counts as ended from that moment, though its
// slot is still in use.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return IsCurrent({handle.index, handle.generation}) && !slots_[handle.index].stopRequested;
}

void RoutineScheduler::Resume(Ticket ticket) {
  if (!IsCurrent(ticket) || slots_[ticket.slot].stopRequested) return;
  Routine::Handle h = slots_[ticket.slot].handle;
  slots_[ticket.slot].running = true;
  h.resume();  // may start or stop routines, so `slots_` can move: index it afresh below
  slots_[ticket.slot].running = false;
  // The index still means the same routine here, because StopSlot only flags a running slot and
  // leaves the finishing to this line.
  if (h.done() || slots_[ticket.slot].stopRequested) Finish(ticket.slot);
}

void RoutineScheduler::Finish(std::uint32_t index) {
  Slot& slot = slots_[index];
  Routine::Handle h = slot.handle;
  Component* owner = slot.owner;
  slot.handle = {};
  slot.owner = nullptr;
  slot.startedBy = nullptr;
  slot.inUse = false;
  slot.stopRequested = false;
  if (++slot.generation == 0) slot.generation = 1;  // every ticket still queued for it goes stale
  freeSlots_.push_back(index);
  --running_;
  --owner->routineCount_;
  // Destroyed last, when the slot and counts are settled: this runs the destructors of the
  // routine's locals, which may call back into the scheduler.
  h.destroy();
}

void RoutineScheduler::StopSlot(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (!slot.inUse || slot.stopRequested) return;
  if (slot.running) {
    slot.stopRequested = true;  // it is on the stack: finish it when it next waits
    return;
  }
  Finish(index);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (IsCurrent({handle.index, handle.generation})) StopSlot(handle.index);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  // The owner's count spares a scan of all slots when it has no routines.
  if (owner.routineCount_ == 0) return;
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].inUse && slots_[i].owner == &owner) StopSlot(i);
}

void RoutineScheduler::StopNamed(const Component& owner, const MethodInfo& startedBy) {
  if (owner.routineCount_ == 0) return;
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].inUse && slots_[i].owner == &owner && slots_[i].startedBy == &startedBy) StopSlot(i);
}

void RoutineScheduler::ReserveFor(std::size_t routines) {
  // Room for every running routine twice over (a stopped routine's ticket lingers until due).
  const std::size_t room = 2 * routines + 64;
  // With 100 routines the room is 264 and 528 entries are reserved, so the next growth comes only
  // once 2n + 64 passes 528, at 233 routines.
  if (scaled_.capacity() >= room) return;
  for (auto* queue : {&scaled_, &realtime_, &dueScratch_}) queue->reserve(2 * room);
  for (auto* list : {&nextFrame_, &endOfFrame_, &physicsStep_, &scratch_}) list->reserve(2 * room);
}

void RoutineScheduler::Push(TimedQueue& queue, const TimedTicket& ticket) {
  queue.push_back(ticket);
  // The greater-than comparison turns the standard max-heap into a min-heap, which keeps the
  // earliest due ticket at the front.
  std::push_heap(queue.begin(), queue.end(), std::greater<TimedTicket>());
}

void RoutineScheduler::ParkTimed(std::uint32_t slot, float seconds, bool realtime) {
  const double now = realtime ? clock_.unscaledTime : clock_.time;
  // A wait of 0.5 begun at 2.0 is due at 2.5. The rising order number breaks ties, so waits due at
  // the same moment resume in the order they began.
  Push(realtime ? realtime_ : scaled_, {now + seconds, order_++, TicketOf(slot)});
}
void RoutineScheduler::ParkNextFrame(std::uint32_t slot) { nextFrame_.push_back(TicketOf(slot)); }
void RoutineScheduler::ParkEndOfFrame(std::uint32_t slot) { endOfFrame_.push_back(TicketOf(slot)); }
void RoutineScheduler::ParkPhysicsStep(std::uint32_t slot) { physicsStep_.push_back(TicketOf(slot)); }
void RoutineScheduler::ParkUntil(std::uint32_t slot, bool (*test)(void*), void* context) {
  until_.push_back({TicketOf(slot), test, context});
}

RoutineScheduler::Ticket RoutineScheduler::TicketOf(std::uint32_t slot) const {
  return {slot, slots_[slot].generation, clock_.frameCount};
}

void RoutineScheduler::ResumeDue(TimedQueue& queue, double now) {
  // Take out everything due first: waits begun while these resume belong to a later pass.
  dueScratch_.clear();
  while (!queue.empty() && queue.front().due <= now) {
    // Moves the earliest ticket to the back of the vector, where it can be copied and popped.
    std::pop_heap(queue.begin(), queue.end(), std::greater<TimedTicket>());
    dueScratch_.push_back(queue.back());
    queue.pop_back();
  }
  for (const TimedTicket& t : dueScratch_) {
    // A wait of 0 seconds is due at once, so the due time alone would let it end in its own frame.
    // Put back with its old due time and order, it keeps its place for the next frame.
    if (t.ticket.frame == clock_.frameCount)
      Push(queue, t);  // a wait begun this frame lasts at least until the next one
    else
      Resume(t.ticket);
  }
}

void RoutineScheduler::ResumeTimed() {
  ResumeDue(scaled_, clock_.time);
  ResumeDue(realtime_, clock_.unscaledTime);
}

void RoutineScheduler::ResumeList(std::vector<Ticket>& list, bool laterFramesOnly) {
  scratch_.clear();
  // The swap leaves the list empty, so waits begun by the routines resumed below collect there for
  // the next pass.
  scratch_.swap(list);
  for (const Ticket& t : scratch_) {
    if (laterFramesOnly && t.frame == clock_.frameCount)
      list.push_back(t);
    else
      Resume(t);
  }
  scratch_.clear();
}

// Only this list compares frames: a routine that parked earlier in the current frame must be held
// back. The two below serve whatever was parked before their pass, even in the same frame.
void RoutineScheduler::ResumeNextFrame() { ResumeList(nextFrame_, true); }
void RoutineScheduler::ResumeEndOfFrame() { ResumeList(endOfFrame_, false); }
void RoutineScheduler::ResumePhysicsStep() { ResumeList(physicsStep_, false); }

void RoutineScheduler::ResumeWaitUntil() {
  untilScratch_.clear();
  untilScratch_.swap(until_);
  for (const UntilTicket& u : untilScratch_) {
    // Must come before the test: the context points at the predicate inside the coroutine frame,
    // which is gone once the routine has ended.
    if (!IsCurrent(u.ticket)) continue;
    // The predicate was already tried in the starting frame by await_ready, so the test here
    // begins with the following frame.
    if (u.ticket.frame != clock_.frameCount && u.test(u.context))
      Resume(u.ticket);
    else
      until_.push_back(u);
  }
  untilScratch_.clear();
}

}  // namespace vm
