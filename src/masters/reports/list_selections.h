// Printing a master table whole as a list: users, departments, priorities, work codes and the rest.
//
// The seven master list report selections: one table whole in its index order through one
// layout, with only the outputs to choose.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "formbase/core/form_context.h"
#include "formbase/selection.h"

class QWidget;

namespace masters {

struct MasterList {
  std::string launcher;  // the Reports bar's action: "selmoptb"
  std::string name;      // the dialog's own name, which its PDF carries: "WORKCODE"
  std::string caption;
  std::string table;     // also the layout's name
  std::string key;       // the order's index key: "opno+STR(opcode,8,3)"
  bool xls = false;      // "Create XLS File"
};

const std::vector<MasterList>& masterLists();

std::unique_ptr<formbase::SelectionForm> openMasterList(const MasterList& list, const formbase::FormContext& context,
                                                        QWidget* parent = nullptr);

}  // namespace masters
