// The department file's form: fields only; the pop-up keys do nothing in any mode.
#include "masters/field_note.h"
#include "masters/forms.h"
#include "masters/master_form.h"

namespace masters {

using formbase::FieldSpec;

MasterForm* makeZdept(const formbase::FormContext& c) {
  MasterSpec m = masterSpec("zdept", "ZDEPT", "Department File", "zdept");
  formbase::FormSpec& s = m.form;
  s.fields = {
      FieldSpec("zdept.department", "Department:", formbase::text(), 30),
      FieldSpec("zdept.supervisor", "Supervisor Name:", formbase::text(), 40),
      FieldSpec("zdept.supertitle", "Supervisor Title:", formbase::text(), 40),
      FieldSpec("zdept.deptabr", "Department Abbreviation:", formbase::text(), 3),
      FieldSpec("zdept.deptabrn", "Department Abbreviation:", formbase::number("9999"), 4),
  };
  s.widgets = {noteAfter("zdept.deptabr", "character"), noteAfter("zdept.deptabrn", "numeric-Payroll")};
  m.firstField = "zdept.department";
  return new MasterForm(std::move(m), c);
}

}  // namespace masters
