#include "app/IconMaker.h"

#include <cmath>

#include "app/ContentWriter.h"
#include "app/IconCanvas.h"
#include "app/IconShapes.h"
#include "engine/render-model/ImageCodec.h"

namespace vaultmire {
namespace {

using S = IconShapes;
using P = vm::Vector2;

constexpr int kIcon = 128;  // the controls' icons
constexpr int kGunWidth = 256, kGunHeight = 128;
constexpr float kCos45 = 0.70710678f;  // and the sine of 45 degrees
const P kMiddle{64, 64};

// A triangle pointing from the middle of its base toward `tip`.
IconShape Arrowhead(P tip, P baseMiddle, float halfWidth) {
  const P along = tip - baseMiddle;
  const P across = P(-along.y, along.x) * (halfWidth / std::sqrt(along.x * along.x + along.y * along.y));
  return S::Polygon({tip, baseMiddle + across, baseMiddle - across});
}

// A ring around the trigger, open at the top where it meets the frame.
IconShape TriggerGuard(P centre, float radius) {
  return S::Union(S::Intersect(S::Ring(centre, radius, 5), S::HalfPlane(centre - P(0, 2), P(0, -1))),
                  S::Segment(centre + P(-2, -radius * 0.6f), centre + P(2, radius * 0.3f), 2.5f));
}

}  // namespace

// A bullet flying up to the right: a pointed nose of two arcs, the case, and its rim.
vm::Texture IconMaker::Fire() {
  IconCanvas c(kIcon, kIcon);
  const IconShape nose = S::Intersect(S::Intersect(S::Disc({98, 52}, 52), S::Disc({30, 52}, 52)),
                                      S::HalfPlane({64, 52}, {0, 1}));
  IconShape bullet = S::Union(nose, S::Box({46, 51}, {82, 96}));
  bullet = S::Union(bullet, S::Box({52, 94}, {76, 100}));
  bullet = S::Union(bullet, S::Box({42, 99}, {86, 110}, 2));
  c.Add(S::Turned(bullet, {64, 61}, kCos45, kCos45));
  return c.ToTexture("hud/fire.png");
}

// A scope's reticle: a ring crossed by four lines that stop short of the middle, and a dot.
vm::Texture IconMaker::Aim() {
  IconCanvas c(kIcon, kIcon);
  c.Add(S::Ring(kMiddle, 40, 7));
  for (P d : {P(1, 0), P(-1, 0), P(0, 1), P(0, -1)}) c.Add(S::Segment(kMiddle + d * 16.0f, kMiddle + d * 54.0f, 3.5f));
  c.Add(S::Disc(kMiddle, 4.5f));
  return c.ToTexture("hud/aim.png");
}

// A ring turning clockwise, open between twelve and half past one, its head at twelve.
vm::Texture IconMaker::Reload() {
  IconCanvas c(kIcon, kIcon);
  const IconShape gap = S::Intersect(S::HalfPlane(kMiddle, {-1, 0}), S::HalfPlane(kMiddle, {kCos45, kCos45}));
  c.Add(S::Minus(S::Ring(kMiddle, 38, 12), gap));
  c.Add(Arrowhead({90, 26}, {62, 26}, 19));
  return c.ToTexture("hud/reload.png");
}

// An arrow to the right.
vm::Texture IconMaker::NextWeapon() {
  IconCanvas c(kIcon, kIcon);
  c.Add(S::Segment({22, 64}, {78, 64}, 9));
  c.Add(Arrowhead({108, 64}, {70, 64}, 32));
  return c.ToTexture("hud/next.png");
}

// A round grenade with its grooves, fuse, lever and pin ring.
vm::Texture IconMaker::Grenade() {
  IconCanvas c(kIcon, kIcon);
  c.Add(S::Box({30, 42}, {90, 118}, 29));
  c.Add(S::Box({48, 30}, {72, 46}, 3));
  c.Add(S::Segment({70, 34}, {96, 56}, 5));
  c.Add(S::Ring({38, 28}, 9, 4));
  c.Cut(S::Segment({40, 70}, {80, 70}, 2.2f));
  c.Cut(S::Segment({38, 92}, {82, 92}, 2.2f));
  c.Cut(S::Segment({60, 54}, {60, 108}, 2.2f));
  return c.ToTexture("hud/grenade.png");
}

// A plane seen from above, nose up, and a bomb falling below its right wing.
vm::Texture IconMaker::AirStrike() {
  IconCanvas c(kIcon, kIcon);
  c.Add(S::Segment({56, 14}, {56, 92}, 8));                             // fuselage
  c.Add(S::Polygon({{50, 38}, {62, 38}, {104, 60}, {104, 68}}));        // right wing
  c.Add(S::Polygon({{62, 38}, {50, 38}, {8, 60}, {8, 68}}));            // left wing
  c.Add(S::Polygon({{52, 80}, {60, 80}, {76, 92}, {36, 92}}));          // tailplane
  c.Add(S::Segment({96, 88}, {96, 104}, 6));                            // bomb
  c.Add(S::Polygon({{96, 84}, {104, 78}, {88, 78}}));                   // its fins
  return c.ToTexture("hud/airstrike.png");
}

vm::Texture IconMaker::Pause() {
  IconCanvas c(kIcon, kIcon);
  c.Add(S::Box({32, 24}, {56, 104}, 5));
  c.Add(S::Box({72, 24}, {96, 104}, 5));
  return c.ToTexture("hud/pause.png");
}

// A ring with a small arrowhead inside it at each of the four ways the stick walks.
vm::Texture IconMaker::StickBase() {
  constexpr int kSize = 256;
  const P middle{128, 128};
  IconCanvas c(kSize, kSize);
  c.Add(S::Ring(middle, 116, 9));
  for (P d : {P(1, 0), P(-1, 0), P(0, 1), P(0, -1)}) c.Add(Arrowhead(middle + d * 100.0f, middle + d * 84.0f, 13));
  return c.ToTexture("hud/stick_base.png");
}

// A disc with a groove near its edge, as a thumb pad.
vm::Texture IconMaker::StickKnob() {
  IconCanvas c(kIcon, kIcon);
  c.Add(S::Disc(kMiddle, 58));
  c.Cut(S::Ring(kMiddle, 46, 3));
  return c.ToTexture("hud/stick_knob.png");
}

// Four ticks around an open middle.
vm::Texture IconMaker::Crosshair() {
  constexpr int kSize = 64;
  const P middle{32, 32};
  IconCanvas c(kSize, kSize);
  for (P d : {P(1, 0), P(-1, 0), P(0, 1), P(0, -1)}) c.Add(S::Segment(middle + d * 8.0f, middle + d * 23.0f, 3.2f));
  return c.ToTexture("hud/crosshair.png");
}

// The guns face right, muzzles at the right edge, on a 256 x 128 canvas.
vm::Texture IconMaker::Pistol() {
  IconCanvas c(kGunWidth, kGunHeight);
  c.Add(S::Box({58, 30}, {206, 58}, 4));                                  // slide
  c.Add(S::Box({66, 56}, {192, 68}, 2));                                  // frame
  c.Add(S::Polygon({{70, 60}, {116, 60}, {104, 114}, {62, 110}}));        // grip
  c.Add(TriggerGuard({134, 74}, 14));
  c.Add(S::Box({196, 24}, {204, 32}, 1));                                 // front sight
  return c.ToTexture("hud/pistol.png");
}

vm::Texture IconMaker::Shotgun() {
  IconCanvas c(kGunWidth, kGunHeight);
  c.Add(S::Box({80, 44}, {246, 54}, 2));                                  // barrel
  c.Add(S::Box({112, 56}, {226, 64}, 3));                                 // magazine tube
  c.Add(S::Box({146, 52}, {196, 72}, 5));                                 // pump
  c.Add(S::Box({64, 40}, {124, 66}, 3));                                  // receiver
  c.Add(S::Polygon({{70, 42}, {70, 66}, {14, 88}, {8, 60}}));            // stock
  c.Add(TriggerGuard({94, 72}, 10));
  return c.ToTexture("hud/shotgun.png");
}

vm::Texture IconMaker::Rifle() {
  IconCanvas c(kGunWidth, kGunHeight);
  c.Add(S::Box({70, 42}, {162, 66}, 3));                                  // receiver
  c.Add(S::Box({150, 46}, {204, 62}, 4));                                 // handguard
  c.Add(S::Box({200, 50}, {244, 57}, 1));                                 // barrel
  c.Add(S::Box({222, 38}, {228, 50}, 1));                                 // front sight
  c.Add(S::Polygon({{112, 64}, {132, 64}, {146, 106}, {126, 112}}));      // curved magazine, as a slant
  c.Add(S::Polygon({{80, 64}, {98, 64}, {92, 96}, {74, 94}}));            // pistol grip
  c.Add(S::Polygon({{74, 44}, {74, 64}, {16, 78}, {14, 52}}));            // stock
  c.Add(TriggerGuard({104, 72}, 9));
  return c.ToTexture("hud/rifle.png");
}

vm::Texture IconMaker::SniperRifle() {
  IconCanvas c(kGunWidth, kGunHeight);
  c.Add(S::Box({136, 52}, {250, 58}, 1));                                 // barrel
  c.Add(S::Box({70, 46}, {146, 66}, 3));                                  // receiver
  c.Add(S::Box({88, 22}, {166, 36}, 7));                                  // scope
  c.Add(S::Box({82, 24}, {92, 34}, 3));                                   // eyepiece
  for (float x : {104.0f, 142.0f}) c.Add(S::Box({x, 34}, {x + 8, 48}, 1));  // mounts
  c.Add(S::Polygon({{76, 48}, {76, 68}, {12, 82}, {8, 54}}));             // stock
  c.Add(S::Polygon({{82, 64}, {100, 64}, {94, 92}, {76, 90}}));           // grip
  c.Add(TriggerGuard({110, 72}, 9));
  return c.ToTexture("hud/sniper.png");
}

// A padlock: an arch of shackle over a rounded body with a keyhole, for the menu's shut levels.
vm::Texture IconMaker::Lock() {
  IconCanvas c(kIcon, kIcon);
  c.Add(S::Intersect(S::Ring({64, 50}, 26, 10), S::HalfPlane({64, 52}, {0, 1})));
  c.Add(S::Box({33, 50}, {43, 62}));
  c.Add(S::Box({85, 50}, {95, 62}));
  c.Add(S::Box({24, 58}, {104, 114}, 10));
  c.Cut(S::Disc({64, 80}, 9));
  c.Cut(S::Box({60, 82}, {68, 100}, 2));
  return c.ToTexture("menu/lock.png");
}

// Four short diagonal strokes around an open middle, where the crosshair sits.
vm::Texture IconMaker::HitMarker() {
  constexpr int kSize = 64;
  const P middle{32, 32};
  IconCanvas c(kSize, kSize);
  for (P d : {P(1, 1), P(-1, 1), P(1, -1), P(-1, -1)}) c.Add(S::Segment(middle + d * 8.0f, middle + d * 19.0f, 3.0f));
  return c.ToTexture("hud/hit_marker.png");
}

// The hit marker's strokes, longer, inside a ring: a kill reads apart from a hit at a glance.
vm::Texture IconMaker::KillMarker() {
  constexpr int kSize = 96;
  const P middle{48, 48};
  IconCanvas c(kSize, kSize);
  for (P d : {P(1, 1), P(-1, 1), P(1, -1), P(-1, -1)}) c.Add(S::Segment(middle + d * 11.0f, middle + d * 27.0f, 3.5f));
  c.Add(S::Ring(middle, 40, 3));
  return c.ToTexture("hud/kill_marker.png");
}

// A plain ring, for progress shown as a ring filling round (the reload).
vm::Texture IconMaker::ProgressRing() {
  IconCanvas c(kIcon, kIcon);
  c.Add(S::Ring(kMiddle, 50, 11));
  return c.ToTexture("hud/ring.png");
}

// A slider's knob: a disc with a ring cut near its edge.
vm::Texture IconMaker::SliderKnob() {
  constexpr int kSize = 64;
  const P middle{32, 32};
  IconCanvas c(kSize, kSize);
  c.Add(S::Disc(middle, 26));
  c.Cut(S::Ring(middle, 19, 2));
  return c.ToTexture("hud/slider_knob.png");
}

// The sniper scope's view: everything outside the lens, the lens's rim, fine cross hairs that thicken
// toward the rim, and range dots along them; tinted dark by its image. It runs to the canvas's
// edges: the scope's frame joins it there.
vm::Texture IconMaker::ScopeView() {
  constexpr int kSize = 512;
  const P middle{256, 256};
  IconCanvas c(kSize, kSize);
  c.Add(S::Minus(S::Box({-4, -4}, {kSize + 4.0f, kSize + 4.0f}), S::Disc(middle, 244)));
  c.Add(S::Ring(middle, 244, 4));
  for (P d : {P(1, 0), P(-1, 0), P(0, 1), P(0, -1)}) {
    c.Add(S::Segment(middle + d * 4.0f, middle + d * 150.0f, 0.9f));
    c.Add(S::Segment(middle + d * 150.0f, middle + d * 244.0f, 4.0f));
    for (float at : {40.0f, 80.0f, 120.0f}) c.Add(S::Disc(middle + d * at, 3.0f));
  }
  return c.ToTexture("hud/scope.png");
}

// A plain round disc: the radar's face and, shrunk and tinted, its dots.
vm::Texture IconMaker::Disc() {
  IconCanvas c(kIcon, kIcon);
  c.Add(S::Disc(kMiddle, 56));
  return c.ToTexture("hud/disc.png");
}

// The radar's markings: its rim, the ring where a target at a quarter of the range shows (halfway
// out), and a cross whose upper arm points where the camera looks.
vm::Texture IconMaker::RadarRings() {
  IconCanvas c(kIcon, kIcon);
  c.Add(S::Ring(kMiddle, 58, 3));
  c.Add(S::Ring(kMiddle, 29, 1.5f));
  c.Add(S::Segment({64, 8}, {64, 120}, 0.8f));
  c.Add(S::Segment({8, 64}, {120, 64}, 0.8f));
  return c.ToTexture("hud/radar_rings.png");
}

std::vector<MadeFile> IconMaker::MakeAll() {
  std::vector<MadeFile> icons;
  for (vm::Texture (*draw)() : {&Fire, &Aim, &Reload, &NextWeapon, &Grenade, &Pause, &StickBase, &StickKnob, &Crosshair,
                                &AirStrike, &Pistol, &Shotgun, &Rifle, &SniperRifle, &HitMarker, &KillMarker, &ProgressRing,
                                &SliderKnob, &ScopeView, &Lock, &Disc, &RadarRings}) {
    const vm::Texture texture = draw();
    icons.push_back({texture.name, vm::ImageCodec::EncodePng(texture).value()});
  }
  return icons;
}

}  // namespace vaultmire
