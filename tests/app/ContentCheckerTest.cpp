// The content checker on small content folders: what it reports, and the tool's exit status.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ContentChecker.h"
#include "engine/io/Log.h"
#include "tests/app/RunProgram.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/engine/render-model/TextureFiles.h"

namespace {

namespace fs = std::filesystem;
// level_ok.json in this folder is the base scene that several tests edit as text. The folders
// nowave, lookups, broken and nodes are each checked as a content root of their own.
const fs::path kCheckerData = fs::path(VAULTMIRE_TEST_DATA) / "checker";

// Runs the whole checker over one content root and keeps the text of each problem in the order
// reported. An empty result means that nothing was found.
std::vector<std::string> Check(const fs::path& root) {
  std::vector<std::string> texts;
  for (const auto& p : vaultmire::ContentChecker(root).CheckAll()) texts.push_back(p.text);
  return texts;
}

// Matches a fragment anywhere in any one text, so it cannot show that there were no further
// reports. The tests therefore mostly pair it with a comparison of the number of problems.
bool AnyHas(const std::vector<std::string>& texts, const std::string& fragment) {
  for (const auto& t : texts)
    if (t.find(fragment) != std::string::npos) return true;
  return false;
}

// Gives an empty string for an empty list, so comparing the result with "" checks that there are
// no problems and, when there are some, prints them all in the failure.
std::string Joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const auto& t : texts) all += t + "\n";
  return all;
}

// This reads the real content folder, so an edit to a shipped scene or template can fail it
// without any change to code; the failure lists the problems.
TEST(ContentChecker, ShippedContentIsClean) { EXPECT_EQ(Joined(Check(VAULTMIRE_CONTENT_DIR)), ""); }

TEST(ContentChecker, ALevelSceneBuiltFromTheShippedTemplatesHasEverythingTheGameLooksUp) {
  vm::io_test::TempFolder content;
  // The shipped scenes are left out, so the scene added below is the only one checked. The copied
  // templates are checked along with it, as files of their own.
  for (const char* folder : {"templates", "textures"})
    fs::copy(fs::path(VAULTMIRE_CONTENT_DIR) / folder, content / folder, fs::copy_options::recursive);
  // copy_file does not create the folder it copies into, so the folder has to exist first.
  fs::create_directories(content / "scenes");
  fs::copy_file(kCheckerData / "level_ok.json", content / "scenes/level_ok.json");
  EXPECT_EQ(Joined(Check(content.path())), "");
}

// An enemy without a ragdoll and a "grenade" without a fuse: once given, neither comes back.
TEST(ContentChecker, ReportsPooledTemplatesThatCannotComeBackToThePool) {
  vm::io_test::TempFolder content;
  for (const char* folder : {"templates", "textures"})
    fs::copy(fs::path(VAULTMIRE_CONTENT_DIR) / folder, content / folder, fs::copy_options::recursive);
  // This enemy is valid as a template but has a BodyPartHealth alone, so the only thing to report
  // is the EnemyRagdoll it lacks once a pool names it.
  vm::io_test::TempFolder::WriteBytes(content / "templates/enemies/Stuck.json",
                                      R"({"template": {"name": "Stuck", "components": [{"type": "BodyPartHealth"}]}})");
  std::string scene = vm::io_test::TempFolder::ReadBytes(kCheckerData / "level_ok.json");
  const std::string last = R"({"template": "templates/level/Trees.json"})";
  // The new object goes in right after the last one of the base scene. The text has to stand in
  // level_ok.json exactly as written here, spaces included: when find fails it returns npos, and
  // replace then throws out_of_range.
  scene.replace(scene.find(last), last.size(), last + R"(,
  {"name": "Pool", "components": [{"type": "LevelPool", "fields": {
    "grenadeTemplate": "templates/pool/GunBlood.json",
    "enemyTemplates": ["templates/enemies/Zombie0_Walker.json", "templates/enemies/Stuck.json"]}}]})");
  fs::create_directories(content / "scenes");
  vm::io_test::TempFolder::WriteBytes(content / "scenes/pooled.json", scene);
  const auto problems = Check(content.path());
  // The pool also names the walking zombie, which is not reported; the count of two below holds
  // the checker to that.
  const std::vector<std::string> expected{
      "pooled template \"templates/enemies/Stuck.json\" has no EnemyRagdoll",
      "pooled template \"templates/pool/GunBlood.json\" has no ThrownGrenade",
  };
  for (const auto& e : expected) EXPECT_TRUE(AnyHas(problems, e)) << e << "\n" << Joined(problems);
  EXPECT_EQ(problems.size(), expected.size()) << Joined(problems);
}

