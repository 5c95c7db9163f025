// The master file report selections' shared dialog (see report_dialog.h).
#include "masters/reports/report_dialog.h"

namespace masters {

std::unique_ptr<formbase::SelectionForm> loadSelection(formbase::DialogSpec dialog, formbase::SelectionSpec selection,
                                                       const formbase::FormContext& context, QWidget* parent) {
  auto form = std::make_unique<formbase::SelectionForm>(std::move(dialog), std::move(selection), context, parent);
  if (!form->load()) return nullptr;
  return form;
}

}  // namespace masters
