/*
 * These tests drive the static EnemyRemoved event and the integer code that tells who killed an
 * enemy and whether by a head shot. Listener objects subscribe bound handlers, RelayEnemyRemoved
 * raises the event, and each listener records the killer codes it receives. The subscriber list is
 * shared by the whole process, so whatever a test subscribes has to come off again before its
 * objects are gone. The Relay fixture does that for its three listeners, and a test with a handler
 * of its own removes it itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/core/RelayEvents.h"

using vaultmire::RelayEvents;
using Kind = RelayEvents::CurrentEvent;

namespace {

// A listener that counts what reaches it and can act on the list during a raise.
struct Listener {
  // One entry per call, in order of arrival, so the size also tells how often the listener was
  // called.
  std::vector<int> killers;
  Listener* unsubscribeDuringRaise = nullptr;
  Listener* subscribeDuringRaise = nullptr;

  // Each call binds a new handler. Unsubscribe and IsSubscribed still find the earlier one,
  // because handlers bound to the same object and method compare equal.
  RelayEvents::EnemyDied Handler() { return RelayEvents::EnemyDied::Bind<&Listener::OnRemoved>(*this); }
  void OnRemoved(Kind, vm::Transform*, int killer) {
    killers.push_back(killer);
    if (unsubscribeDuringRaise) RelayEvents::EnemyRemoved.Unsubscribe(unsubscribeDuringRaise->Handler());
    if (subscribeDuringRaise) RelayEvents::EnemyRemoved.Subscribe(subscribeDuringRaise->Handler());
  }
};

// TearDown loops on each listener because one Unsubscribe takes off a single entry and a listener
// may be on the list several times. Without it the static event would keep handlers bound to
// listeners that no longer exist.
class Relay : public ::testing::Test {
 protected:
  void TearDown() override {
    for (Listener* l : {&a, &b, &c})
      while (RelayEvents::EnemyRemoved.IsSubscribed(l->Handler())) RelayEvents::EnemyRemoved.Unsubscribe(l->Handler());
  }
  Listener a, b, c;
};

TEST_F(Relay, RaisesReachSubscribersInOrderAndNothingWithoutThem) {
  RelayEvents::RelayEnemyRemoved(Kind::EnemyDied, nullptr, 10);  // no subscriber: nothing happens
  RelayEvents::EnemyRemoved.Subscribe(a.Handler());
  RelayEvents::EnemyRemoved.Subscribe(b.Handler());
  RelayEvents::EnemyRemoved.Subscribe(a.Handler());  // twice: called twice
  RelayEvents::RelayEnemyRemoved(Kind::EnemyDied, nullptr, 11);
  EXPECT_EQ(a.killers, (std::vector<int>{11, 11}));
  EXPECT_EQ(b.killers, (std::vector<int>{11}));
  RelayEvents::EnemyRemoved.Unsubscribe(c.Handler());  // never subscribed: nothing happens
  // Takes off one of a's two entries, so the next raise adds a single 0 to its record.
  RelayEvents::EnemyRemoved.Unsubscribe(a.Handler());
  RelayEvents::RelayEnemyRemoved(Kind::EnemyEscaped, nullptr, 0);
  EXPECT_EQ(a.killers, (std::vector<int>{11, 11, 0}));
}

TEST_F(Relay, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  // a removes b and adds c; b still hears this raise, c does not.
  a.unsubscribeDuringRaise = &b;
  a.subscribeDuringRaise = &c;
  RelayEvents::EnemyRemoved.Subscribe(a.Handler());
  RelayEvents::EnemyRemoved.Subscribe(b.Handler());
  RelayEvents::RelayEnemyRemoved(Kind::EnemyEscaped, nullptr, 0);
  EXPECT_EQ(b.killers.size(), 1u);
  EXPECT_TRUE(c.killers.empty());
  // c is on the list by now; left set, this would subscribe it again during the next raise.
  a.subscribeDuringRaise = nullptr;
  RelayEvents::RelayEnemyRemoved(Kind::EnemyDied, nullptr, 990);
  EXPECT_EQ(b.killers.size(), 1u);
  EXPECT_EQ(c.killers, (std::vector<int>{990}));
}

TEST_F(Relay, PayloadArrivesUnchanged) {
  vm::Engine engine;
  vm::Transform& t = engine.scene().CreateObject("Zombie").transform();
  vm::Transform* seen = nullptr;
  struct Probe {
    vm::Transform** seen;
    Kind kind{};
    void On(Kind k, vm::Transform* tr, int) { *seen = tr; kind = k; }
  } probe{&seen};
  auto handler = RelayEvents::EnemyDied::Bind<&Probe::On>(probe);
  RelayEvents::EnemyRemoved.Subscribe(handler);
  RelayEvents::RelayEnemyRemoved(Kind::EnemyDied, &t, 991);
  // TearDown knows only a, b and c, so this handler must come off before the local probe goes out
  // of scope.
  RelayEvents::EnemyRemoved.Unsubscribe(handler);
  EXPECT_EQ(seen, &t);
  EXPECT_EQ(probe.kind, Kind::EnemyDied);
}

// The code is the killer's number times ten, plus one for a head shot: killer 99 with a head shot
// gives 991, and dividing by ten and taking the remainder gives both back.
TEST(RelayKillerCodes, EncodeKillerAndHeadShot) {
  struct Case {
    int killer;
    bool head;
    int code;
  };
  for (Case c : {Case{RelayEvents::kKillerPlayer, false, 10}, Case{RelayEvents::kKillerPlayer, true, 11},
                 Case{RelayEvents::kKillerMaleCompanion, true, 21}, Case{RelayEvents::kKillerFemaleCompanion, false, 30},
                 Case{RelayEvents::kKillerEnemyBullet, false, 990}, Case{RelayEvents::kKillerEnemyBullet, true, 991}}) {
    EXPECT_EQ(RelayEvents::KillerCode(c.killer, c.head), c.code);
    EXPECT_EQ(RelayEvents::KillerIdOf(c.code), c.killer);
    EXPECT_EQ(RelayEvents::IsHeadShot(c.code), c.head);
  }
  EXPECT_TRUE(RelayEvents::EnemyLeftPlay(Kind::EnemyEscaped));
  EXPECT_TRUE(RelayEvents::EnemyLeftPlay(Kind::EnemyDied));
  EXPECT_FALSE(RelayEvents::EnemyLeftPlay(Kind::PlayerDied));
}

}  // namespace
