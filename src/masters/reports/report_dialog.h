// What the master file report selections share: the dialog with its output buttons, and the
// loading of a declared selection.
#pragma once
#include <memory>
#include <string>

#include "formbase/core/form_context.h"
#include "formbase/selection.h"

class QWidget;

namespace masters {

using formbase::reportDialog;

// The form loaded; null when it cannot open (the user was told).
std::unique_ptr<formbase::SelectionForm> loadSelection(formbase::DialogSpec dialog, formbase::SelectionSpec selection,
                                                       const formbase::FormContext& context, QWidget* parent);

}  // namespace masters
