// BoundedAmount: every sum in 64 bits, cut to 0..kMaxAmount.
#include "util/bounded_amount.h"

#include <algorithm>

namespace snackboard {

int BoundedAmount(int64_t amount) { return static_cast<int>(std::clamp<int64_t>(amount, 0, kMaxAmount)); }

}  // namespace snackboard
