/*
 * Keeps one process-wide callback, which setWaitingHook replaces and whileWaiting runs when it is
 * set.
 */
#include "app_core/waiting.h"

#include <utility>

namespace app_core {
namespace {

std::function<void()>& hook() {
  static std::function<void()> h;
  return h;
}

}  // namespace

void setWaitingHook(std::function<void()> h) { hook() = std::move(h); }

void whileWaiting() {
  if (hook()) hook()();
}

}  // namespace app_core
