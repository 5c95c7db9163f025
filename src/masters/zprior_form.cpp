// The priority file's form: both fields open the priority picker through `kbrfpop`.
#include "masters/field_note.h"
#include "masters/forms.h"
#include "masters/master_form.h"

namespace masters {

using formbase::FieldSpec;

MasterForm* makeZprior(const formbase::FormContext& c) {
  MasterSpec m = masterSpec("zprior", "ZPRIOR", "Priority File", "zprior");
  formbase::FormSpec& s = m.form;
  s.fields = {
      FieldSpec("zprior.assignment", "Assignment:", formbase::text()).width(30),
      FieldSpec("zprior.overdue_in", "Overdue in", formbase::number("999")).width(3),
  };
  s.widgets = {noteAfter("zprior.overdue_in", "days")};
  m.firstField = "zprior.assignment";
  m.dispatcher = "kbrfpop";
  return new MasterForm(std::move(m), c);
}

}  // namespace masters
