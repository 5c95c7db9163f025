// The log label selection `selzlog2` (see selzlog2_selection.h).
#include "reports/forms/selzlog2_selection.h"

#include <QString>

#include "app_core/repair_advice.h"
#include "formbase/form_io.h"
#include "reports/forms/log_range_variables.h"
#include "reports/output/label_data.h"
#include "xbase/error.h"

namespace reports {

namespace {

formbase::DialogSpec labelDialog() {
  formbase::DialogSpec d = formbase::reportDialog(kLogLabelName, "Callward File Label Selection", false, "kbrfpop");
  d.outputs.labels = true;
  return d;
}

formbase::SelectionSpec labelSelection() {
  formbase::SelectionSpec s;
  s.source = "zlog";
  s.ranges = logRanges();
  s.rangesFromCaller = true;
  s.orderVar = kLabelOrderVar;
  s.orderLabel = "Label Order:";
  for (const std::string& o : labelOrders()) s.orders.push_back({o, {}});  // selectLabels sorts by its fields
  s.defaultOrder = kDefaultLabelOrder;
  s.typeVar = kLabelTypeVar;
  s.typeLabel = "Label Type:";
  s.types = labelTypes();
  s.defaultType = kDefaultLabelType;  // also for a value outside the list
  return s;
}

}  // namespace

Selzlog2Selection::Selzlog2Selection(formbase::FormContext context, QWidget* parent)
    : formbase::SelectionForm(labelDialog(), labelSelection(), std::move(context), parent) {}

Selzlog2Selection::~Selzlog2Selection() = default;

RangeValues Selzlog2Selection::ranges() const { return rangeValuesOf(variablesOf(context())); }

report::ReportData* Selzlog2Selection::selectResult() {
  data_.reset();
  try {
    // An order outside the list sorts by log number (labelOrderFields).
    mycursor_ = selectLabels(context().dataFolder, ranges(), listValue(kLabelOrderVar));
  } catch (const xbase::XbaseError& e) {
    formbase::FormIo(this).message(QString::fromStdString(app_core::engineErrorText(e)), QStringLiteral(" "),
                                   app_core::Icon::Exclamation);
    return nullptr;
  }
  // No match still runs the output, over the empty set: it prints no label.
  data_ = std::make_unique<LabelData>(*mycursor_);
  return data_.get();
}

std::unique_ptr<Selzlog2Selection> launchLogLabels(const formbase::FormContext& context, QWidget* parent) {
  setRangeVariables(variablesOf(context), launcherDefaults());
  auto form = std::make_unique<Selzlog2Selection>(context, parent);
  if (!form->load()) return nullptr;
  return form;
}

}  // namespace reports
