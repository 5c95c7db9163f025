// The township master file's form: the id typed in upper case, the city picked from the mail routes.
#include "masters/forms.h"
#include "masters/master_form.h"

namespace masters {

using formbase::FieldSpec;
using formbase::mask;
using formbase::text;

MasterForm* makeKvtown(const formbase::FormContext& c) {
  MasterSpec m = masterSpec("kvtown", "TOWN", "Township Master File", "town");
  formbase::FormSpec& s = m.form;
  s.fields = {
      FieldSpec("town.unit", "Township I.D.:", formbase::upper(), 3),
      FieldSpec("town.tname", "Township Name:", text(), 40),
      FieldSpec("town.fname", "First Name:", text(), 15),
      FieldSpec("town.lname", "Last Name:", text(), 15),
      FieldSpec("town.ad1", "Address 1:", text(), 30),
      FieldSpec("town.ad2", "Address 2:", text(), 30),
      FieldSpec("town.city", "City:", text().picker(kPickHint), 15),
      FieldSpec("town.state", "State:", text(), 2),
      FieldSpec("town.zip", "Zip:", text(), 10),
      FieldSpec("town.phone", "Phone Number:", mask("999-999-9999"), 12),
      FieldSpec("town.fax", "Fax Number:", mask("999-999-9999"), 12),
      FieldSpec("town.fedid", "Federal I.D.:", text(), 12),
      FieldSpec("town.comments", "Comments:", text(), 30),
      FieldSpec("town.balance", "Balance:", formbase::number("999,999,999.99")),
      FieldSpec("town.meetp", "Meeting Place:", text(), 20),
      FieldSpec("town.meetd", "Meeting Day:", text(), 20),
      FieldSpec("town.meett", "Meeting Time:", text(), 5),
      FieldSpec("town.mcode", "Select Code:", text(), 1),
      FieldSpec("town.notes", "Notes:", formbase::memo()),
  };
  m.firstField = "town.unit";
  m.dispatcher = "poptown";
  // The city picker lists the mail routes: without them, say so rather than open nothing.
  m.guards = {{"town.city", "mail", "Mail Routes File not found"}};
  return new MasterForm(std::move(m), c);
}

}  // namespace masters
