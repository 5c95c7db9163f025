#include "maintenance/budget_pickers.h"

#include "lookups/picker_helpers.h"
#include "xbase/predicate.h"

namespace maintenance {
namespace {

using lookups::at;
using lookups::begins;
using lookups::PickerDef;
using lookups::SortButton;

enum class Order { Account, Description, Type };

std::optional<xbase::Predicate> activeAccounts(const lookups::LookupContext&, const xbase::TableSchema&) {
  return xbase::Predicate::compare("acode", xbase::CompareOp::Eq, xbase::Value::character("Y"));
}

PickerDef accountPicker(bool accountingFolder, Order order) {
  static const char* const launched[] = {"getbuex2", "getbuex3", "getbuex4"};
  static const char* const local[] = {"getbuexp", "getexp2", "getexp3"};
  static const char* const tags[] = {"code", "desc", "type"};
  const char* const* names = accountingFolder ? launched : local;
  const int i = static_cast<int>(order);
  PickerDef d = lookups::picker(names[i], "Select Budget Expenditure Account", "Select Budget Account", "buexp",
                                accountingFolder ? "buexp" : "buexp2", tags[i], "code");
  const std::pair<const char*, const char*> code{"code", "Account"}, desc{"desc", "Description"}, fund{"fund", "Fund"},
      type{"type", "Type"}, amount{"unencumber", "Unencumbered"};
  if (order == Order::Account) d.columns = lookups::columns({code, desc, fund, type, amount});
  if (order == Order::Description) d.columns = lookups::columns({desc, code, fund, type, amount});
  if (order == Order::Type) d.columns = lookups::columns({type, code, desc, fund, amount});
  if (!accountingFolder) {
    for (auto [f, h] : {std::pair{"incola", "A"}, std::pair{"incol", "U"}}) d.columns.push_back({f, h, {}});
    d.filter = activeAccounts;
  }
  d.labels = lookups::headingsOf(d.columns);
  const char* captions[] = {"Account", "Description", "Type"};
  for (int b = 0; b < 3; ++b)
    d.buttons.push_back(b == i ? SortButton{captions[b], tags[b], ""} : SortButton{captions[b], "", names[b]});
  d.rules = accountingFolder
                ? lookups::storeRules({at(2, "account"), at(4, "act"), at(3, "act"), begins("ccode"), begins("ncode")})
                : lookups::storeRules({at(2, "account"), at(2, "code"), at(2, "acct")});
  return d;
}

}  // namespace

void addBudgetPickers(std::vector<PickerDef>& out) {
  for (bool accounting : {true, false})
    for (Order o : {Order::Account, Order::Description, Order::Type}) out.push_back(accountPicker(accounting, o));
}

}  // namespace maintenance
