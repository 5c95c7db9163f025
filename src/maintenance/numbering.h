// The family's invoice and project work-order numbers: `invnoass` gives the next invoice or batch
// number from `nextinv` to the field or variable a binding name names, `wonumasl` the next
// work-order number from `lnumber` to the caller's current `project` record. Both advance their
// counter with the system's one text increment under the counter's record lock.
#pragma once
#include <chrono>
#include <string>

namespace lookups {
struct LookupContext;
}

namespace maintenance {

inline constexpr std::chrono::milliseconds kCounterWait{5000};

// Says why no number was given: a full counter or one still locked after the wait.
void invnoass(lookups::LookupContext& ctx, const std::string& binding,
              std::chrono::milliseconds wait = kCounterWait);
void wonumasl(lookups::LookupContext& ctx, std::chrono::milliseconds wait = kCounterWait);

}  // namespace maintenance
