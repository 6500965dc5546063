// One typed value of the key-value store, shared by its implementations.
#pragma once

#include <string>
#include <variant>

namespace snackboard {

using StoreValue = std::variant<int, std::string>;

}  // namespace snackboard
