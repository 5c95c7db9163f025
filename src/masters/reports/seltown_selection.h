// Choosing the order and kind of the township report.
//
// The township report selection `TOWNSHIP`: townships by id, by name or id, detail or one line.
#pragma once
#include <memory>

#include "formbase/core/form_context.h"
#include "formbase/selection.h"

class QWidget;

namespace masters {

formbase::SelectionSpec townshipSelection();
std::unique_ptr<formbase::SelectionForm> openTownshipReport(const formbase::FormContext& context,
                                                            QWidget* parent = nullptr);

}  // namespace masters
