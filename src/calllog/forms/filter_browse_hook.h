// How the log entry form reaches the log filter browse `brszlog2`: the browse lives in a library
// that links this one (it opens `zloga` from here), so that library installs the browse when it
// registers its openers, and the entry form's Browse calls it through this hook.
#pragma once
#include <functional>

#include "formbase/core/form_context.h"

class QWidget;

namespace calllog {

class LogFilterState;

// How the browse ended: with Esc (in the dialog or in its browse window), or otherwise, which
// counts as a choice (Ctrl+W, the window's close control, the dialog's Exit). On a choice the
// log stands on the call chosen, past its end when none was.
enum class FilterBrowseEnd { Chosen, Esc };

// Runs the dialog modally on `context.session`'s `zlog` and waits until its browse window has
// closed; `show` puts that window into the program's workspace (unset: a window of its own).
using FilterBrowse = std::function<FilterBrowseEnd(const formbase::FormContext& context, LogFilterState& state,
                                                   QWidget* parent, const std::function<void(QWidget*)>& show)>;

void setFilterBrowse(FilterBrowse browse);
// Empty until installed.
const FilterBrowse& filterBrowse();

}  // namespace calllog