// A level script's declaration against its scene: each row is one scene, its script's declaration
// (CheckerLevel lists it in fields) and what the checker says of it.
constexpr const char* kCompanion = R"(,
  {"template": "templates/allies/CompanionMale.json", "name": "Guide",
   "overrides": {"Armed": {"ArmedCompanion": {"waypoints": ["Route/WP 1", "Route/WP 2"]}}}},
  {"name": "Route", "children": [{"name": "WP 1", "position": [0, 1, 5]}, {"name": "WP 2", "position": [0, 1, 10]}]})";
// The same companion and two-point route as above, with only patrolOn added, so a difference in
// the reports can come from the patrol alone. The text starts with a comma because it is put after
// the last object of a scene.
constexpr const char* kPatrollingCompanion = R"(,
  {"template": "templates/allies/CompanionMale.json", "name": "Guide",
   "overrides": {"Armed": {"ArmedCompanion": {"waypoints": ["Route/WP 1", "Route/WP 2"], "patrolOn": true}}}},
  {"name": "Route", "children": [{"name": "WP 1", "position": [0, 1, 5]}, {"name": "WP 2", "position": [0, 1, 10]}]})";

TEST(ContentChecker, HoldsEachLevelScriptsDeclarationToItsScene) {
  // The rows share one content folder: all the scenes are written first, then checked in a single
  // run, and the file name in each report tells which row it belongs to.
  vm::io_test::TempFolder content;
  for (const char* folder : {"templates", "textures"})
    fs::copy(fs::path(VAULTMIRE_CONTENT_DIR) / folder, content / folder, fs::copy_options::recursive);
  const std::string base = vm::io_test::TempFolder::ReadBytes(kCheckerData / "level_ok.json");
  const std::string script = R"({"type": "CheckerLevel"})";
  // The same template listed twice gives the pool two enemy types, 0 and 1, which makes type 2 the
  // first one past its end.
  const std::string pool = R"(,
  {"name": "Pool", "components": [{"type": "LevelPool", "fields": {
    "enemyTemplates": ["templates/enemies/Zombie0_Walker.json", "templates/enemies/Zombie0_Walker.json"]}}]})";
  // Supplies the tagged point that enemies are sent from, the object for group spawn point 0, and
  // a "Buddy" that is switched off. The row "held" declares that Buddy and expects no report, so
  // an inactive object counts as present here.
  const std::string points = R"(,
  {"name": "Respawn 0", "tag": "Respawn"}, {"name": "Group 0"}, {"name": "Buddy", "active": false})";
  struct Case {
    const char* scene;
    const char* declaration;  // CheckerLevel's fields
    bool withPool;
    bool withPoints;
    std::vector<std::string> expected;
    const char* companion = "";  // more objects: a companion and its route
  };
  // The part shared by the reports, from the colon after the file name to the space after the
  // object's name. The patrolling row cuts off that last space because its text goes on with a
  // colon.
  const std::string lead = ": level script CheckerLevel on \"Game Manager\" ";
  // Each failing row breaks one thing and expects one report. In "route_too_short" the script
  // reacts to waypoints 1 and 4 on a route of two points, so 1 passes and only 4 is reported. In
  // "no_companion" the script names no friends, so there is nobody to walk to waypoint 1.
  const Case cases[] = {
      {"held", R"("declaredEnemyTypes": [0, 1], "declaredGroupSpawnPoints": [0], "declaredObjects": ["Buddy", "Player"],
                  "groupSpawnPoints": ["Group 0"])", true, true, {}},
      {"nothing_declared", R"("levelNumber": 1)", false, false, {}},
      {"type_past_the_pool", R"("declaredEnemyTypes": [1, 2])", true, true,
       {"held_not" + lead + "sends enemy type 2, which the pool's enemyTemplates do not hold"}},
      {"no_pool", R"("declaredEnemyTypes": [0])", false, true,
       {"no_pool.json" + lead + "sends enemy type 0, and the scene has no LevelPool"}},
      {"group_point_unset", R"("declaredGroupSpawnPoints": [0, 1], "groupSpawnPoints": ["Group 0"])", true, true,
       {"group_point_unset.json" + lead + "uses group spawn point 1, which groupSpawnPoints does not set"}},
      {"object_missing", R"("declaredObjects": ["Buddy", "sniperBuddy"])", true, true,
       {"object_missing.json" + lead + "finds \"sniperBuddy\": the scene has no such object"}},
      {"nowhere_to_send", R"("declaredEnemyTypes": [0])", true, false,
       {"nowhere_to_send.json" + lead + "sends enemies, and the scene has no object tagged \"Respawn\" to send them from"}},
      {"route_long_enough", R"("declaredWaypoints": [1, 2], "friends": ["Guide"])", true, true, {}, kCompanion},
      {"route_too_short", R"("declaredWaypoints": [1, 4], "friends": ["Guide"])", true, true,
       {"held_not" + lead + "reacts to waypoint 4, and the companion's route has 2 point(s)"}, kCompanion},
      {"no_companion", R"("declaredWaypoints": [1])", true, true,
       {"held_not" + lead + "reacts to waypoint 1, and friends[0] has no ArmedCompanion on its first child to walk there"}},
      {"patrolling", R"("declaredWaypoints": [2], "friends": ["Guide"])", true, true,
       {"held_not" + lead.substr(0, lead.size() - 1) + ": the companion patrols its route, so its waypoints come round again"},
       kPatrollingCompanion},
  };
  fs::create_directories(content / "scenes");
  for (const Case& c : cases) {
    std::string scene = base;
    // The script's bare entry in the base scene is exchanged for one with the row's declaration as
    // its fields. As with the objects added below, the text must match level_ok.json exactly or
    // replace throws.
    scene.replace(scene.find(script), script.size(), R"({"type": "CheckerLevel", "fields": {)" + std::string(c.declaration) + "}}");
    const std::string last = R"({"template": "templates/level/Trees.json"})";
    scene.replace(scene.find(last), last.size(), last + (c.withPool ? pool : "") + (c.withPoints ? points : "") + c.companion);
    vm::io_test::TempFolder::WriteBytes(content / "scenes" / (std::string(c.scene) + ".json"), scene);
  }
  const auto problems = Check(content.path());
  std::size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    for (std::string e : c.expected) {
      // "held_not" is 8 characters long and is exchanged for the row's own file name, so
      // "held_not: level script ..." is looked up as "type_past_the_pool.json: level script ..."
      // in that row.
      if (e.rfind("held_not", 0) == 0) e = std::string(c.scene) + ".json" + e.substr(8);
      EXPECT_TRUE(AnyHas(problems, e)) << e << "\n" << Joined(problems);
      ++expected;
    }
  }
  // The rows that expect nothing are checked only here: eight rows expect one report each, so a
  // ninth from any scene fails the comparison.
  EXPECT_EQ(problems.size(), expected) << Joined(problems);
}

