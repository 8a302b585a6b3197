#pragma once
// TouchMapper: a touch screen's fingers straight into the engine's touches (which the UI reads as
// pointers too). SDL's finger ids are large and arbitrary; each finger down gets the lowest free
// engine id, kept until it lifts, as a phone numbers its touches.

#include <SDL2/SDL_events.h>

#include <array>

namespace vaultmire {

class TouchMapper {
 public:
  static constexpr int kMaxFingers = 10;

  // False for events that are not finger events.
  bool Handle(const SDL_Event& event);
  // Every finger down is canceled (focus lost).
  void CancelAll();
  int fingersDown() const;

 private:
  struct Slot {
    bool used = false;
    SDL_TouchID touch = 0;
    SDL_FingerID finger = 0;
  };
  int Find(const SDL_TouchFingerEvent& e) const;
  int Claim(const SDL_TouchFingerEvent& e);

  std::array<Slot, kMaxFingers> slots_{};
};

}  // namespace vaultmire
