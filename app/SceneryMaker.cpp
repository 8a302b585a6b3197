/*
 * Builds a fixed set of scenery pieces out of simple shapes and returns them as files to be
 * written. Each builder adds drawn parts, solid volumes or both to a SceneryPiece and ends with
 * Finish, which gets the file's path. Fine detail goes into the near range, and several pieces add
 * one plain shape for the far range. Builders with random variation start their own SceneryRandom
 * on a fixed number, so a change to the draws in one piece leaves the others alone. Sizes are in
 * metres, with the ground at y = 0.
 */
#include "app/SceneryMaker.h"

#include <cmath>
#include <numbers>

#include "app/SceneryPiece.h"

namespace vaultmire {
namespace {

using Shape = SceneryPiece::Shape;
using V = vm::Vector3;
using vm::Color;

// Degrees in one radian. Angles are divided by it before sin, cos and tan: 90 / 57.3 = 1.571.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
const SceneryPiece::Range kNear = SceneryPiece::kNear;
const SceneryPiece::Range kFar = SceneryPiece::kFar;

// Takes 0xRRGGBB: 0x4E3A2A becomes 78/255, 58/255 and 42/255, about 0.31, 0.23 and 0.16, with
// alpha 1.
Color Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

// The colour made lighter or darker by up to `spread` (0.1: ten per cent) at random.
Color Vary(Color c, SceneryRandom& random, float spread) {
  // One factor for all three channels keeps the hue. Nothing clamps the result, so with a spread
  // of 0.1 a channel above about 0.91 could pass 1.
  const float f = 1 + random.Range(-spread, spread);
  return {c.r * f, c.g * f, c.b * f, 1};
}

// The number goes into part names and file names alike, so it must differ among pieces of one
// kind.
std::string Numbered(const char* name, int n) { return std::string(name) + std::to_string(n); }
std::string PathOf(const std::string& name) { return "scenery/" + name + ".json"; }

// Tiers of needles narrowing to the top over a straight trunk; the crown leans a little.
MadeFile Conifer(int n) {
  SceneryRandom random(100 + n);
  const float h = random.Range(7, 11), r = random.Range(0.16f, 0.24f);
  const float leanX = random.Range(-0.05f, 0.05f), leanZ = random.Range(-0.05f, 0.05f);
  const std::string name = Numbered("Conifer", n);
  SceneryPiece p(name);
  // A cylinder's y scale is half its length, unlike the other shapes, whose y scale is the full
  // height. Centre and scale of 0.35 h therefore make a trunk from the ground to 0.7 h.
  p.Part("Trunk", Shape::kCylinder, {0, 0.35f * h, 0}, {2 * r, 0.35f * h, 2 * r}, Vary(Hex(0x4E3A2A), random, 0.1f));
  const int tiers = 4;
  const Color needles = Vary(Hex(0x2F4B2C), random, 0.1f);
  for (int i = 0; i < tiers; ++i) {
    // Each tier starts below the top of the one before, so no trunk shows between them. With h =
    // 10 they run 1.8 to 6.0, 3.7 to 7.3, 5.6 to 8.6 and 7.5 to 9.9.
    const float base = h * (0.18f + 0.19f * i), tall = h * (0.42f - 0.06f * i);
    const float wide = h * (0.5f - 0.09f * i) * random.Range(0.88f, 1.1f);
    // The sideways shift grows with the height of the tier's centre, which makes the crown lean
    // while each cone stays upright.
    const float y = base + tall * 0.5f;
    p.Part(Numbered("Tier", i), Shape::kCone, {leanX * y, y, leanZ * y}, {wide, tall, wide}, Vary(needles, random, 0.12f),
           {0, random.Range(0, 90), 0}, kNear);
  }
  // Covers the same span as the four tiers together: 0.59 h plus and minus 0.41 h is 0.18 h to h.
  p.Part("Crown far", Shape::kCone, {leanX * 0.55f * h, 0.59f * h, leanZ * 0.55f * h}, {0.46f * h, 0.82f * h, 0.46f * h},
         needles, {0, 0, 0}, kFar);
  // Only the trunk gets a solid; the needles have none.
  p.Solid("Trunk solid", {0, 0.45f * h, 0}, {1.6f * r, 0.9f * h, 1.6f * r});
  return p.Finish(PathOf(name));
}

// A short trunk with two boughs under a cloud of leaves: a big middle and lobes around it.
MadeFile Broadleaf(int n) {
  SceneryRandom random(200 + n);
  const float trunk = random.Range(2.4f, 3.4f), r = random.Range(0.18f, 0.26f), crown = random.Range(2.0f, 2.8f);
  const float leanX = random.Range(-0.35f, 0.35f), leanZ = random.Range(-0.35f, 0.35f);
  const std::string name = Numbered("Broadleaf", n);
  SceneryPiece p(name);
  const Color bark = Vary(Hex(0x5B4632), random, 0.1f), leaves = Vary(Hex(0x4C6B2E), random, 0.12f);
  // The trunk runs 0.8 m past the nominal height, into the crown, whose underside lies at trunk -
  // 0.05 * crown.
  const float top = trunk + 0.8f;
  p.Part("Trunk", Shape::kCylinder, {0, top * 0.5f, 0}, {2 * r, top * 0.5f, 2 * r}, bark);
  for (int side = 0; side < 2; ++side) {
    const float tilt = (side ? 35.0f : -35.0f), len = crown * 0.55f;
    // The direction in which +Y points after a turn by `tilt` about Z. Moving the centre half a
    // length along it keeps the bough's lower end on the trunk's axis; the rotation given to the
    // part must use the same angle.
    const V dir(-std::sin(tilt / kDegrees), std::cos(tilt / kDegrees), 0);
    const V from(0, trunk * 0.8f, 0);
    p.Part(Numbered("Bough", side), Shape::kCylinder, from + dir * (len * 0.5f), {r, len * 0.5f, r}, bark, {0, 0, tilt}, kNear);
  }
  const V middle(leanX, trunk + crown * 0.75f, leanZ);
  p.Part("Crown", Shape::kSphere, middle, {2 * crown, 1.6f * crown, 2 * crown}, leaves, {0, 0, 0}, kNear);
  for (int i = 0; i < 4; ++i) {
    // Lobes sit 90 degrees apart with up to 25 of jitter each, so two neighbours are never closer
    // than 40 degrees.
    const float a = (static_cast<float>(i) * 90 + random.Range(-25, 25)) / kDegrees;
    const float out = crown * random.Range(0.5f, 0.75f);
    const float size = crown * random.Range(1.1f, 1.4f);
    p.Part(Numbered("Lobe", i), Shape::kSphere, middle + V(std::cos(a) * out, random.Range(-0.3f, 0.5f) * crown, std::sin(a) * out),
           {size, size * 0.85f, size}, Vary(leaves, random, 0.12f), {0, 0, 0}, kNear);
  }
  // The width matches the furthest reach of the lobes: 0.75 outward plus half of 1.4 is 1.45
  // crowns, or 2.9 across.
  p.Part("Crown far", Shape::kSphere, middle + V(0, 0.1f * crown, 0), {2.9f * crown, 2.2f * crown, 2.9f * crown}, leaves,
         {0, 0, 0}, kFar);
  p.Solid("Trunk solid", {0, top * 0.5f, 0}, {1.6f * r, top, 1.6f * r});
  return p.Finish(PathOf(name));
}

// A bare grey trunk, thinner above, with a few dead branches reaching out.
MadeFile DeadTree(int n) {
  SceneryRandom random(300 + n);
  const float h = random.Range(5, 7.5f), r = random.Range(0.14f, 0.2f);
  const std::string name = Numbered("DeadTree", n);
  SceneryPiece p(name);
  const Color wood = Vary(Hex(0x726A5E), random, 0.08f);
  // The two lengths meet at 0.6 h: the lower one covers 0 to 0.6 h, the thinner one 0.6 h to h.
  p.Part("Trunk", Shape::kCylinder, {0, 0.3f * h, 0}, {2 * r, 0.3f * h, 2 * r}, wood);
  p.Part("Top", Shape::kCylinder, {0, 0.8f * h, 0}, {1.3f * r, 0.2f * h, 1.3f * r}, Vary(wood, random, 0.05f));
  for (int i = 0; i < 4; ++i) {
    // The sign alternates, so branches 0 and 1 point to opposite sides along X, and branches 2 and
    // 3 to opposite sides along Z.
    const float tilt = random.Range(40, 65) * ((i & 1) ? 1.0f : -1.0f), len = random.Range(1.1f, 2.0f);
    const V from(0, h * (0.42f + 0.12f * i), 0);
    // Even branches lean over X, odd ones over Z.
    const bool overX = i < 2;
    const float t = tilt / kDegrees;
    // As with a tree's boughs, `dir` and `rotation` describe the same turn and must change
    // together, or the branch comes off the trunk.
    const V dir = overX ? V(-std::sin(t), std::cos(t), 0) : V(0, std::cos(t), std::sin(t));
    const V rotation = overX ? V(0, 0, tilt) : V(tilt, 0, 0);
    p.Part(Numbered("Branch", i), Shape::kCylinder, from + dir * (len * 0.5f), {0.9f * r, len * 0.5f, 0.9f * r},
           Vary(wood, random, 0.06f), rotation, kNear);
  }
  p.Solid("Trunk solid", {0, 0.5f * h, 0}, {1.6f * r, h, 1.6f * r});
  return p.Finish(PathOf(name));
}

// One full-height clump in the middle with three lower ones around it, all standing on the ground.
MadeFile Bush(int n) {
  SceneryRandom random(400 + n);
  const std::string name = Numbered("Bush", n);
  SceneryPiece p(name);
  const Color leaves = Vary(Hex(0x3E5E2A), random, 0.12f);
  const float tall = random.Range(0.9f, 1.3f), wide = random.Range(1.4f, 2.0f);
  for (int i = 0; i < 4; ++i) {
    // The outer clumps lie near 100, 200 and 300 degrees. Clump 0 draws an angle too, but its
    // distance of 0 cancels it.
    const float a = (static_cast<float>(i) * 100 + random.Range(-20, 20)) / kDegrees;
    const float out = i == 0 ? 0 : wide * 0.28f;
    const float s = wide * random.Range(0.55f, 0.75f);
    p.Part(Numbered("Clump", i), Shape::kSphere, {std::cos(a) * out, tall * (i == 0 ? 0.5f : 0.4f), std::sin(a) * out},
           {s, tall * (i == 0 ? 1.0f : 0.8f), s}, Vary(leaves, random, 0.1f), {0, 0, 0}, kNear);
  }
  p.Part("Bush far", Shape::kSphere, {0, tall * 0.45f, 0}, {wide * 1.1f, tall, wide * 1.1f}, leaves, {0, 0, 0}, kFar);
  // Narrower and lower than the leaves, so a walker can brush into the edge before being stopped.
  p.Solid("Bush solid", {0, tall * 0.4f, 0}, {wide * 0.6f, tall * 0.8f, wide * 0.6f});
  return p.Finish(PathOf(name));
}

// Broken stone: blocks turned every way and half sunk, so their faces catch the light unevenly;
// the solid box is the bulk that stands out of the ground.
MadeFile Rock(const char* kind, int n, float size) {
  // Rocks and boulders both count from 0; the extra 50 for large sizes gives Boulder 0 the number
  // 550 where Rock 0 has 500.
  SceneryRandom random(500 + n + (size > 1.5f ? 50 : 0));
  const std::string name = Numbered(kind, n);
  SceneryPiece p(name);
  const Color stone = Vary(Hex(0x7A766F), random, 0.1f);
  const int stones = size > 1.5f ? 4 : 2;
  float top = 0;
  for (int i = 0; i < stones; ++i) {
    const float s = size * (i == 0 ? 1.0f : random.Range(0.5f, 0.75f));
    // Height is the smallest share of the size, so the blocks come out flat rather than tall.
    const V scale(s * random.Range(0.8f, 1.1f), s * random.Range(0.55f, 0.75f), s * random.Range(0.7f, 1.0f));
    const V at = i == 0 ? V(0, scale.y * 0.2f, 0)
                        : V(random.Range(-0.45f, 0.45f) * size, scale.y * 0.15f, random.Range(-0.4f, 0.4f) * size);
    p.Part(Numbered("Stone", i), Shape::kBox, at, scale, Vary(stone, random, 0.1f),
           {random.Range(-25, 25), random.Range(0, 90), random.Range(-25, 25)}, i == 0 ? SceneryPiece::Range{} : kNear);
    // Only the first and largest stone sets the solid's height, measured before its tilt. With
    // scale.y = 1.32 its centre is at 0.26 and its top at 0.92, and the solid box below ends at
    // 0.9 of that, 0.83.
    if (i == 0) top = at.y + scale.y * 0.5f;
  }
  p.Solid("Stone solid", {0, top * 0.45f, 0}, {size * 0.7f, top * 0.9f, size * 0.6f});
  return p.Finish(PathOf(name));
}

// A trunk lying along X with pale cut ends and a broken branch.
MadeFile FallenLog(int n) {
  SceneryRandom random(600 + n);
  const float length = random.Range(4, 6), r = random.Range(0.25f, 0.35f);
  const std::string name = Numbered("FallenLog", n);
  SceneryPiece p(name);
  const Color bark = Vary(Hex(0x56432F), random, 0.1f), cut = Hex(0xA88B62);
  // The turn of 90 degrees about Z lays the cylinder along X, and a centre height of r rests it on
  // the ground.
  p.Part("Log", Shape::kCylinder, {0, r, 0}, {2 * r, length * 0.5f, 2 * r}, bark, {0, 0, 90});
  for (int end = 0; end < 2; ++end)
    p.Part(Numbered("End", end), Shape::kCylinder, {(end ? 0.5f : -0.5f) * length, r, 0}, {1.8f * r, 0.02f, 1.8f * r}, cut,
           {0, 0, 90}, kNear);
  p.Part("Stub", Shape::kCylinder, {length * 0.15f, 2 * r + 0.2f, 0.1f}, {0.35f * r, 0.3f, 0.35f * r}, bark, {20, 0, 0}, kNear);
  // This box is not turned, so the length goes on X here, whereas the drawn log has it on Y.
  p.Solid("Log solid", {0, r, 0}, {length, 1.75f * r, 1.75f * r});
  return p.Finish(PathOf(name));
}

// Three boards pass through the middle under the trunk and come out on both sides, which gives six
// roots.
MadeFile Stump(int n) {
  SceneryRandom random(700 + n);
  const float h = random.Range(0.4f, 0.7f), r = random.Range(0.3f, 0.45f);
  const std::string name = Numbered("Stump", n);
  SceneryPiece p(name);
  const Color bark = Vary(Hex(0x5A4530), random, 0.1f);
  p.Part("Stump", Shape::kCylinder, {0, h * 0.5f, 0}, {2 * r, h * 0.5f, 2 * r}, bark);
  // Centred on the stump's top, the disc rises 0.015 above it, so the two faces don't coincide;
  // its smaller width leaves a rim of bark.
  p.Part("Cut", Shape::kCylinder, {0, h, 0}, {1.8f * r, 0.015f, 1.8f * r}, Hex(0xB09468), {0, 0, 0}, kNear);
  // Each board is 2.8 r long against a trunk of 2 r, so 0.4 r shows at either end. Steps of 60
  // degrees with up to 30 of jitter keep the boards at least 30 apart.
  for (int i = 0; i < 3; ++i)
    p.Part(Numbered("Root", i), Shape::kBox, {0, 0.03f, 0}, {0.12f, 0.12f, 2.8f * r}, bark,
           {0, 60.0f * i + random.Range(0, 30), 0}, kNear);
  p.Solid("Stump solid", {0, h * 0.5f, 0}, {1.6f * r, h, 1.6f * r});
  return p.Finish(PathOf(name));
}

// A platform 4 m up on four posts under a roof, railed on three sides and a half, reached by
// block stairs on its south side (-Z) that a walker climbs step by step.
MadeFile WatchTower() {
  SceneryPiece p("WatchTower");
  SceneryRandom random(850);
  const Color post = Hex(0x6A4E34), plank = Hex(0x8A6A46), roof = Hex(0x4F3B2C);
  const float deck = 4, postTall = deck + 2.3f, half = 1.6f;
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of the index picks the X side and bit 1 the Z side, which covers the four corners.
    const float x = (i & 1) ? 1.45f : -1.45f, z = (i & 2) ? 1.45f : -1.45f;
    p.SolidBox(Numbered("Post", i), {x, postTall * 0.5f, z}, {0.26f, postTall, 0.26f}, post);
  }
  p.SolidBox("Deck", {0, deck, 0}, {2 * half, 0.2f, 2 * half}, plank);
  // Cross braces between the posts, drawn only.
  for (int side = 0; side < 2; ++side) {
    const float x = side ? 1.45f : -1.45f;
    // At 62 degrees a 4.3 m beam rises 3.8 m, from 0.1 to 3.9, and so ends at the underside of the
    // deck. A different deck height needs a new length or angle.
    p.Part(Numbered("Brace", side), Shape::kBox, {x, deck * 0.5f, 0}, {0.12f, 0.12f, 4.3f}, post, {-62, 0, 0}, kNear);
  }
  for (int level = 0; level < 2; ++level) {
    // Rails at 4.55 and 5.0, which is 0.45 and 0.9 above the deck's upper face at 4.1.
    const float y = deck + 0.55f + 0.45f * level;
    p.SolidBox(Numbered("Rail north", level), {0, y, half}, {2 * half, 0.1f, 0.08f}, plank, {0, 0, 0}, kNear);
    p.SolidBox(Numbered("Rail west", level), {-half, y, 0}, {0.08f, 0.1f, 2 * half}, plank, {0, 0, 0}, kNear);
    p.SolidBox(Numbered("Rail east", level), {half, y, 0}, {0.08f, 0.1f, 2 * half}, plank, {0, 0, 0}, kNear);
    // The south rail leaves room for the stairs' top at x 0.4..1.4.
    p.SolidBox(Numbered("Rail south", level), {-0.6f, y, -half}, {2.0f, 0.1f, 0.08f}, plank, {0, 0, 0}, kNear);
  }
  p.Part("Roof", Shape::kCone, {0, postTall + 0.7f, 0}, {4.6f, 1.5f, 4.6f}, roof, {0, 45, 0});
  // A flat box stands in for the cone: it covers 6.3 to 6.7, from the post tops upward.
  p.Solid("Roof solid", {0, postTall + 0.2f, 0}, {3.6f, 0.4f, 3.6f});
  const int steps = 16;
  // 4 m in 16 steps is 0.25 m each. The rise follows from the step count but the run does not, so
  // more steps make the stairs gentler and longer.
  const float rise = deck / steps, run = 0.35f;
  for (int k = 0; k < steps; ++k) {
    const float top = rise * static_cast<float>(k + 1);
    // Counts back from the deck so that the last step touches its edge: step 15 is centred at z =
    // -1.775, step 0 at -7.025. Each step is a block reaching down to the ground.
    const float z = -half - run * (static_cast<float>(steps - 1 - k) + 0.5f);
    p.SolidBox(Numbered("Step", k), {0.9f, top * 0.5f, z}, {1.0f, top, run}, Vary(plank, random, 0.06f));
  }
  return p.Finish(PathOf("WatchTower"));
}

// Three metres of post and rail; sections end to end make a line or a maze.
MadeFile FenceSection() {
  SceneryPiece p("FenceSection");
  const Color wood = Hex(0x7B5D3E);
  // Solid where drawn: the gaps under and between the rails are too low for anyone to get through.
  for (int i = 0; i < 2; ++i) p.SolidBox(Numbered("Post", i), {i ? 1.45f : -1.45f, 0.6f, 0}, {0.14f, 1.2f, 0.14f}, wood);
  // Rails end at x = 1.4, just inside the posts, whose inner faces are at 1.38.
  for (int i = 0; i < 2; ++i)
    p.SolidBox(Numbered("Rail", i), {0, 0.45f + 0.5f * i, 0}, {2.8f, 0.11f, 0.05f}, Hex(0x8C6C48), {0, 0, 0}, kNear);
  // One thin slab from 0.4 to 1.0 takes the place of both rails at a distance.
  p.Part("Rails far", Shape::kBox, {0, 0.7f, 0}, {2.8f, 0.6f, 0.04f}, wood, {0, 0, 0}, kFar);
  return p.Finish(PathOf("FenceSection"));
}

// Three metres of clipped hedge, taller than a man, with a lumpy top.
MadeFile Hedge() {
  SceneryPiece p("Hedge");
  SceneryRandom random(800);
  const Color leaves = Hex(0x3A6530);
  // The only solid of the piece; the lumps and bulges added below are just drawn.
  p.SolidBox("Hedge", {0, 0.9f, 0}, {3.0f, 1.8f, 0.9f}, leaves);
  // Lumps 1.25 wide at a spacing of 1 overlap, and half of each one's height, 0.225, shows above
  // the box.
  for (int i = 0; i < 3; ++i)
    p.Part(Numbered("Top", i), Shape::kSphere, {-1.0f + 1.0f * i, 1.8f, 0}, {1.25f, 0.45f, 0.85f}, Vary(leaves, random, 0.1f),
           {0, 0, 0}, kNear);
  // Leafy bulges on both faces, lighter and darker, so the wall of green has a surface.
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < 8; ++i)
      p.Part(Numbered(side ? "Bulge north" : "Bulge south", i), Shape::kSphere,
             {-1.1f + 0.73f * static_cast<float>(i % 4) + random.Range(-0.15f, 0.15f), i < 4 ? 0.55f : 1.25f, side ? 0.42f : -0.42f},
             {random.Range(0.8f, 1.1f), random.Range(0.7f, 0.9f), 0.2f}, Vary(leaves, random, 0.14f), {0, 0, 0}, kNear);
  return p.Finish(PathOf("Hedge"));
}

