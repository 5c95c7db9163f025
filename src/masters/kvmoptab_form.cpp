// The work code form: focus on the number part; on every activation back to normal size and the
// user's saved order and filter of the work codes applied again while they are the selected table.
#include "data/saved_filter.h"
#include "formbase/form_messages.h"
#include "formbase/record_bar.h"
#include "masters/browse_filters.h"
#include "masters/field_note.h"
#include "masters/forms.h"
#include "masters/master_form.h"
#include "xbase/codepage.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace masters {

using formbase::FieldSpec;
using formbase::list;
using formbase::text;

namespace {

const std::vector<std::string> kFlag = {" ", "N", "Y"};
const char* const kAccountHint = "Press F10 or RIGHT MOUSE CLICK to select ";

class KvmoptabForm : public MasterForm {
 public:
  explicit KvmoptabForm(const formbase::FormContext& c) : MasterForm(c) {}

 protected:
  MasterSpec masterDeclaration() override {
    MasterSpec m = masterSpec("kvmoptab", "MOPTAB", "Work Code Table File", "moptab");
    formbase::FormSpec& s = m.form;
    s.normalOnActivate = true;
    s.hooks.activated = [this] { applySaved(); };
    s.fields = {
        FieldSpec("moptab.opno", "Work Code:", formbase::upper()).width(3),
        FieldSpec("moptab.opcode", "", formbase::number("9999.999")).width(8).sameLine(),
        FieldSpec("moptab.opdesc", "Description:", text()).width(30),
        FieldSpec("moptab.overhead", "Overhead?:", list(kFlag)),
        FieldSpec("moptab.paytype", "Pay Type:", text().picker(kAccountHint)).width(10),
        FieldSpec("moptab.regact", "Regular Account:", text().picker(kAccountHint)).width(18),
        FieldSpec("moptab.otact", "O.T. Account:", text().picker(kAccountHint)).width(18),
        FieldSpec("moptab.roadcalc", "Road Section Involved?",
                  list({"LENGTH", "LENGTH*WIDTH-SURFACE", "LENGTH*WIDTH-ROAD BED"})),
        FieldSpec("moptab.f", "Callward?", list(kFlag)),
        FieldSpec("moptab.l", "Orvane?", list(kFlag)),
        FieldSpec("moptab.m", "Hestrel?", list(kFlag)),
        FieldSpec("moptab.mvh", "Construction, Reconstruction or Preservation of Highways?", list(kFlag)),
        FieldSpec("moptab.custom", "Category:",
                  formbase::mask("99999").status("Press F10 for Popup of Custom Codes, Press F11 for popup of Categories"))
                      .width(5),
        FieldSpec("moptab.custom2", "Classification:",
                  text().status("Press F10 for Popup of Custom Codes, Press F11 for popup of Classifications"))
                      .width(6),
    };
    s.widgets = {headingAfter("moptab.overhead", "OPTIONAL Payroll Information:"),
                 headingAfter("moptab.roadcalc", "Code Used by:"), headingAfter("moptab.mvh", "Custom Code:")};
    m.firstField = "moptab.opcode";
    m.dispatcher = "poppaytp";
    m.dispatcher2 = "popmop2";
    m.browseFilter = brsmoptbSpec;
    return m;
  }

 private:
  // A saved filter that cannot be read or does not fit the table is reported and not applied
  // (its order still is); an order naming a tag the table lacks is ignored.
  void applySaved() {
    xbase::Cursor* t = mainTable();
    xbase::Cursor* selected = session().selected();
    if (!t || selected != t) return;
    const std::optional<data::SavedFilterRow> row = data::readSavedFilter(context().programFolder, "moptab");
    if (!row) return;
    data::FilterInForce state = row->state;
    std::string why = row->why;
    if (row->filterIgnored) state.conditions.clear();
    keptFilter().note(data::applySavedFilter(*t, state, &why) ? state.conditions : data::FilterConditions{});
    reportUnusedFilter(why);
    if (bar()) bar()->NavRefresh();
    refreshForm();
  }

  // Told once per reason: the form is activated again after every picker and message.
  void reportUnusedFilter(const std::string& why) {
    if (why.empty() || why == reported_) return;
    reported_ = why;
    formbase::showTransient(QString::fromStdString(
        xbase::cp1252ToUtf8("The saved filter of the Work Code Table File cannot be used and is not applied: " + why)));
  }

  std::string reported_;
};

}  // namespace

MasterForm* makeKvmoptab(const formbase::FormContext& c) { return new KvmoptabForm(c); }

}  // namespace masters
