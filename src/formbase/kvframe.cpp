// The page-frame entry-form base `kvframe` (see kvframe.h).
#include "formbase/kvframe.h"

namespace formbase {

KvFrame::KvFrame(FormContext context, QWidget* parent) : KvForm(std::move(context), parent) {}

KvFrame::KvFrame(FormSpec spec, FormContext context, QWidget* parent)
    : KvForm(std::move(spec), std::move(context), parent) {}

void KvFrame::completeDeclaration(FormSpec& spec) {
  if (spec.pages.empty()) spec.pages.push_back("Page1");
}

}  // namespace formbase
