// Scene and template files from disk, the template library, and building parsed scenes and
// templates (SceneDescription, ObjectTemplate) into live objects.
// The JSON readers are in SceneFileReader.cpp.

#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFileReader.h"
#include "engine/io/Log.h"

namespace vm {
namespace {

// 64 shifted left by 20 is 67,108,864 bytes. A file of exactly that size is still accepted, as the
// check is for larger ones.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

// Returns the whole file as bytes, or an Error that starts with the file's path. The filesystem
// queries take an error code, so a failing disk query comes back as an Error and not as an
// exception.
Result<std::string> ReadContentFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) return Error{name + ": file not found"};
  // A folder passes the existence check, so it has to be turned away here before its size is asked
  // for.
  if (!std::filesystem::is_regular_file(status)) return Error{name + ": not a file"};
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return Error{name + ": " + error.message()};
  // Checked before reading: a scene or template this big is a wrong file, not content.
  if (size > kMaxFileBytes) return Error{name + ": larger than 64 MiB (" + std::to_string(size) + " bytes)"};
  // Binary mode keeps the byte count equal to file_size; text mode would translate line ends on
  // Windows.
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{name + ": cannot be opened"};
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // Cuts the buffer to what was really read, so a file that shrank after its size was taken leaves
  // no trailing zero bytes in the text.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// Turns a written template path into the key under which the library stores it. Different
// spellings of one path must give one key, or the same template would be loaded twice and the
// self-inclusion check could miss it.
Result<std::string> NormaliseTemplatePath(std::string_view written) {
  const std::filesystem::path path(written);
  if (written.empty()) return Error{"template path is empty"};
  if (path.has_root_path())
    return Error{"template path " + QuotedCut(written) + " is absolute; paths start at the content folder"};
  // Checked on the path as written, before normalising: "a/../b" is refused too, although it would
  // normalise to "b".
  for (const auto& segment : path) {
    if (segment == "..") return Error{"template path " + QuotedCut(written) + " climbs out with \"..\""};
  }
  // "props/./lamp.json" and "props//lamp.json" both become "props/lamp.json", with forward slashes
  // on every platform.
  std::string normal = path.lexically_normal().generic_string();
  // "./" normalises to ".", and "props/" keeps its final slash, so these two tests catch the paths
  // that name a folder by their form.
  if (normal == "." || normal.ends_with('/')) return Error{"template path " + QuotedCut(written) + " names a folder"};
  return normal;
}

// Shows the route of a self-inclusion: loading {"a", "b"} with "a" asked for again gives "a -> b
// -> a".
std::string Chain(const std::vector<std::string>& loading, const std::string& again) {
  std::string text;
  for (const std::string& path : loading) text += path + " -> ";
  return text + again;
}

// The library's read-in-progress list, kept right if a read fails or throws.
class LoadingEntry {
 public:
  LoadingEntry(std::vector<std::string>& loading, std::string path) : loading_(loading) {
    loading_.push_back(std::move(path));
  }
  // Entries nest like the reads they stand for, so the last element is this entry's own.
  ~LoadingEntry() { loading_.pop_back(); }
  LoadingEntry(const LoadingEntry&) = delete;
  LoadingEntry& operator=(const LoadingEntry&) = delete;

 private:
  std::vector<std::string>& loading_;
};

// Builds ObjectDescription trees in two passes: objects, components and plain fields first, then the references,
// once every object they may name exists.
class SceneBuilder {
 public:
  explicit SceneBuilder(Scene& scene) : scene_(scene) {}

  Result<SceneObject*> AddRoot(const ObjectDescription& spec, Transform* parent, bool templateRoot);
  Status ResolveReferences() const;
  // For a copy that failed inside a build someone else will end: its objects must never start.
  void Abandon() const;

 private:
  // Everything here is a pointer into the description, the class data or the scene. The
  // description given to AddRoot must therefore stay alive and unchanged until ResolveReferences
  // has run.
  struct PendingReference {
    Component* component;
    const FieldInfo* field;
    const FieldValue* value;
    const ObjectDescription* holder;
    const ClassInfo* type;
    SceneObject* scope;  // innermost template copy root, or nullptr in the scene itself
  };

  Status CreateTree(const ObjectDescription& spec, Transform* parent, SceneObject* scope, bool templateRoot,
                    SceneObject*& created);
  Status AddComponent(const ComponentDescription& spec, const ObjectDescription& holder, SceneObject& object, SceneObject* scope);
  Result<FieldValue> Resolve(const FieldValue& value, const FieldType& type, SceneObject* scope) const;
  Result<FieldValue> ResolveBinding(const BindingValue& binding, SceneObject* scope) const;
  Result<SceneObject*> FindObject(std::string_view stored, SceneObject* scope) const;
  SceneObject* FindRoot(std::string_view name) const;

