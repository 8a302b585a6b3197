// The test binary knows the test kit's components in every test: its fixtures build scenes from
// files under tests/data through the engine alone, with no runner to register them.

#include <gtest/gtest.h>

#include "tests/kit/TestKit.h"

namespace {

class TestKitEnvironment : public testing::Environment {
 public:
  void SetUp() override { vaultmire::TestKit::Register(); }
};

[[maybe_unused]] testing::Environment* const kTestKit = testing::AddGlobalTestEnvironment(new TestKitEnvironment);

}  // namespace