// A log cabin of 5 by 4 m with a door on its south side (-Z), a window, a pitched roof and a
// chimney. One can walk in.
MadeFile Cabin() {
  SceneryPiece p("Cabin");
  const Color logs = Hex(0x7A5A3C), dark = Hex(0x5E4430), roof = Hex(0x4A3A30);
  const float wall = 2.6f;
  p.SolidBox("Floor", {0, 0.05f, 0}, {4.8f, 0.1f, 3.8f}, dark);
  p.SolidBox("Wall north", {0, wall * 0.5f, 1.9f}, {5.0f, wall, 0.2f}, logs);
  p.SolidBox("Wall west", {-2.4f, wall * 0.5f, 0}, {0.2f, wall, 3.6f}, logs);
  p.SolidBox("Wall east", {2.4f, wall * 0.5f, 0}, {0.2f, wall, 3.6f}, logs);
  // The door is the gap between the two south walls, x 0.3 to 1.3, and the lintel closes it above
  // y = 2. Moving the door means changing all three boxes and the seams beside it.
  p.SolidBox("Wall south left", {-1.1f, wall * 0.5f, -1.9f}, {2.8f, wall, 0.2f}, logs);
  p.SolidBox("Wall south right", {1.9f, wall * 0.5f, -1.9f}, {1.2f, wall, 0.2f}, logs);
  p.SolidBox("Lintel", {0.8f, 2.3f, -1.9f}, {1.0f, 0.6f, 0.2f}, logs);
  // Log seams on the long walls, proud of them by a finger.
  for (int i = 0; i < 5; ++i) {
    const float y = 0.45f + 0.45f * i;
    p.Part(Numbered("Seam north", i), Shape::kBox, {0, y, 2.01f}, {5.0f, 0.05f, 0.02f}, dark, {0, 0, 0}, kNear);
    p.Part(Numbered("Seam south", i), Shape::kBox, {-1.1f, y, -2.01f}, {2.8f, 0.05f, 0.02f}, dark, {0, 0, 0}, kNear);
  }
  // A panel laid on the outside of the east wall; the wall behind it has no hole and still blocks.
  p.Part("Window", Shape::kBox, {2.51f, 1.5f, 0.3f}, {0.04f, 0.7f, 0.9f}, Hex(0x2A2E33), {0, 0, 0}, kNear);
  // Lies on the inner face of the north wall, straight across from the door.
  p.Part("Door shadow", Shape::kBox, {0.8f, 1.0f, 1.79f}, {1.0f, 2.0f, 0.02f}, Hex(0x3A2C20), {0, 0, 0}, kNear);
  // The gable ends in two steps under the roof.
  for (int side = 0; side < 2; ++side) {
    const float x = side ? 2.4f : -2.4f;
    p.SolidBox(Numbered("Gable low", side), {x, wall + 0.22f, 0}, {0.2f, 0.45f, 3.0f}, logs);
    p.SolidBox(Numbered("Gable high", side), {x, wall + 0.67f, 0}, {0.2f, 0.45f, 1.5f}, logs);
  }
  const float pitch = 30, halfDepth = 2.3f;
  // Height gained from eave to ridge: 2.3 * tan 30 = 1.33. The gable steps above are sized to
  // reach just about the roof's underside, so a new pitch or depth calls for new steps.
  const float rise = halfDepth * std::tan(pitch / kDegrees);
  for (int side = 0; side < 2; ++side) {
    // Half of `halfDepth`, which puts each slab's centre midway between ridge and eave. Along the
    // slope the slab measures 2.3 / cos 30 = 2.66, and the opposite signs of the pitch make both
    // slabs fall outward.
    const float z = side ? 1.15f : -1.15f;
    p.SolidBox(Numbered("Roof", side), {0, wall + rise * 0.5f + 0.08f, z}, {5.6f, 0.15f, halfDepth / std::cos(pitch / kDegrees)},
               roof, {side ? pitch : -pitch, 0, 0});
  }
  p.SolidBox("Chimney", {1.6f, wall + 1.1f, 0.9f}, {0.5f, 2.2f, 0.5f}, Hex(0x77726A));
  return p.Finish(PathOf("Cabin"));
}

