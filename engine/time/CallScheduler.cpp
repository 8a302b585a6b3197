/*
 * Runs component methods when the clock reaches their due time. Call data lives in reusable slots
 * of calls_, while queue_ is a heap of small tickets that point at slots. Cancelling frees the
 * slot but leaves its ticket in the heap; the generation number, copied into the ticket, tells Run
 * that it is stale. RunDue pops tickets in due order and Run either releases or reschedules the
 * call before invoking its method.
 */
#include "engine/time/CallScheduler.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/io/Log.h"
#include "engine/time/Clock.h"

namespace vm {

CallScheduler::CallScheduler(const Clock& clock) : clock_(clock) {
  calls_.reserve(256);
  free_.reserve(256);
  dueScratch_.reserve(256);
}

void CallScheduler::Schedule(Component& target, const MethodInfo& method, float delay) {
  ScheduleRepeating(target, method, delay, 0);
}

void CallScheduler::ScheduleRepeating(Component& target, const MethodInfo& method, float firstDelay, float period) {
  // Checked before a slot is taken, so a refused call leaves the counts untouched.
  if (target.dying_) return;  // it would outlive its target
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(calls_.size());
    calls_.emplace_back();
  }
  Call& call = calls_[slot];
  call.target = &target;
  call.method = &method;
  call.due = clock_.time + firstDelay;
  call.period = period;
  // A period of zero or less makes a one-off call, which is how Schedule uses this method.
  call.repeating = period > 0;
  call.inUse = true;
  // Voids older tickets for this slot: first use gives generation 1, release makes it 2 and reuse
  // 3, so a ticket still carrying 1 no longer matches.
  if (++call.generation == 0) call.generation = 1;
  ++pending_;
  ++target.callCount_;
  // Stale tickets take room as well, so the heap is given space for several per slot. The first
  // call finds capacity below 66 and reserves 132.
  if (queue_.capacity() < 2 * calls_.size() + 64) {
    queue_.reserve(4 * calls_.size() + 128);
    dueScratch_.reserve(4 * calls_.size() + 128);
  }
  Push(slot);
}

void CallScheduler::Push(std::uint32_t slot) {
  const Call& call = calls_[slot];
  // The rising order number breaks ties, so calls due at the same time run in the order they were
  // pushed.
  queue_.push_back({call.due, order_++, slot, call.generation});
  std::push_heap(queue_.begin(), queue_.end(), std::greater<Ticket>());
}

// The target's count must drop before the slot is wiped, since wiping clears the target pointer.
// The slot must be in use.
void CallScheduler::Release(std::uint32_t slot) {
  Call& call = calls_[slot];
  --call.target->callCount_;
  call = Call{.generation = call.generation + 1};
  free_.push_back(slot);
  --pending_;
}

// Releases every matching call, not just the first. The target's own count avoids scanning the
// slots when it has none.
void CallScheduler::Cancel(const Component& target, const MethodInfo& method) {
  if (target.callCount_ == 0) return;
  for (std::uint32_t i = 0; i < calls_.size(); ++i)
    if (calls_[i].inUse && calls_[i].target == &target && calls_[i].method == &method) Release(i);
}

void CallScheduler::CancelAll(const Component& target) {
  if (target.callCount_ == 0) return;
  for (std::uint32_t i = 0; i < calls_.size(); ++i)
    if (calls_[i].inUse && calls_[i].target == &target) Release(i);
}

bool CallScheduler::IsPending(const Component& target, const MethodInfo& method) const {
  if (target.callCount_ == 0) return false;
  for (const Call& call : calls_)
    if (call.inUse && call.target == &target && call.method == &method) return true;
  return false;
}

bool CallScheduler::IsPending(const Component& target) const { return target.callCount_ > 0; }

// In due order, including the further runs of repeating calls still due; tickets of calls made by
// the methods that run here are set aside until the end.
void CallScheduler::RunDue() {
  dueScratch_.clear();
  // Tickets numbered from here on were pushed during this RunDue.
  const std::uint64_t madeBefore = order_;
  while (!queue_.empty() && queue_.front().due <= clock_.time) {
    std::pop_heap(queue_.begin(), queue_.end(), std::greater<Ticket>());
    const Ticket ticket = queue_.back();
    queue_.pop_back();
    const Call& call = calls_[ticket.slot];
    // True for a repeating call that has already run this frame and was pushed again; a fresh call
    // still has frame -1. Without this split, a method that schedules itself with no delay would
    // keep the loop going forever.
    const bool again = call.inUse && call.generation == ticket.generation && call.frame == clock_.frameCount;
    if (ticket.order >= madeBefore && !again)
      dueScratch_.push_back(ticket);
    else
      Run(ticket);
  }
  // These are due already, so they go back only after the loop has ended and run at the next
  // RunDue.
  for (const Ticket& ticket : dueScratch_) {
    queue_.push_back(ticket);
    std::push_heap(queue_.begin(), queue_.end(), std::greater<Ticket>());
  }
}

void CallScheduler::Run(const Ticket& ticket) {
  Call& call = calls_[ticket.slot];
  if (!call.inUse || call.generation != ticket.generation) return;  // cancelled since
  // Target and method are taken out first, because Release wipes the slot and the invoked method
  // may grow calls_, leaving call dangling. Do not touch call after invoke.
  Component& target = *call.target;
  const MethodInfo& method = *call.method;
  if (call.repeating)
    Repeat(call, ticket.slot);
  else
    Release(ticket.slot);
  if (!method.invoke) return;  // a routine name: CallLater only calls plain methods
  if (!method.invoke(target, MethodArg::None()))
    Log::Warning("call of \"" + method.name + "\" skipped: the method needs an argument");
}

// Its next due time, counting the runs of this frame; due again within it, it comes round again in
// this RunDue.
void CallScheduler::Repeat(Call& call, std::uint32_t slot) {
  if (call.frame != clock_.frameCount) {
    call.frame = clock_.frameCount;
    call.runsInFrame = 0;
  }
  ++call.runsInFrame;
  call.due += call.period;
  if (call.due <= clock_.time && call.runsInFrame >= kMaxRunsPerFrame) DropMissedRuns(call);
  Push(slot);
}

void CallScheduler::DropMissedRuns(Call& call) {
  // Steps past now in whole periods: due 9.3, period 0.25 and time 10 give floor(2.8) + 1 = 3, so
  // due becomes 10.05. A due time equal to now still moves on by one period. Repeating calls have
  // a period above zero, so the division is sound.
  const double missed = std::floor((clock_.time - call.due) / call.period) + 1;
  call.due += missed * static_cast<double>(call.period);
  // Matched by method alone, so many components sharing one slow method cause a single warning.
  if (std::find(warnedLate_.begin(), warnedLate_.end(), call.method) != warnedLate_.end()) return;
  warnedLate_.push_back(call.method);
  Log::Warning("repeating call of \"" + call.method->name + "\" fell behind: more than " +
               std::to_string(kMaxRunsPerFrame) + " runs were due in one frame; the rest are dropped");
}

}  // namespace vm