  Scene& scene_;
  // Only objects created without a parent, in creation order. Scene paths look up their first name
  // here, not among all objects of the scene.
  std::vector<SceneObject*> roots_;
  std::vector<PendingReference> pending_;
};

std::string Describe(const ObjectDescription& spec) {
  return spec.source.empty() ? "object " + QuotedCut(spec.name) : spec.source;
}

// emplace<T> selects the variant alternative by exact type, so a pointer is stored as that pointer
// type and no implicit conversion can pick another alternative.
template <class T>
FieldValue Holding(T value) {
  FieldValue field;
  field.data.template emplace<T>(std::move(value));
  return field;
}

// These kinds need other objects to exist, so their values wait for the second pass. A list field
// is judged by the same kind, because Resolve uses the field's one type for each element.
bool HoldsReferences(const FieldType& type) {
  return type.kind == FieldKind::Object || type.kind == FieldKind::Component || type.kind == FieldKind::Binding;
}

// Used only for error text; falls back to "referenced" when the field names no component type or
// the registry doesn't know it.
std::string ComponentTypeName(const FieldType& type) {
  const ClassInfo* info = type.componentType ? ComponentRegistry::Find(*type.componentType) : nullptr;
  return info ? info->name : "referenced";
}

// Looks at direct children only. When siblings share a name the first one wins, so a path can't
// reach the later ones.
SceneObject* ChildNamed(const SceneObject& parent, std::string_view name) {
  for (int i = 0, n = parent.childCount(); i < n; ++i)
    if (parent.childObject(i).name() == name) return &parent.childObject(i);
  return nullptr;
}

// Starts with no scope; a template root becomes its own scope inside CreateTree. On failure
// nothing is rolled back here: objects already created stay in the scene for the caller to deal
// with.
Result<SceneObject*> SceneBuilder::AddRoot(const ObjectDescription& spec, Transform* parent, bool templateRoot) {
  SceneObject* root = nullptr;
  Status s = CreateTree(spec, parent, nullptr, templateRoot, root);
  if (!s) return Error{s.error()};
  return root;
}

Status SceneBuilder::CreateTree(const ObjectDescription& spec, Transform* parent, SceneObject* scope, bool templateRoot,
                                SceneObject*& created) {
  SceneObject& object = scene_.CreateObject(spec.name, parent);
  created = &object;
  if (!parent) roots_.push_back(&object);
  object.SetTag(spec.tag);
  object.SetLayer(spec.layer);
  object.SetActive(spec.active);
  object.transform().SetLocalPosition(spec.position);
  object.transform().SetLocalRotation(spec.rotation);
  object.transform().SetLocalScale(spec.scale);
  // A template copy root opens a new scope for itself and everything below it, down to the next
  // copy root. If a house template holds a lamp template, fields on the lamp's root and its bulb
  // start at the lamp, while fields on the house's other objects start at the house.
  SceneObject* innerScope = templateRoot || spec.templateRoot ? &object : scope;
  for (const ComponentDescription& component : spec.components) {
    if (Status s = AddComponent(component, spec, object, innerScope); !s) return s;
  }
  for (const ObjectDescription& child : spec.children) {
    SceneObject* ignored = nullptr;
    if (Status s = CreateTree(child, &object.transform(), innerScope, false, ignored); !s) return s;
  }
  return {};
}

Status SceneBuilder::AddComponent(const ComponentDescription& spec, const ObjectDescription& holder, SceneObject& object,
                                  SceneObject* scope) {
  Component* component = spec.type ? object.AddComponent(*spec.type) : nullptr;
  if (!component)
    return Error{Describe(holder) + ": component " + QuotedCut(spec.type ? spec.type->name : "") + " cannot be added"};
  component->SetEnabled(spec.enabled);
  for (const auto& [field, value] : spec.fields) {
    // Plain values are assigned at once. References are only queued, since their target may be a
    // sibling or a later root that hasn't been created yet.
    if (HoldsReferences(field->type))
      pending_.push_back({component, field, &value, &holder, spec.type, scope});
    else
      field->assign(*component, value);
  }
  return {};
}

// Runs after all the trees exist. It stops at the first failure, so earlier references are already
// assigned by then and the caller has to treat the whole build as failed.
Status SceneBuilder::ResolveReferences() const {
  for (const PendingReference& p : pending_) {
    Result<FieldValue> value = Resolve(*p.value, p.field->type, p.scope);
    if (!value)
      return Error{Describe(*p.holder) + ", component " + QuotedCut(p.type->name) + ", field " + QuotedCut(p.field->name) +
                   ": " + value.error()};
    p.field->assign(*p.component, *value);
  }
  return {};
}

// Lists are resolved element by element with the same field type, and one bad element fails the
// list. For {"A", null, "B/C"} where B has no child C, the error starts with "at index 2: dangling
// reference".
Result<FieldValue> SceneBuilder::Resolve(const FieldValue& value, const FieldType& type, SceneObject* scope) const {
  if (const auto* list = std::get_if<FieldValue::List>(&value.data)) {
    FieldValue resolved{FieldValue::List{}};
    auto& out = std::get<FieldValue::List>(resolved.data);
    for (std::size_t i = 0; i < list->size(); ++i) {
      Result<FieldValue> element = Resolve((*list)[i], type, scope);
      if (!element) return Error{"at index " + std::to_string(i) + ": " + element.error()};
      out.push_back(std::move(element.value()));
    }
    return resolved;
  }
  if (const auto* binding = std::get_if<BindingValue>(&value.data)) return ResolveBinding(*binding, scope);
  const auto* path = std::get_if<ObjectPath>(&value.data);
  if (!path) return value;  // null stays null
  Result<SceneObject*> target = FindObject(path->path, scope);
  if (!target) return Error{target.error()};
  if (type.kind == FieldKind::Object) return Holding(*target);
  // The pick function finds the component of the field's type on the target object, and null means
  // the object has none.
  Component* component = type.pick ? type.pick(**target) : nullptr;
  if (!component)
    return Error{"object " + QuotedCut(ReadStoredReference(path->path).names) + " has no " +
                 QuotedCut(ComponentTypeName(type)) + " component"};
  return Holding(component);
}

// The target must exist and hold something that answers the call, so a misspelt binding fails here
// instead of doing nothing when it is triggered.
Result<FieldValue> SceneBuilder::ResolveBinding(const BindingValue& binding, SceneObject* scope) const {
  Result<SceneObject*> target = FindObject(binding.targetPath, scope);
  if (!target) return Error{target.error()};
  const std::string targetName = QuotedCut(ReadStoredReference(binding.targetPath).names);
  // Tracks whether an eligible component was seen, to choose between the two errors below. With no
  // component name given every component is eligible, so it starts true.
  bool named = binding.component.empty();
  for (const auto& component : (*target)->components()) {
    const ClassInfo* info = component->classInfo();
    if (!info || (!binding.component.empty() && info->name != binding.component)) continue;
    named = true;
    // The first matching component with the method settles it; one without the method doesn't end
    // the search, as a later one may have it.
    if (info->FindMethod(binding.method)) {
      BindingValue resolved = binding;
      // The result keeps the written names and gains the target object; the component found here
      // isn't stored.
      resolved.target = *target;
      return Holding(std::move(resolved));
    }
  }
  if (!named) return Error{"object " + targetName + " has no " + QuotedCut(binding.component) + " component"};
  return Error{"no component of object " + targetName + " has a method " + QuotedCut(binding.method)};
}

// Walks from a start object down the names. "/A/B" finds the root A, then its child B. "../A/B"
// goes from the scope to its parent, then to A and B. An empty path in a template gives the scope
// itself.
Result<SceneObject*> SceneBuilder::FindObject(std::string_view stored, SceneObject* scope) const {
  const StoredReference reference = ReadStoredReference(stored);
  const Error dangling{"dangling reference " + QuotedCut(reference.names) + ": no object at that path"};
  std::vector<std::string_view> names = PathNames(reference.names);
  SceneObject* at = scope;
  if (reference.fromScene || !scope) {
    // The scene has no single starting object, so an empty path names nothing there. The test also
    // guards front() and erase below, which need at least one name.
    if (names.empty()) return dangling;
    at = FindRoot(names.front());
    names.erase(names.begin());
  } else {
    // Climbing past a top-level object leaves null, which ends as a dangling reference.
    for (int i = 0; at && i < reference.ups; ++i) at = at->parentObject();
  }
  for (auto name = names.begin(); at && name != names.end(); ++name) at = ChildNamed(*at, *name);
  if (!at) return dangling;
  return at;
}

SceneObject* SceneBuilder::FindRoot(std::string_view name) const {
  const auto found = std::find_if(roots_.begin(), roots_.end(), [&](SceneObject* r) { return r->name() == name; });
  return found == roots_.end() ? nullptr : *found;
}

void SceneBuilder::Abandon() const {
  for (SceneObject* root : roots_) {
    root->SetActive(false);
    scene_.Destroy(*root);
  }
}

Error NotBuilding(std::string_view what) {
  return Error{std::string(what) + ": the scene is not building (call Scene::BeginBuild first)"};
}

// Passes true for the template root, so the copy's own paths start at its root, and resolves them
// straight away, before anything else is added to this builder.
Result<SceneObject*> BuildCopy(SceneBuilder& builder, const ObjectTemplate& objectTemplate, Transform* parent) {
  Result<SceneObject*> root = builder.AddRoot(objectTemplate.root(), parent, true);
  if (!root) return root;
  if (Status s = builder.ResolveReferences(); !s) return Error{s.error()};
  return root;
}

}  // namespace

