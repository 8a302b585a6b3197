/*
 * Draws each subject in an engine of its own, checks the result and tiles it onto one sheet. Run
 * stages a sky, ground and camera, makes the subject from its template, isolates the wanted part
 * and fits the camera to the drawn bounds. It then captures the scene three times: without the
 * subject, with it, and with it again under shadows. The first two feed the coverage check, the
 * third is the picture saved. A subject that fails is counted and the run goes on to the next.
 */
#include "app/Gallery.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneDescription.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/math/Rotation.h"
#include "engine/render-model/Atmosphere.h"
#include "engine/render-model/Camera.h"
#include "engine/render-model/MeshLibrary.h"
#include "engine/render-model/MeshRenderer.h"
#include "game/core/GameLayers.h"
#include "render/OffscreenCapture.h"

namespace vaultmire {
namespace {

namespace fs = std::filesystem;
using vm::Vector3;

// In degrees. The picture is square, so the same angle holds across and up.
constexpr float kFieldOfView = 40;
// Unit length, so that Frame can scale it by a distance.
const Vector3 kFromSubject = glm::normalize(Vector3(0.55f, 0.32f, 0.78f));  // front right, a little above
// Three channels that each differ by 8 reach it (8 + 8 + 8 = 24); a sum of 23 still counts as
// background.
constexpr int kDifference = 24;  // summed over the three channels, where the subject is said to show

// The guns live in the player's template, one child each.
constexpr const char* kGuns[][2] = {{"Gun_Pistol", "RecoilLayer/Main Camera/Gun_Animator/PistolHolder/fps_pisla/Pistol"},
                                    {"Gun_Shotgun", "RecoilLayer/Main Camera/Gun_Animator/ShotgunHolder/fps_shotgun/Shotgun"},
                                    {"Gun_Rifle", "RecoilLayer/Main Camera/Gun_Animator/RifleHolder/fps_ak47/Rifle"},
                                    {"Gun_Sniper", "RecoilLayer/Main Camera/Gun_Animator/fps_sniper/Rifle"}};

// The enemies' guns, as the soldier holds them.
constexpr const char* kEnemyGuns[][2] = {{"EnemyGun_Rifle", "Body/Hands/Rifle"},
                                         {"EnemyGun_MachineGun", "Body/Hands/MachineGun"},
                                         {"EnemyGun_RocketLauncher", "Body/Hands/RocketLauncher"}};

std::vector<std::string> JsonFilesUnder(const fs::path& contentDir, const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  // A folder that cannot be opened sets ec and gives an end iterator, so the loop is skipped and
  // the list stays empty.
  for (const auto& entry : fs::directory_iterator(contentDir / folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      found.push_back(folder + "/" + entry.path().filename().string());
  // Directory iteration promises no order; sorting keeps each subject's place on the sheet the
  // same from run to run.
  std::sort(found.begin(), found.end());
  return found;
}

void Stage(vm::Engine& engine) {
  vm::Scene& scene = engine.scene();
  vm::SceneObject& sky = scene.CreateObject("Gallery sky");
  auto* atmosphere = sky.AddComponent<vm::Atmosphere>();
  atmosphere->towardSun = {0.5f, 0.8f, 0.45f};
  atmosphere->fogStart = 200;
  atmosphere->fogEnd = 600;
  vm::SceneObject& ground = scene.CreateObject("Gallery ground");
  // The drop of half a unit goes with the height of 1: the top of the box comes out at y = 0, the
  // level Run rests subjects on.
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.transform().SetLocalScale({400, 1, 400});
  auto* drawn = ground.AddComponent<vm::MeshRenderer>();
  drawn->SetSharedMesh(vm::MeshLibrary::Find("primitive:box"));
  drawn->color = {0.42f, 0.45f, 0.36f, 1};
}

// The walk up the parents starts at t itself, so a transform is within itself; without that,
// Isolate would hide a renderer sitting on the shown part.
bool Within(const vm::Transform& t, const vm::Transform& root) {
  for (const vm::Transform* at = &t; at; at = at->parent())
    if (at == &root) return true;
  return false;
}

// Shows only `part` of the subject (and makes it active), and stops the subject's own cameras.
vm::Transform* Isolate(vm::SceneObject& subject, const std::string& part) {
  for (vm::Camera* camera : subject.GetComponentsInChildren<vm::Camera>(true)) camera->SetEnabled(false);
  // The whole subject is wanted, so no renderer is switched off.
  if (part.empty()) return &subject.transform();
  vm::Transform* shown = subject.transform().Find(part);
  if (!shown) return nullptr;
  // An object shows only if its parents are active too, so the whole chain up to the root is
  // switched on.
  for (vm::Transform* at = shown; at; at = at->parent()) at->object().SetActive(true);
  for (auto* renderer : subject.GetComponentsInChildren<vm::MeshRendererBase>(true))
    if (!Within(renderer->transform(), *shown)) renderer->SetEnabled(false);
  return shown;
}

// World box around everything drawn under root. When nothing is, it is a box of no size at root's
// position, which Frame's smallest radius copes with.
vm::Bounds DrawnBounds(const vm::Transform& root) {
  vm::Bounds bounds{root.position(), {0, 0, 0}};
  bool first = true;
  for (auto* renderer : root.object().GetComponentsInChildren<vm::MeshRendererBase>()) {
    // Disabled renderers include those Isolate hid; counting them would fit the camera to the
    // whole player instead of the gun.
    if (!renderer->enabled() || !renderer->sharedMesh() || !renderer->DrawnAt(0)) continue;
    const vm::Bounds b = renderer->worldBounds();
    // The first box replaces the placeholder. Growing the placeholder instead would pull root's
    // origin into the bounds, even where nothing is drawn there.
    if (first) bounds = b;
    bounds.Encapsulate(b.min());
    bounds.Encapsulate(b.max());
    first = false;
  }
  return bounds;
}

// From the front right and a little above; a part (a gun) from its own right side, upright.
void Frame(vm::Camera& camera, const vm::Bounds& bounds, const vm::Transform* side = nullptr) {
  const Vector3 from = side ? glm::normalize(side->right() + side->up() * 0.2f) : kFromSubject;
  const Vector3 up = side ? side->up() : Vector3(0, 1, 0);
  // Radius of a sphere round the box, so the fit holds from any direction; the minimum keeps the
  // distance above zero for empty bounds.
  const float radius = std::max(glm::length(bounds.extents), 0.05f);
  // A sphere of radius r touches the sides of a view with a half angle of 20 degrees at r / sin
  // 20, about 2.92 r; the factor adds 8 percent of room, making about 3.16 r.
  const float distance = radius / std::sin(glm::radians(kFieldOfView * 0.5f)) * 1.08f;
  camera.fieldOfView = kFieldOfView;
  // Half a radius in front of the sphere: for radius 1 the distance is about 3.16 and the near
  // plane about 1.66.
  camera.nearClip = std::max(distance - radius * 1.5f, 0.02f);
  camera.farClip = distance + 500;
  camera.transform().SetPosition(bounds.center + from * distance);
  camera.transform().SetRotation(vm::LookRotation(-from, up));
}

// Both images must be the same size: the loops run over `with` and read `without` at the same
// places.
GalleryCheck Compare(const vm::render::CapturedImage& without, const vm::render::CapturedImage& with) {
  GalleryCheck check;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      const auto a = without.At(x, y), b = with.At(x, y);
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < kDifference) continue;
      ++check.covered;
      if (x == 0 || y == 0 || x == with.width - 1 || y == with.height - 1) check.touchesEdge = true;
    }
  return check;
}

// Each thumbnail pixel the mean of the picture's 2 x 2 below it.
void PlaceThumbnail(std::vector<std::uint8_t>& sheet, int sheetWidth, int column, int row, const vm::render::CapturedImage& image) {
  // 320 / 160 = 2. The picture's side has to be a whole multiple of the thumbnail's, or the pixels
  // left over at the far edges are dropped.
  const int step = image.width / Gallery::kThumbnail;
  for (int y = 0; y < Gallery::kThumbnail; ++y)
    for (int x = 0; x < Gallery::kThumbnail; ++x) {
      int sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < step; ++dy)
        for (int dx = 0; dx < step; ++dx) {
          const auto p = image.At(x * step + dx, y * step + dy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      // Byte offset into the sheet: the first pixel of column 1, row 1 on a sheet 1280 wide is at
      // (160 * 1280 + 160) * 4 = 819840.
      const std::size_t at = ((static_cast<std::size_t>(row * Gallery::kThumbnail + y) * sheetWidth) + column * Gallery::kThumbnail + x) * 4;
      for (int c = 0; c < 4; ++c) sheet[at + c] = static_cast<std::uint8_t>(sum[c] / (step * step));
    }
}

}  // namespace

// One percent of 320 x 320 is 1024 pixels, so 1023 are blank and 1024 are not.
bool GalleryCheck::blank() const { return covered < Gallery::kPicture * Gallery::kPicture / 100; }

// The order here decides each subject's tile. Names have to differ across all the folders, since
// each becomes a file name in the one output folder.
std::vector<GallerySubject> Gallery::Subjects(const fs::path& contentDir) {
  std::vector<GallerySubject> subjects;
  for (const char* folder : {"templates/scenery", "templates/enemies", "templates/allies", "templates/props", "templates/air"})
    for (const std::string& path : JsonFilesUnder(contentDir, folder))
      subjects.push_back({fs::path(path).stem().string(), path, ""});
  for (const auto& gun : kGuns) subjects.push_back({gun[0], "templates/level/Player.json", gun[1]});
  for (const auto& gun : kEnemyGuns) subjects.push_back({gun[0], "templates/enemies/Zombie5_Soldier.json", gun[1]});
  subjects.push_back({"Rocket", "templates/fx/Rocket.json", ""});
  return subjects;
}

int Gallery::Run(const fs::path& outDir, const fs::path& contentDir, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    err << "vaultmire-tool: cannot make " << outDir.string() << ": " << ec.message() << "\n";
    return 1;
  }
  vm::Application::SetScreen(kPicture, kPicture, 160);  // the cameras' aspect
  vm::render::OffscreenCapture capture;
  std::string error;
  if (!capture.Init(kPicture, kPicture, &error)) {
    err << "vaultmire-tool: cannot draw offscreen: " << error << "\n";
    return 3;
  }
  const std::vector<GallerySubject> subjects = Subjects(contentDir);
  // Rounds up, so a part-filled last row gets its space: 30 subjects give (30 + 7) / 8 = 4 rows.
  const int rows = (static_cast<int>(subjects.size()) + kSheetColumns - 1) / kSheetColumns;
  const int sheetWidth = kSheetColumns * kThumbnail;
  // All bytes at 255 make opaque white, which is what stays in tiles past the last subject and in
  // those of subjects that could not be made.
  std::vector<std::uint8_t> sheet(static_cast<std::size_t>(sheetWidth) * rows * kThumbnail * 4, 255);
  int failed = 0;
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    const GallerySubject& subject = subjects[i];
    vm::EngineOptions options;
    options.contentRoot = contentDir;
    // Built anew for each subject and gone at the end of the pass, so no object of one subject is
    // left standing in the next one's picture.
    vm::Engine engine(options);
    GameLayers::Register(engine);
    Stage(engine);
    vm::SceneObject& eye = engine.scene().CreateObject("Gallery camera");
    auto* camera = eye.AddComponent<vm::Camera>();
    camera->depth = -1000;  // before any camera the subject brings, so it decides the detail
    auto loaded = engine.templates().Load(subject.templatePath);
    // Each step gives null when the one before it failed, so the single test of `shown` covers a
    // template that did not load, an object not made and a part not found.
    vm::SceneObject* made = loaded ? vm::CreateFrom(**loaded, {0, 0, 0}, vm::Quaternion(1, 0, 0, 0)) : nullptr;
    vm::Transform* shown = made ? Isolate(*made, subject.part) : nullptr;
    if (!shown) {
      out << subject.name << ": cannot be made from " << subject.templatePath << (loaded ? "" : ": " + loaded.error()) << "\n";
      ++failed;
      continue;
    }
    // Standing on the ground, whatever height the template puts its origin at.
    const float below = DrawnBounds(*shown).min().y;
    // Only lifts: a lowest point at -0.3 raises the subject by 0.3, while one above the ground
    // stays where it is. A part is left alone, as it is framed from its own side.
    if (subject.part.empty() && below < 0) made->transform().SetPosition(made->transform().position() - Vector3(0, below, 0));
    // The bounds are measured again because the lift has moved them.
    Frame(*camera, DrawnBounds(*shown), subject.part.empty() ? nullptr : shown);
    made->SetActive(false);
    // Shadows are off for the compared pair, or the subject's shadow on the ground would count as
    // coverage and could reach the edge.
    vm::Settings::SetInt(vm::Atmosphere::kShadowsSetting, 0);
    const vm::render::CapturedImage without = capture.Capture(engine);
    made->SetActive(true);
    const vm::render::CapturedImage with = capture.Capture(engine);
    // Back on for the saved picture; the setting is left at 1 whatever it was before.
    vm::Settings::SetInt(vm::Atmosphere::kShadowsSetting, 1);
    const vm::render::CapturedImage& picture = capture.Capture(engine);
    const GalleryCheck check = Compare(without, with);
    const fs::path file = outDir / (subject.name + ".png");
    stbi_write_png(file.string().c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
    PlaceThumbnail(sheet, sheetWidth, static_cast<int>(i) % kSheetColumns, static_cast<int>(i) / kSheetColumns, picture);
    const bool bad = check.blank() || check.touchesEdge;
    // A blank or clipped picture is still saved and placed on the sheet, where it can be looked
    // at; it only adds one to the failures.
    failed += bad;
    out << file.generic_string() << ": " << check.covered * 100 / (kPicture * kPicture) << "% covered"
        << (check.blank() ? ", BLANK" : "") << (check.touchesEdge ? ", CLIPPED" : "") << "\n";
  }
  const fs::path sheetFile = outDir / "contact-sheet.png";
  stbi_write_png(sheetFile.string().c_str(), sheetWidth, rows * kThumbnail, 4, sheet.data(), sheetWidth * 4);
  out << "wrote " << subjects.size() << " picture(s) and " << sheetFile.generic_string() << (failed ? ": " : "")
      << (failed ? std::to_string(failed) + " failed" : "") << "\n";
  return failed ? 1 : 0;
}

}  // namespace vaultmire
