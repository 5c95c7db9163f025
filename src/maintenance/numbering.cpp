/*
 * Takes the next number from a text counter and stores it, padded with blanks, where the caller's
 * form expects it. `invnoass` finds the destination and its width from the binding name, while
 * `wonumasl` has one fixed destination. Both go through `take`, which turns a failure into a
 * message and an empty result. The counter moves before the destination is written.
 */
#include "maintenance/numbering.h"

#include <optional>
#include <vector>

#include "app_core/repair_advice.h"
#include "data/text_counter.h"
#include "lookups/lookup_context.h"
#include "lookups/name_test.h"
#include "lookups/write_back.h"
#include "xbase/data_session.h"
#include "xbase/error.h"
#include "xbase/value.h"

namespace maintenance {
namespace {

using lookups::LookupContext;

constexpr size_t kInvoiceWidth = 16;
constexpr size_t kWorkSheetInvoiceWidth = 15;  // `rm3head.invoice`
constexpr size_t kWorkOrderWidth = 16;

struct InvoiceTarget {
  lookups::NameTest test;
  std::string field;     // empty: the variable `batchno`
  size_t width;
};

// Built once and kept for the whole run, so the pointers `invoiceTarget` hands out stay valid.
const std::vector<InvoiceTarget>& invoiceTargets() {
  using lookups::begins;
  using lookups::exact;
  static const std::vector<InvoiceTarget> targets{
      {exact("ttran.invoice"), "ttran.invoice", kInvoiceWidth},
      {exact("ttranpay.invoice"), "ttranpay.invoice", kInvoiceWidth},
      {exact("vjob.invnbr"), "vjob.invnbr", kInvoiceWidth},
      {exact("kvquote.invoice"), "kvquote.invoice", kInvoiceWidth},
      {exact("rm3head.invoice"), "rm3head.invoice", kWorkSheetInvoiceWidth},
      {begins("batch"), "", kInvoiceWidth},
  };
  return targets;
}

// The first matching test wins; null means that the number has no place to go.
const InvoiceTarget* invoiceTarget(const std::string& binding) {
  for (const InvoiceTarget& t : invoiceTargets())
    if (t.test.matches(binding)) return &t;
  return nullptr;
}

// The counter's next number, or nullopt after saying why there is none (a counter without a number
// says nothing).
std::optional<std::string> take(LookupContext& ctx, const std::string& table, const char* field, size_t room,
                                std::chrono::milliseconds wait, data::ZeroCounter zero, const char* what) {
  try {
    data::CounterNumber n = data::advanceTextCounter(ctx.tablePath(table), field, room, wait, zero);
    if (n.outcome == data::CounterOutcome::Given) return n.value;
    // With room for 15, a next number of 16 characters ends here, and the message names the table
    // and field to look at.
    if (n.outcome == data::CounterOutcome::NoRoom)
      ctx.message("The next " + std::string(what) + " after " + xbase::rtrim(n.counter) + " does not fit in " +
                  std::to_string(room) + " characters - Check " + table + "." + field);
  } catch (const xbase::XbaseError& e) {
    // Engine errors stop here and reach the callers only as an empty result; other exceptions pass
    // through.
    ctx.message(app_core::engineErrorText(e));
  }
  return std::nullopt;
}

}  // namespace

void invnoass(LookupContext& ctx, const std::string& binding, std::chrono::milliseconds wait) {
  // A missing `nextinv` ends the call without a message, whereas `wonumasl` reports its missing
  // table.
  if (!ctx.tableExists("nextinv")) return;
  const InvoiceTarget* target = invoiceTarget(binding);
  // A name without a target still takes its number; the work sheet's narrower field takes only a
  // number that fits, so a longer one is refused before the counter moves, never cut.
  const size_t room = target ? target->width : kInvoiceWidth;
  auto next = take(ctx, "nextinv", "assinv", room, wait, data::ZeroCounter::CountsAsZero, "invoice number");
  if (!next || !target) return;
  // The number 1042 gets 12 blanks for a field of 16 and 11 for the work sheet's field of 15.
  const xbase::Value v = xbase::Value::character(xbase::padRight(*next, target->width));
  if (target->field.empty())
    lookups::storeVariable(ctx, "batchno", v);
  else
    lookups::writeField(ctx, target->field, v);
}

void wonumasl(LookupContext& ctx, std::chrono::milliseconds wait) {
  if (!ctx.tableExists("lnumber")) {
    ctx.message("Counter File lnumber.dbf not found");
    return;
  }
  // The zero rule differs from the invoice counter's. When no number comes back, `project.workord`
  // keeps what it had.
  auto next = take(ctx, "lnumber", "lstwonum", kWorkOrderWidth, wait, data::ZeroCounter::GivesNothing,
                   "work order number");
  if (next) lookups::writeField(ctx, "project.workord", xbase::Value::character(xbase::padRight(*next, kWorkOrderWidth)));
  // Runs with or without a number, so `project` is the selected table after either outcome; only
  // the early return for a missing counter table skips it.
  if (ctx.form.session && ctx.form.session->has("project")) ctx.form.session->select("project");
}

}  // namespace maintenance
