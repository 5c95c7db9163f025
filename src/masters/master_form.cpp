#include "masters/master_form.h"

#include <filesystem>

#include <QTabWidget>

#include "formbase/bound_controls.h"
#include "formbase/form_messages.h"
#include "formbase/key_preview.h"
#include "xbase/data_session.h"

namespace masters {
MasterSpec masterSpec(std::string name, std::string caption, std::string heading, std::string table,
                      std::string order) {
  MasterSpec m;
  formbase::TableSpec t;
  t.alias = std::move(table);
  t.order = std::move(order);
  m.form.tables = {std::move(t)};
  m.form.name = std::move(name);
  m.form.caption = std::move(caption);
  m.form.heading = std::move(heading);
  return m;
}

namespace {
formbase::FormSpec withDispatchers(formbase::FormSpec s, std::string first, std::string second) {
  s.secondPopup = s.secondPopup || !second.empty();
  s.dispatcher = std::move(first);
  s.dispatcher2 = std::move(second);
  return s;
}
}  // namespace

MasterForm::MasterForm(MasterSpec spec, formbase::FormContext context, QWidget* parent)
    : KvForm(withDispatchers(std::move(spec.form), std::move(spec.dispatcher), std::move(spec.dispatcher2)),
             std::move(context), parent),
      firstField_(std::move(spec.firstField)),
      guards_(std::move(spec.guards)),
      browseFilter_(std::move(spec.browseFilter)) {}

bool MasterForm::openBrowse() {
  if (!browseFilter_) return KvForm::openBrowse();
  formbase::FormContext c = context();
  c.session = &session();
  c.variables = &variables();
  session().select(spec().mainAlias);
  bool chosen = formbase::runBrowseFilter(browseFilter_(), c, keptFilter_, this);
  session().select(spec().mainAlias);
  return chosen;
}

void MasterForm::positioncursor() {
  formbase::BoundControl* first = fields().control(firstField_);
  if (!first) return KvForm::positioncursor();
  // The page that holds the box comes forward first.
  if (QTabWidget* frame = pageFrame())
    for (int i = 0; i < frame->count(); ++i)
      if (frame->widget(i)->isAncestorOf(first->widget())) frame->setCurrentIndex(i);
  first->widget()->setFocus(Qt::OtherFocusReason);
}

bool MasterForm::keyPress(QKeyEvent* e) {
  formbase::PopupKey key;
  // A form without a dispatcher swallows the pop-up keys in every mode, without a word.
  if (spec().dispatcher.empty()) return formbase::popupKeyOf(*e, key);
  return KvForm::keyPress(e);
}

void MasterForm::dispatchPopup(const std::string& binding, formbase::PopupKey key) {
  for (const PopupGuard& g : guards_) {
    if (g.binding != binding) continue;
    if (!std::filesystem::exists(context().dataFolder + g.table + ".dbf")) {
      formbase::messageBox(this, QString::fromStdString(g.message));
      return;
    }
  }
  KvForm::dispatchPopup(binding, key);
}

}  // namespace masters