// A wall of rock 8 m wide in columns of broken height, for a mountain's foot.
MadeFile Cliff() {
  SceneryPiece p("Cliff");
  SceneryRandom random(900);
  const Color rock = Hex(0x75716A);
  for (int i = 0; i < 4; ++i) {
    const float tall = random.Range(4.0f, 6.5f), deep = random.Range(2.5f, 4.0f);
    const float x = -3.0f + 2.0f * i;
    // The centre follows the depth so that every column's front face lies at z = -1 and the
    // differences go to the back. A width of 2.05 at a spacing of 2 lets neighbours overlap,
    // leaving no slits.
    p.SolidBox(Numbered("Column", i), {x, tall * 0.5f, deep * 0.5f - 1.0f}, {2.05f, tall, deep}, Vary(rock, random, 0.1f));
    p.Part(Numbered("Ledge", i), Shape::kBox, {x + random.Range(-0.3f, 0.3f), tall * random.Range(0.4f, 0.7f), -1.1f},
           {random.Range(1.0f, 1.8f), 0.35f, 0.5f}, Vary(rock, random, 0.12f), {0, 0, 0}, kNear);
  }
  p.Part("Moss", Shape::kBox, {0, 0.15f, -1.25f}, {8.0f, 0.3f, 0.5f}, Hex(0x58663A), {0, 0, 0}, kNear);
  return p.Finish(PathOf("Cliff"));
}

