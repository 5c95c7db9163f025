// Finding the record bar of the active form (see record_bar_host.h).
#include "formbase/record_bar_host.h"

#include <QMdiSubWindow>

namespace formbase {

RecordBarHost* recordBarHostOf(QWidget* w) {
  if (!w) return nullptr;
  if (auto* host = dynamic_cast<RecordBarHost*>(w)) return host;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return dynamic_cast<RecordBarHost*>(sub->widget());
  return nullptr;
}

}  // namespace formbase
