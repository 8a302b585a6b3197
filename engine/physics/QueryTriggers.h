#pragma once
// Whether a query reports trigger volumes.

namespace vm {

enum class QueryTriggers { Ignore, Collide };

}  // namespace vm