// A stage's spawn band needs three "Respawn" points strictly inside it, measured from where it is
// fought, among the points it draws on. The player starts at (0, 1, 0); the band is 10-20 m.
TEST(ContentChecker, HoldsEverySpawnBandToThreePointsInsideIt) {
  vm::io_test::TempFolder content;
  for (const char* folder : {"templates", "textures"})
    fs::copy(fs::path(VAULTMIRE_CONTENT_DIR) / folder, content / folder, fs::copy_options::recursive);
  const std::string base = vm::io_test::TempFolder::ReadBytes(kCheckerData / "level_ok.json");
  // Builds one tagged spawn point as JSON. Its height is fixed at 1, the height of the player's
  // start, so x and z alone decide how far away it is.
  const auto at = [](const char* name, int x, int z) {
    return std::string(R"({"name": ")") + name + R"(", "tag": "Respawn", "position": [)" + std::to_string(x) + ", 1, " +
           std::to_string(z) + "]}";
  };
  // Three points 15 m from the player's start, one 25 m off.
  const std::string ring = at("East", 15, 0) + ", " + at("North", 0, 15) + ", " + at("West", -15, 0) + ", " + at("Far", 25, 0);
  // The band is written in squared metres, 100 for 10 m and 400 for 20 m. A point 15 m off counts
  // as 225 and lies inside, one 25 m off as 625 and lies outside, and one exactly 20 m off is on
  // the limit at 400.
  struct Case {
    const char* scene;
    const char* band;     // CheckerLevel's band fields
    std::string objects;  // the spawn points and whatever holds them
    int inside;           // what the checker counts; 3 and more: nothing reported
    const char* round = "the player's start";
  };
  // For "round_a_waypoint" the distances are taken from (0, 1, 10) as well: North is 5 m away
  // (25), East and West come to 15² + 10² = 325, and Far to 725, so two are inside, while the
  // player's start still has its three. In "another_area" only Area A is drawn on, and its one
  // point is 3 m from the start, so the ring in Area B does not help.
  const Case cases[] = {
      {"three_inside", R"("declaredBand": [100, 400], "declaredBandFrom": [0])", ring, 3},
      // A point on a limit is not inside: the band excludes both.
      {"one_on_the_limit", R"("declaredBand": [100, 400], "declaredBandFrom": [0])",
       at("East", 15, 0) + ", " + at("North", 0, 15) + ", " + at("Edge", 20, 0), 2},
      // From the companion's second waypoint, 10 m up the route, North is too near.
      {"round_a_waypoint", R"("declaredBand": [100, 400], "declaredBandFrom": [0, 2], "friends": ["Guide"])",
       ring + kCompanion, 2, "the companion's waypoint 2"},
      {"another_area", R"("declaredBand": [100, 400], "declaredBandFrom": [0], "declaredBandAreas": [0], "groupSpawnPoints": ["Area A"])",
       R"({"name": "Area A", "children": [)" + at("Near", 3, 0) + R"(]}, {"name": "Area B", "children": [)" + ring + "]}", 0},
      // No areas: the points active at the start.
      {"switched_off", R"("declaredBand": [100, 400], "declaredBandFrom": [0])",
       R"({"name": "Area", "active": false, "children": [)" + ring + "]}", 0},
  };
  fs::create_directories(content / "scenes");
  const std::string script = R"({"type": "CheckerLevel"})";
  const std::string last = R"({"template": "templates/level/Trees.json"})";
  for (const Case& c : cases) {
    std::string scene = base;
    scene.replace(scene.find(script), script.size(), R"({"type": "CheckerLevel", "fields": {)" + std::string(c.band) + "}}");
    std::string objects = c.objects;
    // The objects follow the last one of the base scene and need a comma before them. Text that
    // brings its own, as kCompanion does, would break the JSON with a second one.
    if (objects.rfind(",", 0) != 0) objects = ", " + objects;
    scene.replace(scene.find(last), last.size(), last + objects);
    vm::io_test::TempFolder::WriteBytes(content / "scenes" / (std::string(c.scene) + ".json"), scene);
  }
  const auto problems = Check(content.path());
  std::size_t reported = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The whole report is rebuilt from the row, count included, so a checker that complains for
    // the right scene but counts the points wrongly still fails.
    const std::string text = std::string(c.scene) + ".json: level script CheckerLevel on \"Game Manager\": " +
                             std::to_string(c.inside) + " spawn point(s) lie in the band 100-400 (10-20 m) round " +
                             c.round + ", and the draw needs at least 3";
    if (c.inside >= 3) {
      // Any report that names this scene would fail the row, not just one about the band.
      EXPECT_FALSE(AnyHas(problems, std::string(c.scene) + ".json")) << Joined(problems);
    } else {
      EXPECT_TRUE(AnyHas(problems, text)) << text << "\n" << Joined(problems);
      ++reported;
    }
  }
  EXPECT_EQ(problems.size(), reported) << Joined(problems);
}

