// Choosing the constituents, order and kind of a constituent report or label run.
//
// The constituent report and label selection `LOGNAME`: constituents by eight ranges in five
// orders, as lists or mailing labels.
#pragma once
#include <memory>

#include "formbase/core/form_context.h"
#include "formbase/selection.h"

class QWidget;

namespace masters {

formbase::SelectionSpec constituentSelection();
std::unique_ptr<formbase::SelectionForm> openConstituentReport(const formbase::FormContext& context,
                                                               QWidget* parent = nullptr);

}  // namespace masters
