/*
 * Appends a line to one list, shared by all probes, whenever a hook runs, and registers the fields
 * a scene file can set. OnCreated also copies what its references show at that moment, so later
 * changes cannot hide an early, unresolved state.
 */
#include "tests/kit/LoaderProbe.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace vm::test {

std::vector<std::string>& LoaderProbe::Hooks() {
  // Lives until the program ends, so entries from one scene stay for the next unless a caller
  // clears the list.
  static std::vector<std::string> hooks;
  return hooks;
}

void LoaderProbe::OnCreated() {
  targetAtCreated = target.Get();
  // Here -1 means no partner, while a partner not yet filled from the file would show the default
  // 0.
  partnerCountAtCreated = partner ? partner->count : -1;
  Hooks().push_back("created " + object().name());
}

void LoaderProbe::OnEnabled() { Hooks().push_back("enabled " + object().name()); }
void LoaderProbe::OnFirstFrame() { Hooks().push_back("first frame " + object().name()); }
void LoaderProbe::OnDestroyed() { Hooks().push_back("destroyed " + object().name()); }

VM_REGISTER_COMPONENT_ON_DEMAND(LoaderProbe, RegisterLoaderProbe) {
  // The number is the value, not the position: "Angry" gives 5.
  c.Enum<Mood>({{"Calm", 0}, {"Angry", 5}});
  c.Field<&LoaderProbe::count>("count");
  c.Field<&LoaderProbe::speed>("speed");
  c.Field<&LoaderProbe::armed>("armed");
  c.Field<&LoaderProbe::label>("label");
  c.Field<&LoaderProbe::mood>("mood");
  c.Field<&LoaderProbe::size>("size");
  c.Field<&LoaderProbe::offset>("offset");
  c.Field<&LoaderProbe::turn>("turn");
  c.Field<&LoaderProbe::tint>("tint");
  c.Field<&LoaderProbe::steps>("steps");
  c.Field<&LoaderProbe::target>("target");
  c.Field<&LoaderProbe::partner>("partner");
  c.Field<&LoaderProbe::spawn>("spawn");
  c.Field<&LoaderProbe::waypoints>("waypoints");
  c.Field<&LoaderProbe::onPoke>("onPoke");
  c.Method<&LoaderProbe::Poke>("Poke");
}

}  // namespace vm::test
