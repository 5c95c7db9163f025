// The master list report selections as a table (see list_selections.h).
#include "masters/reports/list_selections.h"

#include "masters/reports/report_dialog.h"

namespace masters {

const std::vector<MasterList>& masterLists() {
  static const std::vector<MasterList> lists = {
      {"selzuser", "LOGUSER", "User File Report Selection", "zuser", "id"},
      {"selzdept", "DEPTS", "Department File Report Selection", "zdept", "department", true},
      {"selzprior", "logprior", "Priority File Report Selection", "zprior", "assignment"},
      // The code right-aligned in the key, so codes of one prefix list in numeric order.
      {"selmoptb", "WORKCODE", "Work Code File Report Selection", "moptab", "opno+STR(opcode,8,3)", true},
      {"selclass", "SELCLASS", "Road Class Table File Report Selection", "rdclass", "class", true},
      {"seltype", "SELTYPE", "Road Surface Type Table File Report Selection", "rdtype", "type", true},
      {"selmail", "ADDMAIL", "Mail Routes File Report Selection", "mail", "tabval"},
  };
  return lists;
}

std::unique_ptr<formbase::SelectionForm> openMasterList(const MasterList& list, const formbase::FormContext& context,
                                                        QWidget* parent) {
  formbase::DialogSpec d = reportDialog(list.name, list.caption, list.xls);
  d.popups = false;  // no box has a picker: F5 does nothing
  formbase::SelectionSpec s;
  s.source = list.table;
  s.orders = {{"", {formbase::SortKey(list.key)}}};
  s.types = {{"", list.table}};
  return loadSelection(std::move(d), std::move(s), context, parent);
}

}  // namespace masters
