// The small gore components on their own: a reusable piece thrown again after it was put away, a
// head piece thrown from the player's view, and gore that removes itself.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render-model/Camera.h"
#include "game/damage/GoreRemoval.h"
#include "game/damage/GoreThrow.h"
#include "game/damage/HeadSplatter.h"
#include "tests/engine/math/MathExpect.h"

namespace vaultmire {
namespace {

constexpr double kStep = 0.02;  // one physics step a frame

void Steps(vm::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.Step(kStep);
}

// A body without gravity, so what it moves with is what it was given.
vm::RigidBody& Body(vm::SceneObject& o, float mass) {
  auto* body = o.AddComponent<vm::RigidBody>();
  body->mass = mass;
  body->useGravity = false;
  return *body;
}

// The piece is thrown, put away, left for three frames and brought back. Running all four pairs of
// flags shows that neither the component order nor the way it was switched off changes the second
// throw.
TEST(GoreThrow, APieceEnabledAgainStartsFromItsParentsOriginAtRestAndIsThrownWhateverTheComponentOrder) {
  struct Case {
    bool bodyFirst;     // the body's component comes before the throw's
    bool wholeObject;   // put away by deactivating the piece, not only disabling the component
  };
  for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "body first " << c.bodyFirst << ", whole object " << c.wholeObject);
    vm::Engine engine;
    engine.scene().BeginBuild();  // as a scene file builds it: every component exists before any hook
    vm::SceneObject& head = engine.scene().CreateObject("HeadGore");
    head.transform().SetPositionAndRotation({3, 10, -2}, vm::Euler(270, 40, 0));
    vm::SceneObject& piece = engine.scene().CreateObject("Brain", &head.transform());
    // Starting off the parent's origin tells a reset to zero apart from a return to this offset:
    // the checks below want {0, 0, 0}, not {0.2, 0.1, 0}.
    piece.transform().SetLocalPosition({0.2f, 0.1f, 0});
    piece.AddComponent<vm::SphereCollider>()->radius = 0.05f;
    vm::RigidBody* body = c.bodyFirst ? &Body(piece, 0.5f) : nullptr;
    auto* gore = piece.AddComponent<GoreThrow>();
    gore->force = 1;
    if (!body) body = &Body(piece, 0.5f);
    engine.scene().EndBuild();

    Steps(engine, 10);
    EXPECT_GT(vm::Magnitude(body->velocity()), 1) << "the first throw";

    // No frame runs between this and the two pose checks, so the disabling itself has to reset the
    // piece.
    if (c.wholeObject) piece.SetActive(false); else gore->SetEnabled(false);
    EXPECT_TRUE(vm::test::VectorNear(piece.transform().localPosition(), {0, 0, 0}));
    EXPECT_TRUE(vm::test::SameRotation(piece.transform().localRotation(), vm::QuaternionIdentity()));
    Steps(engine, 3);

    if (c.wholeObject) piece.SetActive(true); else gore->SetEnabled(true);
    EXPECT_TRUE(vm::test::VectorNear(piece.transform().localPosition(), {0, 0, 0}));
    // A turn about the local up axis leaves {0, 1, 0} unchanged, so this accepts whatever yaw the
    // piece gets and rejects a tilt.
    EXPECT_TRUE(vm::test::VectorNear(piece.transform().localRotation() * vm::Vector3(0, 1, 0), {0, 1, 0}))
        << "turned about its own up only";
    Steps(engine, 1);
    // Force 1 forward and half of it up, over 0.5 kg, gives 2 m/s forward and 1 m/s up in the
    // piece's own axes. Speed left from the first throw would add to that.
    const vm::Vector3 expected = (piece.transform().forward() * gore->force + piece.transform().up() * (gore->force / 2)) / 0.5f;
    EXPECT_TRUE(vm::test::VectorNear(body->velocity(), expected, 1e-3f)) << "one throw from rest";
  }
}

