#include "inventory/inventory_numbering.h"

#include <algorithm>

#include "app_core/repair_advice.h"
#include "data/text_counter.h"
#include "lookups/lookup_context.h"
#include "lookups/write_back.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"
#include "xbase/value.h"

namespace inventory {
namespace {

constexpr size_t kNumberWidth = 20;  // every target field and the sign ID counter

struct Counter {
  const char* table;
  const char* field;
  const char* caption;  // the counter as the user knows it, for the messages
  const char* alias;    // of the target in the caller's tables
  const char* target;
};
constexpr Counter kCulvert{"culvnum", "lastculv", "Culvert Number", "culvert", "culv_no"};
constexpr Counter kGuard{"gardnum", "lastgard", "Guardrail Number", "guard", "guard_no"};
constexpr Counter kSign{"signnum", "lastsign", "Sign Number", "sign", "sign_no"};
constexpr Counter kSign2{"signnum", "lastsign", "Sign Number", "sign2", "sign_no"};
constexpr Counter kSignId{"signnum", "nextnum", "Sign Number", "sign", "sign_id"};
constexpr Counter kSignId2{"signnum", "nextnum", "Sign Number", "sign2", "sign_id"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The leading number of a text (blanks before it skipped), "0" when it has none.
std::string leadingNumber(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return "0";
  size_t e = b;
  while (e < text.size() && isDigit(text[e])) ++e;
  return e == b ? "0" : std::string(text.substr(b, e - b));
}

std::string rightAligned(const std::string& s) { return std::string(kNumberWidth - s.size(), ' ') + s; }

// Opens the counter table and runs `next` under its record lock: the text `next` gives first is
// the number taken, the second what the counter then holds. Nothing when the counter table is
// missing, locked or gives no number (the user is told which).
template <class Next>
std::optional<std::string> take(lookups::LookupContext& ctx, const Counter& c, Next next) {
  if (!ctx.tableExists(c.table)) {
    ctx.show(std::string(c.caption) + " File not found");
    return std::nullopt;
  }
  std::optional<std::string> taken;
  try {
    xbase::advanceCounter(ctx.tablePath(c.table), c.field, [&](const xbase::Value& v) -> std::optional<xbase::Value> {
      auto step = next(v.text);
      if (!step) return std::nullopt;
      taken = step->first;
      return xbase::Value::character(xbase::padRight(step->second, v.text.size()));
    });
  } catch (const xbase::XbaseError& e) {
    ctx.message(app_core::engineErrorText(e));
    return std::nullopt;
  }
  return taken;
}

// Takes a number and writes it into `target` of the caller's record; the target alias must be
// open before a number is used up.
template <class Next>
bool run(lookups::LookupContext& ctx, const Counter& c, Next next) {
  if (ctx.tableExists(c.table) && (!ctx.form.session || !ctx.form.session->find(c.alias))) return false;
  std::optional<std::string> written = take(ctx, c, next);
  if (!written) return false;
  return lookups::writeField(ctx, std::string(c.alias) + "." + c.target, xbase::Value::character(*written));
}

std::optional<std::pair<std::string, std::string>> signIdStep(const std::string& text) {
  auto step = takeSignId(text);
  if (!step) return std::nullopt;
  return std::make_pair(step->id, step->counter);
}

bool structureNumber(lookups::LookupContext& ctx, const Counter& c) {
  bool none = false;
  std::string last;
  bool ok = run(ctx, c, [&](const std::string& text) -> std::optional<std::pair<std::string, std::string>> {
    last = text;
    auto n = nextStructureNumber(text);
    if (!n) {
      none = true;
      return std::nullopt;
    }
    return std::make_pair(xbase::padRight(*n, kNumberWidth), *n);
  });
  if (none) {
    const std::string held = xbase::rtrim(last);
    ctx.message(held.find_first_not_of(' ') == std::string::npos
                    ? "The Last " + std::string(c.caption) + " is blank - no number given"
                    : "The Last " + std::string(c.caption) + " " + held + " has no room for a next number in 20 characters");
  }
  if (ok) ctx.form.session->select(c.alias);
  return ok;
}

bool signId(lookups::LookupContext& ctx, const Counter& c, bool keepSelection) {
  std::string selected;
  if (ctx.form.session && ctx.form.session->selected()) selected = ctx.form.session->selected()->alias();
  bool ok = run(ctx, c, signIdStep);
  if (ok) {
    if (!keepSelection)
      ctx.form.session->select(c.alias);
    else if (!selected.empty() && ctx.form.session->find(selected))
      ctx.form.session->select(selected);
  }
  return ok;
}

}  // namespace

std::optional<std::string> nextStructureNumber(std::string_view last) {
  data::NextCounterValue n = data::incrementCounterText(last, kNumberWidth);
  if (n.outcome == data::CounterOutcome::Given) return n.value;
  if (n.outcome == data::CounterOutcome::NoRoom) return std::nullopt;
  // Not a number, or zero: it counts as 0, and the next number keeps the occupied width.
  std::string occupied = xbase::rtrim(last);
  if (occupied.find_first_not_of(' ') == std::string::npos) return std::nullopt;
  return std::string(occupied.size() - 1, '0') + "1";
}

std::optional<SignIdStep> takeSignId(std::string_view nextnum) {
  std::string next = data::decimalPlusOne(leadingNumber(nextnum));
  if (next.size() > kNumberWidth) return std::nullopt;
  SignIdStep s;
  s.id = xbase::rtrim(nextnum).find_first_not_of(' ') == std::string::npos ? rightAligned("0")
                                                                            : xbase::padRight(nextnum, kNumberWidth);
  s.counter = rightAligned(next);
  return s;
}

bool culvass(lookups::LookupContext& ctx) { return structureNumber(ctx, kCulvert); }
bool guardass(lookups::LookupContext& ctx) { return structureNumber(ctx, kGuard); }
bool signass(lookups::LookupContext& ctx) { return structureNumber(ctx, kSign); }
bool signass2(lookups::LookupContext& ctx) { return structureNumber(ctx, kSign2); }
bool getsnum(lookups::LookupContext& ctx) { return signId(ctx, kSignId, false); }
bool getsnum2(lookups::LookupContext& ctx) { return signId(ctx, kSignId2, true); }

std::optional<std::string> reserveSignId(lookups::LookupContext& ctx) { return take(ctx, kSignId2, signIdStep); }

}  // namespace inventory
