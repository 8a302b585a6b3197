#pragma once
// Private to the scene loader: how a reference path waits in an ObjectPath until SceneLoader::Build
// resolves it.
//
// One object of a template copy can hold values written in two files (the template's own fields and
// the overrides of the file that placed it), and each file's paths start at its own root. So the
// reader stores, with each path, where it starts:
//   "/A/B"     written in a scene: from the first root object named A
//   "A/B"      written in a template for its own objects: from the innermost template copy root
//              above (or at) the object holding the field; "" names that root
//   "../A/B"   written in a template as an override into a template it contains: first climb one
//              parent per "../" from that innermost copy root, up to the writing template's root
// Written paths may neither start with "/" nor contain "..", so the two forms cannot be confused.

#include <string>
#include <string_view>
#include <vector>

namespace vm {

struct StoredReference {
  bool fromScene = false;  // from the scene's roots; otherwise from the innermost template copy root
  int ups = 0;             // parents to climb from that root first
  std::string_view names;  // the path as written: "A/B", or "" / "." for the starting object
};

std::string StoreSceneReference(std::string_view written);
std::string StoreTemplateReference(std::string_view written, int ups);
StoredReference ReadStoredReference(std::string_view stored);

// The names along a path; empty and "." segments are left out, so "" and "." give none.
std::vector<std::string_view> PathNames(std::string_view path);

}  // namespace vm
