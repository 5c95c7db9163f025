// The user file's form: the user id is built from the names each time one of them is left.
#include "formbase/bound_controls.h"
#include "masters/forms.h"
#include "masters/master_form.h"
#include "data/user_id.h"
#include "xbase/cursor.h"

namespace masters {

using formbase::FieldSpec;
using formbase::text;

namespace {

// Adds one behaviour to the master form: leaving either name field rewrites the id from both
// names.
class ZuserForm : public MasterForm {
 public:
  explicit ZuserForm(const formbase::FormContext& c) : MasterForm(c) {}

 protected:
  // Supplies the declaration through an override instead of the constructor, because the leave
  // handlers need `this`.
  MasterSpec masterDeclaration() override {
    MasterSpec m = masterSpec("zuser", "ZUSER", "User File", "zuser", "id1");
    formbase::FormSpec& s = m.form;
    // One handler serves both name fields. It ignores which control was left, since buildId reads
    // both names from the record.
    auto rebuild = [this](formbase::BoundControl&) { buildId(); };
    s.fields = {
        FieldSpec("zuser.id", "User ID:", text()).width(30),
        FieldSpec("zuser.lastname", "Last Name:", text()).width(15).leave(rebuild),
        FieldSpec("zuser.firstname", "First Name:", text()).width(15).leave(rebuild),
        FieldSpec("zuser.title", "Title:", text()).width(30),
    };
    m.firstField = "zuser.firstname";
    m.dispatcher = "kbrfpop";
    return m;
  }

 private:
  void buildId() {
    xbase::Cursor* t = mainTable();
    // Leaving a field while only viewing, or with no current record, must not write anything.
    if (!editing() || !t || t->eof()) return;
    // Replaces whatever the id held, so an id typed by hand lasts only until one of the name
    // fields is left during editing.
    t->replaceText("id", data::userId(t->get("lastname").text, t->get("firstname").text));
    // The id was changed in the record, not in its control, so the form has to be refreshed to
    // show it.
    refreshForm();
  }
};

}  // namespace

MasterForm* makeZuser(const formbase::FormContext& c) { return new ZuserForm(c); }

}  // namespace masters
