/*
 * Turns a MasterSpec into what the base form loads, and adds the focus, pop-up key and browse
 * behaviour the spec asks for. declaration() splits the spec: the form part goes to the base,
 * while first field, guards and browse filter stay in members. The overrides below read those
 * members, so they have nothing to work with before load().
 */
#include "masters/master_form.h"

#include <filesystem>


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

MasterForm::MasterForm(formbase::FormContext context, QWidget* parent) : KvForm(std::move(context), parent) {}

MasterForm::MasterForm(MasterSpec spec, formbase::FormContext context, QWidget* parent)
    : MasterForm(std::move(context), parent) {
  declared_ = std::move(spec);
}

formbase::FormSpec MasterForm::declaration() {
  MasterSpec m = masterDeclaration();
  firstField_ = std::move(m.firstField);
  guards_ = std::move(m.guards);
  browseFilter_ = std::move(m.browseFilter);
  formbase::FormSpec s = std::move(m.form);
  // Naming a second dispatcher turns the second pop-up on even when the flag was left false. The
  // test has to come before dispatcher2 is moved from.
  s.secondPopup = s.secondPopup || !m.dispatcher2.empty();
  s.dispatcher = std::move(m.dispatcher);
  s.dispatcher2 = std::move(m.dispatcher2);
  return s;
}

bool MasterForm::openBrowse() {
  if (!browseFilter_) return KvForm::openBrowse();
  // Works on a copy, so the form's own context keeps its session and variables as they were.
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
  // An empty or unknown first field gives null here.
  if (!first) return KvForm::positioncursor();
  // The page that holds the box comes forward first.
  if (int page = pageOf(first->widget())) showPage(page);
  first->widget()->setFocus(Qt::OtherFocusReason);
}

bool MasterForm::keyPress(QKeyEvent* e) {
  formbase::PopupKey key;
  // A form without a dispatcher swallows the pop-up keys in every mode, without a word.
  if (spec().dispatcher.empty()) return formbase::popupKeyOf(*e, key);
  return KvForm::keyPress(e);
}

void MasterForm::dispatchPopup(const std::string& binding, formbase::PopupKey key) {
  // A binding without a guard goes straight to the base. For "town.city" the guard looks for
  // dataFolder + "mail.dbf", joined as is, so the folder must end in its separator.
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
