// Choosing the road sections, order and report type of a road master report.
//
// The road master report selection `RDMAST`: road sections by eleven ranges in six orders and
// nine report types, each row with its township related.
#pragma once
#include <memory>

#include "formbase/core/form_context.h"
#include "formbase/selection.h"

class QWidget;

namespace masters {

formbase::DialogSpec roadMasterDialog();
formbase::SelectionSpec roadMasterSelection();

// Loaded and ready to show; null when its tables cannot be opened (the user was told).
std::unique_ptr<formbase::SelectionForm> openRoadMasterReport(const formbase::FormContext& context,
                                                              QWidget* parent = nullptr);

}  // namespace masters
