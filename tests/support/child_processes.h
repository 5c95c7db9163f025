// Running the same work in several child processes at once, for tests of what processes share
// (counters, locks): each child hands back fixed-width results through one pipe.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Forks `processes` children; each calls `setUp` once, then `next` up to `each` times, writing
// every result (exactly `width` bytes; a shorter or failed one ends that child with an error).
// Returns every result the children wrote; `allExitedCleanly` tells whether each child ended with
// status 0. Runs in the parent only; `next` and `setUp` run in the children.
std::vector<std::string> resultsFromChildren(int processes, int each, std::size_t width,
                                             const std::function<bool(std::string&)>& next,
                                             bool* allExitedCleanly, const std::function<void()>& setUp = {});

}  // namespace testsupport
