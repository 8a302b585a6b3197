#pragma once
// AnalyticsSink: somewhere analytics events go besides the trace and the local file, such as a
// network service. Sinks hear events on the game thread, in the order they were sent.

#include <cstdint>
#include <map>
#include <string>

#include "engine/services/AnalyticsValue.h"

namespace vm {

using AnalyticsValues = std::map<std::string, AnalyticsValue>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsValues values;
  double gameTime = 0;
  std::int64_t frame = 0;
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void OnEvent(const AnalyticsEvent& event) = 0;
};

}  // namespace vm
