// The master file report selections' shared dialog (see report_dialog.h).
#include "masters/reports/report_dialog.h"

namespace masters {

formbase::DialogSpec reportDialog(std::string name, std::string caption, bool xls, std::string dispatcher) {
  formbase::DialogSpec d;
  d.name = std::move(name);
  d.caption = std::move(caption);
  d.heading = "Print Where?";
  d.outputs.createFile = true;
  d.outputs.pdfBox = true;
  d.outputs.createXls = xls;
  d.normalOnActivate = true;
  d.dispatcher = std::move(dispatcher);  // what F5 in a range box runs
  return d;
}

std::unique_ptr<formbase::SelectionForm> loadSelection(formbase::DialogSpec dialog, formbase::SelectionSpec selection,
                                                       const formbase::FormContext& context, QWidget* parent) {
  auto form = std::make_unique<formbase::SelectionForm>(std::move(dialog), std::move(selection), context, parent);
  if (!form->load()) return nullptr;
  return form;
}

}  // namespace masters