// A campaign script's scene holds the radar and the air-strike button that every spawn and kill is
// told to: the level interface carries both, and a scene without it is reported.
TEST(ContentChecker, ACampaignLevelNeedsTheRadarAndTheAirStrikeButton) {
  vm::io_test::TempFolder content;
  for (const char* folder : {"templates", "textures"})
    fs::copy(fs::path(VAULTMIRE_CONTENT_DIR) / folder, content / folder, fs::copy_options::recursive);
  std::string scene = vm::io_test::TempFolder::ReadBytes(kCheckerData / "level_ok.json");
  const std::string script = R"({"type": "CheckerLevel"})";
  // Only the type of the level script changes, so the two scenes below differ from the base in
  // nothing but the script and, in the second, the interface.
  scene.replace(scene.find(script), script.size(), R"({"type": "FirstLevelProbe"})");
  fs::create_directories(content / "scenes");
  vm::io_test::TempFolder::WriteBytes(content / "scenes" / "with_interface.json", scene);
  const std::string hud = R"({"template": "templates/level/Interface.json"},)";
  // The searched text includes the comma after the object, so removing it leaves a valid list. The
  // scene with the interface has already been written by then.
  scene.replace(scene.find(hud), hud.size(), "");
  vm::io_test::TempFolder::WriteBytes(content / "scenes" / "without_interface.json", scene);
  const auto problems = Check(content.path());
  // The two file names cannot be mistaken for each other in a search, since
  // "without_interface.json" does not contain "with_interface.json". The number of problems is not
  // compared here, so other reports about the missing interface do not matter.
  for (const char* missing : {"Radar", "AirStrikeButton"}) {
    EXPECT_TRUE(AnyHas(problems, std::string("without_interface.json: level script FirstLevelProbe on \"Game Manager\": the scene has no ") + missing))
        << Joined(problems);
    EXPECT_FALSE(AnyHas(problems, std::string("with_interface.json: level script FirstLevelProbe on \"Game Manager\": the scene has no ") + missing))
        << Joined(problems);
  }
}

