/*
 * Builds the budget account pickers in two families, one over the accounting folder's table and
 * one over the local table. accountPickers fills a single definition with the columns, filter and
 * key rules of its family, then sameListInOrders turns it into the named twins. addBudgetPickers
 * appends both families, the accounting one first.
 */
#include "maintenance/budget_pickers.h"

#include "lookups/picker_helpers.h"
#include "xbase/predicate.h"

namespace maintenance {
namespace {

using lookups::at;
using lookups::begins;
using lookups::PickerDef;

// An account with a blank acode stays off the list too.
std::optional<xbase::Predicate> activeAccounts(const lookups::LookupContext&, const xbase::TableSchema&) {
  return xbase::Predicate::compare("acode", xbase::CompareOp::Eq, xbase::Value::character("Y"));
}

// The accounts by code, description and type, over the accounting folder's table or the local one.
std::vector<PickerDef> accountPickers(bool accountingFolder) {
  // The name is left empty because each twin below brings its own.
  PickerDef d = lookups::picker("", "Select Budget Expenditure Account", "Select Budget Account", "buexp",
                                accountingFolder ? "buexp" : "buexp2", "", "code");
  d.columns = lookups::columns(
      {{"code", "Account"}, {"desc", "Description"}, {"fund", "Fund"}, {"type", "Type"}, {"unencumber", "Unencumbered"}});
  if (!accountingFolder) {
    for (auto [f, h] : {std::pair{"incola", "A"}, std::pair{"incol", "U"}}) d.columns.push_back({f, h, {}});
    d.filter = activeAccounts;
  }
  // The families answer to different variable names; only the "account" test is common to both.
  d.rules = accountingFolder
                ? lookups::storeRules({at(2, "account"), at(4, "act"), at(3, "act"), begins("ccode"), begins("ncode")})
                : lookups::storeRules({at(2, "account"), at(2, "code"), at(2, "acct")});
  if (accountingFolder)
    return lookups::sameListInOrders(d, {{"getbuex2", "code", "Account", "code"},
                                         {"getbuex3", "desc", "Description", "desc"},
                                         {"getbuex4", "type", "Type", "type"}});
  return lookups::sameListInOrders(d, {{"getbuexp", "code", "Account", "code"},
                                       {"getexp2", "desc", "Description", "desc"},
                                       {"getexp3", "type", "Type", "type"}});
}

}  // namespace

void addBudgetPickers(std::vector<PickerDef>& out) {
  // The returned vector lives until the inner loop ends, so its definitions can be moved out.
  for (bool accounting : {true, false})
    for (PickerDef& d : accountPickers(accounting)) out.push_back(std::move(d));
}

}  // namespace maintenance
