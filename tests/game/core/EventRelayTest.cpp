/*
 * Checks the hub that carries news of an enemy's removal from the code that raises it to the
 * handlers subscribed to it. RelayEnemyRemoved raises to the list of whichever engine is current
 * at that moment, and Subscribe and Unsubscribe through Current() change that same list, so an
 * engine has to exist first. The listeners log the killer code of each call, which shows who was
 * called and by which raise. The last test needs no engine: it packs a killer and a head shot into
 * one number and unpacks them again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/core/EventRelay.h"

using vaultmire::EventRelay;
using Kind = EventRelay::CurrentEvent;

namespace {

// A listener that counts what reaches it and can act on the list during a raise.
struct Listener {
  // One entry per call, so a listener subscribed twice shows the same code twice for one raise.
  std::vector<int> killers;
  // Null means leave the list alone. Otherwise OnRemoved repeats the change at every raise it
  // hears until the test clears the pointer.
  Listener* unsubscribeDuringRaise = nullptr;
  Listener* subscribeDuringRaise = nullptr;

  // Builds a new handler each time. Unsubscribe still finds the earlier one because both name the
  // same method and the same listener, so it must stay at its address while subscribed.
  EventRelay::EnemyDied Handler() { return EventRelay::EnemyDied::Bind<&Listener::OnRemoved>(*this); }
  void OnRemoved(Kind, vm::Transform*, int killer) {
    killers.push_back(killer);
    if (unsubscribeDuringRaise) EventRelay::Current().EnemyRemoved.Unsubscribe(unsubscribeDuringRaise->Handler());
    if (subscribeDuringRaise) EventRelay::Current().EnemyRemoved.Subscribe(subscribeDuringRaise->Handler());
  }
};

// The hub belongs to the engine: a fresh engine, fresh lists.
class Relay : public ::testing::Test {
 protected:
  vm::Engine engine;
  Listener a, b, c;
};

TEST_F(Relay, RaisesReachSubscribersInOrderAndNothingWithoutThem) {
  EventRelay::RelayEnemyRemoved(Kind::EnemyDied, nullptr, 10);  // no subscriber: nothing happens
  EventRelay::Current().EnemyRemoved.Subscribe(a.Handler());
  EventRelay::Current().EnemyRemoved.Subscribe(b.Handler());
  EventRelay::Current().EnemyRemoved.Subscribe(a.Handler());  // twice: called twice
  EventRelay::RelayEnemyRemoved(Kind::EnemyDied, nullptr, 11);
  EXPECT_EQ(a.killers, (std::vector<int>{11, 11}));
  EXPECT_EQ(b.killers, (std::vector<int>{11}));
  EventRelay::Current().EnemyRemoved.Unsubscribe(c.Handler());  // never subscribed: nothing happens
  // Takes out one of a's two entries, so the next raise adds a single 0 to its log, rather than
  // two or none.
  EventRelay::Current().EnemyRemoved.Unsubscribe(a.Handler());
  EventRelay::RelayEnemyRemoved(Kind::EnemyEscaped, nullptr, 0);
  EXPECT_EQ(a.killers, (std::vector<int>{11, 11, 0}));
}

TEST_F(Relay, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  // a removes b and adds c; b still hears this raise, c does not.
  a.unsubscribeDuringRaise = &b;
  a.subscribeDuringRaise = &c;
  EventRelay::Current().EnemyRemoved.Subscribe(a.Handler());
  EventRelay::Current().EnemyRemoved.Subscribe(b.Handler());
  EventRelay::RelayEnemyRemoved(Kind::EnemyEscaped, nullptr, 0);
  EXPECT_EQ(b.killers.size(), 1u);
  EXPECT_TRUE(c.killers.empty());
  // Keeps a from adding c a second time in the next raise. Its order to remove b stays set, which
  // is harmless because b is no longer in the list.
  a.subscribeDuringRaise = nullptr;
  EventRelay::RelayEnemyRemoved(Kind::EnemyDied, nullptr, 990);
  EXPECT_EQ(b.killers.size(), 1u);
  EXPECT_EQ(c.killers, (std::vector<int>{990}));
}

TEST_F(Relay, PayloadArrivesUnchanged) {
  vm::Transform& t = engine.scene().CreateObject("Zombie").transform();
  vm::Transform* seen = nullptr;
  struct Probe {
    vm::Transform** seen;
    Kind kind{};
    void On(Kind k, vm::Transform* tr, int) { *seen = tr; kind = k; }
  } probe{&seen};
  // Kept in a variable so that the same value serves to subscribe and to unsubscribe.
  auto handler = EventRelay::EnemyDied::Bind<&Probe::On>(probe);
  EventRelay::Current().EnemyRemoved.Subscribe(handler);
  EventRelay::RelayEnemyRemoved(Kind::EnemyDied, &t, 991);
  // The probe is local to this test while the engine belongs to the fixture, so the handler leaves
  // the list before the probe goes out of scope.
  EventRelay::Current().EnemyRemoved.Unsubscribe(handler);
  EXPECT_EQ(seen, &t);
  EXPECT_EQ(probe.kind, Kind::EnemyDied);
}

TEST_F(Relay, EachEngineRaisesToItsOwnSubscribers) {
  EventRelay::Current().EnemyRemoved.Subscribe(a.Handler());
  {
    vm::Engine other;  // current while it lives
    EventRelay::Current().EnemyRemoved.Subscribe(b.Handler());
    EventRelay::RelayEnemyRemoved(Kind::EnemyDied, nullptr, 21);
    // Switches the target of raises while the other engine is still alive: 21 went to b, and 31
    // now goes to a. Being current decides the list, not being the newest.
    engine.MakeCurrent();
    EventRelay::RelayEnemyRemoved(Kind::EnemyDied, nullptr, 31);
  }
  EventRelay::RelayEnemyRemoved(Kind::EnemyDied, nullptr, 11);  // the other engine's end made this one current
  EXPECT_EQ(a.killers, (std::vector<int>{31, 11}));
  EXPECT_EQ(b.killers, (std::vector<int>{21}));
}

TEST(RelayKillerCodes, EncodeKillerAndHeadShot) {
  struct Case {
    int killer;
    bool head;
    int code;
  };
  // The last digit of a code is 1 for a head shot and 0 otherwise, and the digits before it tell
  // the killer: 990 and 991 are the same killer without and with a head shot. Each row is checked
  // in both directions, so encoding and decoding cannot drift apart.
  for (Case c : {Case{EventRelay::kKillerPlayer, false, 10}, Case{EventRelay::kKillerPlayer, true, 11},
                 Case{EventRelay::kKillerMaleCompanion, true, 21}, Case{EventRelay::kKillerFemaleCompanion, false, 30},
                 Case{EventRelay::kKillerEnemyBullet, false, 990}, Case{EventRelay::kKillerEnemyBullet, true, 991}}) {
    EXPECT_EQ(EventRelay::KillerCode(c.killer, c.head), c.code);
    EXPECT_EQ(EventRelay::KillerIdOf(c.code), c.killer);
    EXPECT_EQ(EventRelay::IsHeadShot(c.code), c.head);
  }
  // The event kinds also cover the player, so code that counts enemies leaving has to ask this and
  // not treat every event as a removal.
  EXPECT_TRUE(EventRelay::EnemyLeftPlay(Kind::EnemyEscaped));
  EXPECT_TRUE(EventRelay::EnemyLeftPlay(Kind::EnemyDied));
  EXPECT_FALSE(EventRelay::EnemyLeftPlay(Kind::PlayerDied));
}

}  // namespace