TEST(ContentChecker, ReportsWhatALevelSceneLacksAndOnlyThat) {
  const auto problems = Check(kCheckerData / "nowave");
  // Three ways for a lookup to fail, each with its own wording: the object is not in the scene, it
  // is there but inactive at the start, or it is found below the panel without the component that
  // is needed.
  const std::vector<std::string> expected{
      "nowave.json: object \"Game Manager\", CheckerLevel looks up \"Wave\": the scene has no such object",
      "CheckerLevel looks up \"KillsText\": it is inactive at the start, so it is not found",
      "GameManager looks up \"accuracyN\" below ButtonsHandler.completeMenu: it has no RichTextLabel",
  };
  for (const auto& e : expected) EXPECT_TRUE(AnyHas(problems, e)) << e << "\n" << Joined(problems);
  EXPECT_EQ(problems.size(), expected.size()) << "labels in groups under the panel are found\n" << Joined(problems);
}

// A friend's lookups: its level script across the scene, and its health bar below the panel the
// scene's ButtonsHandler holds for it. A template is checked below what it holds and nothing more,
// and across the scene of a component that holds it ("created.json"); "menu.json" has a game
// manager without a level script, which needs none of its level's objects.
TEST(ContentChecker, ReportsEveryRequiredLookupThatFindsNothingOrTheWrongObject) {
  const auto problems = Check(kCheckerData / "lookups");
  // Reports name an object by its path from the root. The friend inside the squad is therefore
  // "Squad/Friend", and the one placed directly in a scene is "Friend".
  const std::string friendInSquad = "object \"Squad/Friend\", FriendHealth looks up ";
  const std::string friendAlone = "object \"Friend\", FriendHealth ";
  // Each line starts with its file, because the same friend is reported both for squad.json and
  // for the template it comes from. For created.json only the lookup across the scene is listed:
  // the faults below the template's own panels are reported once, under templates/Squad.json.
  const std::vector<std::string> expected{
      "scenes/alone.json: " + friendAlone + "looks up \"Game Manager\": it has no LevelController",
      "scenes/alone.json: " + friendAlone + "looks below ButtonsHandler.healthGuy: the scene has no ButtonsHandler",
      "scenes/created.json: object \"Squad/Friend\" of templates/Squad.json, created in play, FriendHealth looks up "
      "\"Game Manager\": the scene has no such object",
      "scenes/squad.json: " + friendInSquad + "\"Game Manager\": the scene has no such object",
      "scenes/squad.json: " + friendInSquad + "\"Bar\" below ButtonsHandler.healthGuy: it has no Image",
      "scenes/squad.json: " + friendInSquad + "\"Bar\" below ButtonsHandler.healthGirl: there is no such object",
      "scenes/unset.json: " + friendAlone + "looks up \"Game Manager\": the scene has no such object",
      "scenes/unset.json: " + friendAlone + "looks below ButtonsHandler.healthGirl: it is not set",
      "templates/Squad.json: " + friendInSquad + "\"Bar\" below ButtonsHandler.healthGuy: it has no Image",
      "templates/Squad.json: " + friendInSquad + "\"Bar\" below ButtonsHandler.healthGirl: there is no such object",
  };
  for (const auto& e : expected) EXPECT_TRUE(AnyHas(problems, e)) << e << "\n" << Joined(problems);
  EXPECT_EQ(problems.size(), expected.size()) << "one line for a missing ButtonsHandler, none for the menu\n"
                                              << Joined(problems);
}

TEST(ContentChecker, ReportsLoadErrorsOfScenesAndTemplatesPerFile) {
  const auto problems = Check(kCheckerData / "broken");
  // ASSERT rather than EXPECT, so that a wrong number prints the list and stops. One problem
  // belongs to the scene and one to the template, which shows that a file that fails to load does
  // not keep the others from being checked.
  ASSERT_EQ(problems.size(), 2u) << Joined(problems);
  EXPECT_TRUE(AnyHas(problems, "broken.json: object \"Crate\": unknown component type \"NoSuchComponent\""))
      << Joined(problems);
  EXPECT_TRUE(AnyHas(problems, "Dangling.json")) << Joined(problems);
  EXPECT_TRUE(AnyHas(problems, "dangling reference \"Missing\"")) << Joined(problems);
  EXPECT_FALSE(AnyHas(problems, "plain.json")) << "a scene without a level script is not a level";
}