// ---- template library ------------------------------------------------------------------------------

TemplateLibrary::TemplateLibrary(std::filesystem::path contentRoot) : contentRoot_(std::move(contentRoot)) {}

// Each template is parsed once and then served from the cache. Parsing gets this library, so a
// template can load those it contains through this same function; loading_ is what stops a cycle
// from recursing without end.
Result<const ObjectTemplate*> TemplateLibrary::Load(std::string_view path) {
  Result<std::string> key = NormaliseTemplatePath(path);
  if (!key) return Error{key.error()};
  if (const auto found = loaded_.find(*key); found != loaded_.end()) return found->second.get();
  if (std::find(loading_.begin(), loading_.end(), *key) != loading_.end())
    return Error{"template " + QuotedCut(*key) + " includes itself (" + Chain(loading_, *key) + ")"};
  const std::filesystem::path file = contentRoot_ / *key;
  // The error-code form: a path the system refuses (a name over 255 bytes) is "not found", not a throw.
  std::error_code missing;
  if (!std::filesystem::exists(file, missing))
    return Error{"template " + QuotedCut(*key) + " not found in " + QuotedCut(contentRoot_.string())};
  Result<std::string> text = ReadContentFile(file);
  if (!text) return Error{text.error()};
  // The lambda ends the entry as soon as parsing is over, so the path counts as in progress for
  // exactly that time.
  Result<ObjectDescription> root = [&] {
    LoadingEntry entry(loading_, *key);
    return SceneLoader::ParseTemplateText(*text, file.string(), *this);
  }();
  if (!root) return Error{root.error()};
  // The slot is made only after a successful parse. A failed load thus leaves no empty entry that
  // the cache lookup would hand out as null, and the next call reads the file again.
  auto& slot = loaded_[*key];
  slot = std::make_unique<ObjectTemplate>(*key, std::move(root.value()));
  return slot.get();
}

