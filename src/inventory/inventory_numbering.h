// The inventory number programs: `culvass`, `guardass`, `signass` and `signass2` give the current
// culvert, guardrail or sign record its next structure number; `getsnum` and `getsnum2` give a new
// sign its internal ID. Each reads and advances its counter in the data folder under the counter's
// record lock and writes the caller's current record of the target alias; none appends or moves a
// record. Dispatchers and the sign pickers' add button run them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace lookups {
struct LookupContext;
}

namespace inventory {

// The next structure number after `last` (the counter's text) by the format-preserving increment;
// a counter that does not begin with a number counts as 0 ("A0099" gives "00001"). Nothing for a
// blank counter or one with no room left in 20 characters.
std::optional<std::string> nextStructureNumber(std::string_view last);

// A sign ID taken from `nextnum` and what the counter holds afterwards: its numeric value plus one,
// right-aligned in 20. A blank counter gives the ID 0 right-aligned, never a blank ID.
struct SignIdStep {
  std::string id;
  std::string counter;
};
std::optional<SignIdStep> takeSignId(std::string_view nextnum);

// Each returns true when it wrote its target. A missing counter table or target alias, a locked
// counter or a counter that gives no number writes nothing (the user is told what was wrong).
bool culvass(lookups::LookupContext& ctx);
bool guardass(lookups::LookupContext& ctx);
bool signass(lookups::LookupContext& ctx);
bool signass2(lookups::LookupContext& ctx);
bool getsnum(lookups::LookupContext& ctx);
bool getsnum2(lookups::LookupContext& ctx);  // the caller's selected alias stays selected
// `getsnum2`'s counter step alone, for a sign not appended yet: the ID taken, or nothing (the
// counter missing, locked or full; the user told which) so that no sign is added without one.
std::optional<std::string> reserveSignId(lookups::LookupContext& ctx);

}  // namespace inventory
