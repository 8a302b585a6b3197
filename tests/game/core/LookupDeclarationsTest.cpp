// The lookups that registered classes declare, as the content checker reads them: each names an object
// or tag, each component asked for is a registered class, and each anchor is a registered object
// field of a registered class, so every line the checker writes can name them.

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"

namespace {

bool Registered(const vm::ComponentClass& c) { return c.type && vm::ComponentRegistry::Find(*c.type); }

TEST(LookupDeclarations, NameRegisteredClassesAndObjectFields) {
  int declared = 0;
  for (const vm::ClassInfo* info : vm::ComponentRegistry::All())
    for (const vm::LookupInfo& lookup : info->lookups) {
      ++declared;
      const std::string where = info->name + " looks up \"" + lookup.name + "\"";
      EXPECT_FALSE(lookup.name.empty()) << where;
      for (const vm::ComponentClass& carried : lookup.carried) EXPECT_TRUE(Registered(carried)) << where;
      if (lookup.need.beside.type) {
        EXPECT_TRUE(Registered(lookup.need.beside)) << where;
      }
      if (!lookup.anchorClass.type) continue;
      ASSERT_TRUE(Registered(lookup.anchorClass)) << where;
      const vm::ClassInfo* holder = vm::ComponentRegistry::Find(*lookup.anchorClass.type);
      const vm::FieldInfo* field = holder->FindFieldOf(lookup.anchorMember);
      ASSERT_NE(field, nullptr) << where << " below an unregistered field";
      EXPECT_EQ(field->type.kind, vm::FieldKind::Object) << where;
    }
  EXPECT_GT(declared, 0);
}

}  // namespace