// Destroys the cached templates, so pointers returned by earlier Load calls must not be used
// afterwards.
void TemplateLibrary::Clear() { loaded_.clear(); }

// ---- scene loader ----------------------------------------------------------------------------------

Result<SceneDescription> SceneLoader::ParseSceneFile(const std::filesystem::path& file, TemplateLibrary& templates) {
  Result<std::string> text = ReadContentFile(file);
  if (!text) return Error{text.error()};
  return ParseSceneText(*text, file.string(), templates);
}

// Creates every root before resolving any reference, so the first root can refer to the last.
// Ending or discarding the build is left to the caller, on success and on failure alike.
Status SceneLoader::Build(const SceneDescription& spec, Scene& scene) {
  if (!scene.building()) return NotBuilding(spec.file.string());
  SceneBuilder builder(scene);
  for (const ObjectDescription& root : spec.roots) {
    if (Result<SceneObject*> built = builder.AddRoot(root, nullptr, false); !built) return Error{built.error()};
  }
  return builder.ResolveReferences();
}

Result<SceneObject*> SceneLoader::Build(const ObjectTemplate& objectTemplate, Scene& scene, Transform* parent) {
  if (!scene.building()) return NotBuilding(objectTemplate.path());
  SceneBuilder builder(scene);
  return BuildCopy(builder, objectTemplate, parent);
}

// Makes a live copy at a world position and rotation, set after the tree is built and so replacing
// the template root's own. Returns null after logging if the copy fails.
SceneObject* CreateFrom(const ObjectTemplate& objectTemplate, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  Scene& scene = Engine::Current().scene();
  // Inside a build (a hook of a loading scene spawning something) the copy joins that build.
  const bool ownBuild = !scene.building();
  if (ownBuild) scene.BeginBuild();
  SceneBuilder builder(scene);
  Result<SceneObject*> root = BuildCopy(builder, objectTemplate, parent);
  // Only a build begun here may be discarded; a joined one belongs to whoever began it and holds
  // their objects too.
  if (!root) {
    if (ownBuild)
      scene.DiscardBuild();
    else
      builder.Abandon();
    Log::Error(root.error());
    return nullptr;
  }
  (*root)->transform().SetPositionAndRotation(position, rotation);
  // Comes after the placement, so the copy already stands in its final position when the build
  // ends. A joined build is left open for its owner to end.
  if (ownBuild) scene.EndBuild();
  return *root;
}

}  // namespace vm