// Nodes carry waypoints that settle 1.3 m up, so P and Q see each other over the 1 m kerb; "Hidden"
// is behind a wall from the others, "Far" is in plain sight 70 m off. A lone node is reported too.
TEST(ContentChecker, ReportsEveryNodeNoOtherNodeReaches) {
  // The whole nodes folder is checked at once: one scene with a single node and one with several.
  // P and Q must not be reported, and since no line here names them, the count of three is what
  // checks that.
  const auto problems = Check(kCheckerData / "nodes");
  const std::vector<std::string> expected{
      "scenes/lonely.json: node \"Lonely\" is the scene's only node",
      "scenes/nodes.json: node \"Hidden\" is seen by no other node within 35 m",
      "scenes/nodes.json: node \"Far\" is seen by no other node within 35 m",
  };
  for (const auto& e : expected) EXPECT_TRUE(AnyHas(problems, e)) << e << "\n" << Joined(problems);
  EXPECT_EQ(problems.size(), expected.size()) << Joined(problems);
}

// Where a level's enemies set out: each row one scene of a level that sends enemies from "Respawn"
// points (and group spawn points where it names them), over a ground, with nodes and walls as the row gives them; the nodes settle 1.3 m up, the
// walls stand 4 m high, and an enemy looks out 1.5 m up.
TEST(ContentChecker, HoldsEverySpawnPointToANodeInClearLineOnTheGraphTheOthersWalk) {
  vm::io_test::TempFolder content;
  for (const char* folder : {"templates", "textures"})
    fs::copy(fs::path(VAULTMIRE_CONTENT_DIR) / folder, content / folder, fs::copy_options::recursive);
  std::string base = vm::io_test::TempFolder::ReadBytes(kCheckerData / "level_ok.json");
  const std::string script = R"({"type": "CheckerLevel"})";
  const std::string last = R"({"template": "templates/level/Trees.json"})";
  // Every row gets a pool with one enemy type, a ground whose top is at height 0 (1 m thick,
  // centred at -0.5), and two nodes 10 m apart on the north side, at z = 5. Without the ground the
  // nodes would have nothing to settle on.
  const std::string level = last + R"(,
  {"name": "Pool", "components": [{"type": "LevelPool", "fields": {"enemyTemplates": ["templates/enemies/Zombie0_Walker.json"]}}]},
  {"name": "Ground", "layer": 16, "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [300, 1, 300]}}]},
  {"name": "N1", "tag": "node", "position": [0, 0.5, 5], "components": [{"type": "WaypointMarker"}]},
  {"name": "N2", "tag": "node", "position": [10, 0.5, 5], "components": [{"type": "WaypointMarker"}]})";
  // The position is passed as ready JSON text. The leading comma lets the results be joined to
  // each other and put after the last object.
  auto spawn = [](const char* name, const char* at) {
    return std::string(R"(,
  {"name": ")") + name + R"(", "tag": "Respawn", "position": )" + at + "}";
  };
  // Across x from -50 to 50, between z = -5.5 and -4.5: it parts what lies north of it from the south.
  const std::string wall = R"(,
  {"name": "Wall", "layer": 16, "position": [0, 2, -5], "components": [{"type": "BoxCollider", "fields": {"size": [100, 4, 1]}}]})";
  // These two nodes stand 25 m south of N1 and N2, within the 35 m that a node can see. Only the
  // wall between them splits the graph, so the same distance without a wall would join it.
  const std::string southNodes = R"(,
  {"name": "S1", "tag": "node", "position": [0, 0.5, -20], "components": [{"type": "WaypointMarker"}]},
  {"name": "S2", "tag": "node", "position": [10, 0.5, -20], "components": [{"type": "WaypointMarker"}]})";
  struct Case {
    const char* scene;
    std::string more;  // spawn points, walls and nodes beside N1 and N2
    std::vector<std::string> expected;
    const char* groups = "";  // the script's groupSpawnPoints, which are spawn areas too
  };
  // In "too_far" the point is 110 m from N2. In "behind_wall" it is about 18 m from N1, near
  // enough, but the wall stands between. "joined_round_the_wall" adds four nodes in steps of 25 m,
  // from N2 by x = 35 to x = 60, past the wall's end at 50, and back to S2, so both sides are one
  // graph again. "group_cut_off" repeats "cut_off" with a group spawn point in place of a tagged
  // one.
  const Case cases[] = {
      {"in_sight", spawn("Respawn A", "[0, 0, 0]") + spawn("Respawn B", "[10, 0, 20]") + wall, {}},
      {"too_far", spawn("Respawn A", "[0, 0, 0]") + spawn("Respawn Far", "[120, 0, 0]"),
       {"too_far.json: spawn point \"Respawn Far\" has no node within 35 m, so its enemies cannot find their way"}},
      {"behind_wall", spawn("Respawn A", "[0, 0, 0]") + spawn("Respawn Hidden", "[5, 0, -12]") + wall,
       {"behind_wall.json: spawn point \"Respawn Hidden\" has no node within 35 m in clear line"}},
      {"cut_off", spawn("Respawn A", "[0, 0, 0]") + spawn("Respawn B", "[10, 0, 0]") + spawn("Respawn South", "[5, 0, -18]") +
                      wall + southNodes,
       {"cut_off.json: spawn point \"Respawn South\" starts on nodes that the node graph of the other spawn points never reaches"}},
      {"joined_round_the_wall", spawn("Respawn A", "[0, 0, 0]") + spawn("Respawn South", "[5, 0, -18]") + wall + southNodes +
                                    R"(,
  {"name": "Round 1", "tag": "node", "position": [60, 0.5, 5], "components": [{"type": "WaypointMarker"}]},
  {"name": "Round 2", "tag": "node", "position": [60, 0.5, -20], "components": [{"type": "WaypointMarker"}]},
  {"name": "Round 3", "tag": "node", "position": [35, 0.5, 5], "components": [{"type": "WaypointMarker"}]},
  {"name": "Round 4", "tag": "node", "position": [35, 0.5, -20], "components": [{"type": "WaypointMarker"}]})",
       {}},
      {"group_cut_off", spawn("Respawn A", "[0, 0, 0]") + spawn("Respawn B", "[10, 0, 0]") + wall + southNodes + R"(,
  {"name": "Group South", "position": [5, 0, -18]})",
       {"group_cut_off.json: spawn point \"Group South\" starts on nodes that the node graph of the other spawn points never reaches"},
       R"(, "declaredGroupSpawnPoints": [0], "groupSpawnPoints": ["Group South"])"},
  };
  fs::create_directories(content / "scenes");
  for (const Case& c : cases) {
    std::string scene = base;
    // Each script declares enemy type 0, so every scene sends enemies and its spawn points matter.
    // The row's groups text starts with a comma because it continues the same list of fields.
    scene.replace(scene.find(script), script.size(),
                  R"({"type": "CheckerLevel", "fields": {"declaredEnemyTypes": [0])" + std::string(c.groups) + "}}");
    scene.replace(scene.find(last), last.size(), level + c.more);
    vm::io_test::TempFolder::WriteBytes(content / "scenes" / (std::string(c.scene) + ".json"), scene);
  }
  const auto problems = Check(content.path());
  std::size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    for (const std::string& e : c.expected) EXPECT_TRUE(AnyHas(problems, e)) << e << "\n" << Joined(problems);
    expected += c.expected.size();
  }
  // The rows that expect nothing, "in_sight" and "joined_round_the_wall", are held to it only by
  // this total of four.
  EXPECT_EQ(problems.size(), expected) << Joined(problems);
}

