// The township master file's form: the id typed in upper case, the city picked from the mail routes.
#include "masters/forms.h"
#include "masters/master_form.h"

namespace masters {

using formbase::FieldSpec;
using formbase::mask;
using formbase::text;

// The whole form is plain data: the spec built here goes to the MasterForm constructor and is read
// back when load() asks for the declaration. A field is bound as "town.x", so each prefix has to
// match the table named in the masterSpec call.
MasterForm* makeKvtown(const formbase::FormContext& c) {
  // No order is passed, so the table is shown in record order.
  MasterSpec m = masterSpec("kvtown", "TOWN", "Township Master File", "town");
  formbase::FormSpec& s = m.form;
  s.fields = {
      FieldSpec("town.unit", "Township I.D.:", formbase::upper()).width(3),
      FieldSpec("town.tname", "Township Name:", text()).width(40),
      FieldSpec("town.fname", "First Name:", text()).width(15),
      FieldSpec("town.lname", "Last Name:", text()).width(15),
      FieldSpec("town.ad1", "Address 1:", text()).width(30),
      FieldSpec("town.ad2", "Address 2:", text()).width(30),
      FieldSpec("town.city", "City:", text().picker(kPickHint)).width(15),
      FieldSpec("town.state", "State:", text()).width(2),
      FieldSpec("town.zip", "Zip:", text()).width(10),
      FieldSpec("town.phone", "Phone Number:", mask("999-999-9999")).width(12),
      FieldSpec("town.fax", "Fax Number:", mask("999-999-9999")).width(12),
      FieldSpec("town.fedid", "Federal I.D.:", text()).width(12),
      FieldSpec("town.comments", "Comments:", text()).width(30),
      FieldSpec("town.balance", "Balance:", formbase::number("999,999,999.99")),
      FieldSpec("town.meetp", "Meeting Place:", text()).width(20),
      FieldSpec("town.meetd", "Meeting Day:", text()).width(20),
      FieldSpec("town.meett", "Meeting Time:", text()).width(5),
      FieldSpec("town.mcode", "Select Code:", text()).width(1),
      FieldSpec("town.notes", "Notes:", formbase::memo()),
  };
  // Must name one of the bindings above; otherwise positioncursor() falls back to the base form's
  // choice.
  m.firstField = "town.unit";
  // Being non-empty, this lets MasterForm::keyPress pass the pop-up keys on instead of swallowing
  // them.
  m.dispatcher = "poptown";
  // The city picker lists the mail routes: without them, say so rather than open nothing.
  m.guards = {{"town.city", "mail", "Mail Routes File not found"}};
  // The caller owns the unloaded form.
  return new MasterForm(std::move(m), c);
}

}  // namespace masters