// A rock slope rising 4 m over 9 m toward +Z, walkable at 24 degrees.
MadeFile RockSlope() {
  SceneryPiece p("RockSlope");
  const float angle = 24, length = 10;
  const float t = angle / kDegrees;
  // The box is centred half its length up the incline, then lowered by 0.45, close to half its
  // thickness times cos 24 (0.457). This brings the lower edge of the walking surface to the
  // ground, so there is no lip to step over.
  p.SolidBox("Slope", {0, std::sin(t) * length * 0.5f - 0.45f, std::cos(t) * length * 0.5f}, {6.0f, 1.0f, length},
             Hex(0x7B766D), {-angle, 0, 0});
  p.Part("Scree", Shape::kSphere, {-2.2f, 0.2f, 1.0f}, {1.2f, 0.6f, 1.0f}, Hex(0x6B675F), {0, 0, 0}, kNear);
  p.Part("Scree 2", Shape::kSphere, {2.4f, 0.25f, 2.0f}, {1.0f, 0.5f, 1.3f}, Hex(0x827D74), {0, 0, 0}, kNear);
  return p.Finish(PathOf("RockSlope"));
}

}  // namespace

// Within a kind, the number selects both the file name and the random start, so raising a count
// adds files and leaves the earlier ones as they are.
std::vector<MadeFile> SceneryMaker::MakeAll() {
  std::vector<MadeFile> files;
  for (int n = 0; n < 4; ++n) files.push_back(Conifer(n));
  for (int n = 0; n < 4; ++n) files.push_back(Broadleaf(n));
  for (int n = 0; n < 3; ++n) files.push_back(DeadTree(n));
  for (int n = 0; n < 3; ++n) files.push_back(Bush(n));
  for (int n = 0; n < 3; ++n) files.push_back(Rock("Rock", n, 0.9f));
  for (int n = 0; n < 2; ++n) files.push_back(Rock("Boulder", n, 2.2f));
  for (int n = 0; n < 2; ++n) files.push_back(FallenLog(n));
  for (int n = 0; n < 2; ++n) files.push_back(Stump(n));
  files.push_back(WatchTower());
  files.push_back(FenceSection());
  files.push_back(Hedge());
  files.push_back(Cabin());
  files.push_back(Cliff());
  files.push_back(RockSlope());
  return files;
}

}  // namespace vaultmire