// Each texture a file names is read as the game would read it: a missing one and one that is no
// image are reported, with the object's path and the field, in the scene and in the template alike.
TEST(ContentChecker, ReportsTexturesThatImagesAndWeaponIconsNameAndThatDoNotLoad) {
  vm::io_test::TempFolder content;
  vm::test::WritePng(content / "textures/hud/ok.png", 4, 4);
  fs::create_directories(content / "templates");
  fs::create_directories(content / "scenes");
  vm::io_test::TempFolder::WriteBytes(content / "textures/hud/text.png", "not an image");
  // Two of these are to be reported: "Gone", although it is inactive, and the third icon of
  // "Shooter", which exists but is no image. An image without a file and the empty entry among the
  // icons name no texture, so they are passed over.
  vm::io_test::TempFolder::WriteBytes(content / "templates/Hud.json", R"({"template": {"name": "Hud", "children": [
    {"name": "Good", "components": [{"type": "Image", "fields": {"spriteFile": "hud/ok.png"}}]},
    {"name": "Plain", "components": [{"type": "Image"}]},
    {"name": "Gone", "active": false, "components": [{"type": "Image", "fields": {"spriteFile": "hud/gone.png"}}]},
    {"name": "Shooter", "components": [{"type": "PlayerGuns", "fields": {"gunImageFiles": ["hud/ok.png", "", "hud/text.png"]}}]}
  ]}})");
  // The scene only places the template, so each of the two faults is reported twice, once for the
  // scene and once for the template file: four in all.
  vm::io_test::TempFolder::WriteBytes(content / "scenes/hud.json", R"({"objects": [{"template": "templates/Hud.json"}]})");
  const auto problems = Check(content.path());
  const std::vector<std::string> expected{
      "scenes/hud.json: object \"Hud/Gone\", Image.spriteFile: texture \"hud/gone.png\"",
      "scenes/hud.json: object \"Hud/Shooter\", PlayerGuns.gunImageFiles: texture \"hud/text.png\"",
      "templates/Hud.json: object \"Hud/Gone\", Image.spriteFile: texture \"hud/gone.png\"",
      "templates/Hud.json: object \"Hud/Shooter\", PlayerGuns.gunImageFiles: texture \"hud/text.png\"",
  };
  for (const auto& e : expected) EXPECT_TRUE(AnyHas(problems, e)) << e << "\n" << Joined(problems);
  EXPECT_EQ(problems.size(), expected.size()) << Joined(problems);
}

