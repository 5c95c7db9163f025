// The twin forms of the road classes and road surface types: a code, a description and notes;
// the pop-up keys do nothing in any mode.
#include "masters/forms.h"
#include "masters/master_form.h"

namespace masters {

using formbase::FieldSpec;

namespace {

MasterForm* codeTable(const formbase::FormContext& c, const char* table, const char* caption, const char* heading,
                      const char* order, const char* codeField, const char* codeLabel, int codeWidth) {
  MasterSpec m = masterSpec(table, caption, heading, table, order);
  formbase::FormSpec& s = m.form;
  const std::string t = table;
  s.fields = {
      FieldSpec(t + "." + codeField, codeLabel, formbase::text()).width(codeWidth),
      FieldSpec(t + ".desc", "Description:", formbase::text()).width(60),
      FieldSpec(t + ".notes", "Notes:", formbase::memo()),
  };
  m.firstField = t + "." + codeField;
  return new MasterForm(std::move(m), c);
}

}  // namespace

MasterForm* makeRdclass(const formbase::FormContext& c) {
  return codeTable(c, "rdclass", "RDCLASS", "Road Class Table File", "class", "class", "Class Code:", 20);
}
MasterForm* makeRdtype(const formbase::FormContext& c) {
  return codeTable(c, "rdtype", "RDTYPE", "Road Surface Type Table File", "", "type", "Surface Type:", 15);
}

}  // namespace masters