TEST(HeadSplatter, ThrowsAlongTheViewAndUpSpinningAboutItsUpOnlyWhenItsColliderIsOn) {
  struct Case {
    bool colliderOn;
    bool camera;
    vm::Vector3 velocity;  // impulse 2 on 1 kg; the camera looks along +X
  };
  // The view adds 2 / 1 = 2 along +X, and the upward part is twice the impulse, 4. Without a
  // camera the upward part remains; with the collider off there is no throw at all.
  const Case cases[] = {{true, true, {2, 4, 0}}, {true, false, {0, 4, 0}}, {false, true, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "collider " << c.colliderOn << ", camera " << c.camera);
    vm::Engine engine;
    if (c.camera) {
      vm::SceneObject& cam = engine.scene().CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.transform().SetRotation(vm::Euler(0, 90, 0));
      cam.AddComponent<vm::Camera>();
    }
    vm::SceneObject& piece = engine.scene().CreateObject("Skull");
    // The tilt sets the piece's own up apart from the world's: the throw must rise along world Y
    // while the spin follows the tilted axis.
    piece.transform().SetPositionAndRotation({0, 2, 0}, vm::Euler(0, 0, 40));
    auto* collider = piece.AddComponent<vm::SphereCollider>();
    collider->radius = 0.1f;
    collider->SetEnabled(c.colliderOn);
    vm::RigidBody& body = Body(piece, 1);
    piece.AddComponent<HeadSplatter>()->impulse = 2;

    // Two frames rather than one, so a throw repeated each frame would show as {4, 8, 0} in the
    // first case.
    Steps(engine, 2);
    EXPECT_TRUE(vm::test::VectorNear(body.velocity(), c.velocity, 1e-3f));
    const vm::Vector3 spin = body.angularVelocity();
    if (c.colliderOn) {
      EXPECT_GT(vm::Magnitude(spin), 1);
      EXPECT_TRUE(vm::test::VectorNear(vm::Normalized(spin), piece.transform().up(), 1e-3f)) << "about its own up";
    } else {
      EXPECT_TRUE(vm::test::VectorNear(spin, {0, 0, 0}));
    }
  }
}

// Unlike GoreThrow, which returns its piece to the parent's origin, this component must restore
// the offset and turn the piece was built with.
TEST(HeadSplatter, APieceEnabledAgainIsBackWhereTheTemplatePutItAtRestAndIsThrownAgain) {
  for (bool wholeObject : {true, false}) {
    SCOPED_TRACE(testing::Message() << "whole object " << wholeObject);
    vm::Engine engine;
    vm::SceneObject& head = engine.scene().CreateObject("HeadGore");
    head.transform().SetPosition({0, 5, 0});
    vm::SceneObject& piece = engine.scene().CreateObject("Skull", &head.transform());
    piece.transform().SetLocalPosition({0.07f, 0, 0.02f});
    piece.transform().SetLocalRotation(vm::Euler(0, 20, 10));
    piece.AddComponent<vm::SphereCollider>()->radius = 0.05f;
    vm::RigidBody& body = Body(piece, 1);
    auto* splatter = piece.AddComponent<HeadSplatter>();
    splatter->impulse = 2;
    Steps(engine, 10);
    EXPECT_GT(vm::Magnitude(body.velocity()), 1) << "the first throw";

    if (wholeObject) piece.SetActive(false); else splatter->SetEnabled(false);
    EXPECT_TRUE(vm::test::VectorNear(piece.transform().localPosition(), {0.07f, 0, 0.02f}));
    EXPECT_TRUE(vm::test::SameRotation(piece.transform().localRotation(), vm::Euler(0, 20, 10)));
    Steps(engine, 3);
    if (wholeObject) piece.SetActive(true); else splatter->SetEnabled(true);
    // The enabling clears the old motion but does not throw yet; the throw comes with the next
    // step.
    EXPECT_TRUE(vm::test::VectorNear(body.velocity(), {0, 0, 0})) << "at rest until its next frame";
    Steps(engine, 1);
    EXPECT_TRUE(vm::test::VectorNear(body.velocity(), {0, 4, 0}, 1e-3f)) << "one throw from rest, straight up";
    EXPECT_TRUE(vm::test::VectorNear(vm::Normalized(body.angularVelocity()), piece.transform().up(), 1e-3f));
  }
}

TEST(GoreRemoval, RemovesItsObjectDestTimeSecondsAfterItsFirstFrame) {
  struct Case {
    int removeAfter;
    double gone;  // seconds after the first frame
  };
  // A negative removeAfter counts as zero, so the last two cases both expect the object gone with
  // the first frame.
  for (Case c : {Case{6, 6}, Case{1, 1}, Case{0, 0}, Case{-3, 0}}) {
    SCOPED_TRACE(testing::Message() << "removeAfter " << c.removeAfter);
    vm::Engine engine;
    // The Ref turns false once the object is destroyed, which is what both checks below read.
    vm::Ref<vm::SceneObject> gore = &engine.scene().CreateObject("Gore");
    gore->AddComponent<GoreRemoval>()->removeAfter = c.removeAfter;
    Steps(engine, 1);  // the first frame
    // Stops two steps short of the deadline: 6 / 0.02 = 300 gives 298 steps, or 5.96 s, and the
    // three steps after the check reach 6.02 s. A deadline of 0 gives -2, so no more steps run and
    // the object must already be gone.
    const int before = static_cast<int>(std::lround(c.gone / kStep)) - 2;
    Steps(engine, before > 0 ? before : 0);
    EXPECT_EQ(static_cast<bool>(gore), c.gone > 0) << "just before its time";
    Steps(engine, 3);
    EXPECT_FALSE(gore) << "just after";
  }
}

}  // namespace
}  // namespace vaultmire