TEST(ContentChecker, ReportsAnimatorEventsThatAreMalformedOrCallWhatNoComponentOfTheirObjectHas) {
  vm::io_test::TempFolder content;
  fs::create_directories(content / "scenes");
  fs::create_directories(content / "templates");
  // Events are numbered from 0. Event 0 is correct and shows that LookForHide is registered on
  // Walker, so event 2, which calls it too, is reported for its time alone. Event 1 lacks the last
  // letter of the name. "Legs" holds nothing but an Animator, and the EnemyBehaviour on its parent
  // does not answer for it.
  vm::io_test::TempFolder::WriteBytes(content / "templates/Walker.json", R"({"template": {"name": "Walker",
    "components": [{"type": "EnemyBehaviour"}, {"type": "Animator", "fields": {"events": [
      "Moving at 1 every 2 call LookForHide", "Moving at 1 call LookForHid", "Moving at soon call LookForHide"]}}],
    "children": [{"name": "Legs", "components": [{"type": "Animator", "fields": {"events": ["Moving at 0 call SetCrawl"]}}]}]}})");
  const auto problems = Check(content.path());
  const std::vector<std::string> expected{
      "templates/Walker.json: object \"Walker\", animator event 1 calls \"LookForHid\", which no component of the object registers",
      "templates/Walker.json: object \"Walker\", animator event 2 at \"soon\" is not seconds",
      "templates/Walker.json: object \"Walker/Legs\", animator event 0 calls \"SetCrawl\"",
  };
  for (const auto& e : expected) EXPECT_TRUE(AnyHas(problems, e)) << e << "\n" << Joined(problems);
  EXPECT_EQ(problems.size(), expected.size()) << Joined(problems);
}

TEST(ContentCheckerTool, ExitsZeroWhenCleanOneWithTheListTwoForBadArguments) {
  struct Case {
    std::string args;
    int status;
    std::string says;
  };
  const std::string broken = (kCheckerData / "broken").string();
  const std::string nodes = (kCheckerData / "nodes").string();
  // A row looks for one text, so the same arguments come again where two texts matter: the broken
  // folder must list its problem and also give the total. The totals of 2 and 3 are those the
  // tests of the same folders expect above. "check-contents" is one letter too long, and is
  // refused as unknown instead of being taken for the command it resembles.
  const Case cases[] = {
      {std::string("check-content ") + VAULTMIRE_CONTENT_DIR, 0, "no problems"},
      {"check-content " + broken, 1, "NoSuchComponent"},
      {"check-content " + broken, 1, "2 problem(s)"},
      {"check-content " + nodes, 1, "3 problem(s)"},
      {"", 2, "usage"},
      {"check-contents", 2, "usage"},
      {"check-content a b", 2, "usage"},
      {"check-contents", 2, "unknown command check-contents"},
      {"check-content a b", 2, "unexpected argument b"},
      {"check-content /no/such/folder", 2, "is not a folder"},
  };
  for (const Case& c : cases) {
    // This starts the real executable, so the status is what a shell or build script would see: 0
    // for no problems, 1 when there are some, and 2 when the arguments kept the check from
    // running.
    const auto run = apptest::Launch(VAULTMIRE_TOOL, c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
  }
}

}  // namespace
