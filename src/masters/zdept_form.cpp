// The department file's form: fields only; the pop-up keys do nothing in any mode.
#include "masters/field_note.h"
#include "masters/forms.h"
#include "masters/master_form.h"

namespace masters {

using formbase::FieldSpec;

// Builds the declaration and returns a form made with `new`, which the caller receives as a raw
// pointer.
MasterForm* makeZdept(const formbase::FormContext& c) {
  MasterSpec m = masterSpec("zdept", "ZDEPT", "Department File", "zdept");
  // A reference into `m`, so what is set through it travels with `m`; don't use it after the move
  // in the return statement.
  formbase::FormSpec& s = m.form;
  s.fields = {
      FieldSpec("zdept.department", "Department:", formbase::text()).width(30),
      FieldSpec("zdept.supervisor", "Supervisor Name:", formbase::text()).width(40),
      FieldSpec("zdept.supertitle", "Supervisor Title:", formbase::text()).width(40),
      FieldSpec("zdept.deptabr", "Department Abbreviation:", formbase::text()).width(3),
      FieldSpec("zdept.deptabrn", "Department Abbreviation:", formbase::number("9999")).width(4),
  };
  // The two abbreviation fields carry the same label, so these notes are what tells them apart on
  // the form.
  s.widgets = {noteAfter("zdept.deptabr", "character"), noteAfter("zdept.deptabrn", "numeric-Payroll")};
  m.firstField = "zdept.department";
  return new MasterForm(std::move(m), c);
}

}  // namespace masters
