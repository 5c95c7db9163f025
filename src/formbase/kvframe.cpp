// The page-frame entry-form base `kvframe` (see kvframe.h).
#include "formbase/kvframe.h"

#include <QTabWidget>

namespace formbase {

namespace {
FormSpec withPages(FormSpec spec) {
  if (spec.pages.empty()) spec.pages.push_back("Page1");
  return spec;
}
}  // namespace

KvFrame::KvFrame(FormSpec spec, FormContext context, QWidget* parent)
    : KvForm(withPages(std::move(spec)), std::move(context), parent) {}

int KvFrame::pageCount() const { return pageFrame() ? pageFrame()->count() : 0; }

QString KvFrame::pageCaption(int page) const { return pageFrame() ? pageFrame()->tabText(page - 1) : QString(); }

void KvFrame::setPageCaption(int page, const QString& caption) {
  if (pageFrame() && page >= 1 && page <= pageFrame()->count()) pageFrame()->setTabText(page - 1, caption);
}

int KvFrame::activePage() const { return pageFrame() ? pageFrame()->currentIndex() + 1 : 0; }

void KvFrame::setActivePage(int page) {
  if (pageFrame() && page >= 1 && page <= pageFrame()->count()) pageFrame()->setCurrentIndex(page - 1);
}

}  // namespace formbase
