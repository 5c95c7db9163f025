// The page-frame entry-form base `kvframe` (see kvframe.h).
#include "formbase/kvframe.h"

namespace formbase {

namespace {
FormSpec withPages(FormSpec spec) {
  if (spec.pages.empty()) spec.pages.push_back("Page1");
  return spec;
}
}  // namespace

KvFrame::KvFrame(FormSpec spec, FormContext context, QWidget* parent)
    : KvForm(withPages(std::move(spec)), std::move(context), parent) {}

}  // namespace formbase
