#pragma once
// A small world built in code: an engine, its physics world, and shorthand for the objects the
// physics tests place. Each Step() is one fixed physics step.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace vmtest {

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.02;

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Step(kStep);
  }
  void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kStep))); }

  vm::SceneObject& Object(std::string name, vm::Vector3 position, int layer = 0, vm::Transform* parent = nullptr) {
    vm::SceneObject& o = scene.CreateObject(std::move(name), parent);
    o.transform().SetPosition(position);
    o.SetLayer(layer);
    return o;
  }

  vm::BoxCollider& Box(std::string name, vm::Vector3 position, vm::Vector3 size, int layer = 0) {
    auto* box = Object(std::move(name), position, layer).AddComponent<vm::BoxCollider>();
    box->size = size;
    return *box;
  }

  // A 40 m square slab whose top is at y = 0.
  vm::BoxCollider& Ground(int layer = 0) { return Box("ground", {0, -0.5f, 0}, {40, 1, 40}, layer); }

  // A dynamic ball of radius 0.5.
  vm::RigidBody& Ball(std::string name, vm::Vector3 position, int layer = 0) {
    vm::SceneObject& o = Object(std::move(name), position, layer);
    o.AddComponent<vm::SphereCollider>();
    return *o.AddComponent<vm::RigidBody>();
  }

  vm::Engine engine;
  vm::Scene& scene = engine.scene();
  vm::PhysicsWorld& world = vm::PhysicsWorld::Of(engine);
};

}  // namespace vmtest
