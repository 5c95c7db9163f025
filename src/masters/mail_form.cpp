// The mail routes' form: the township pick fills city, state and zip; its own Browse of the one
// column "Mail Route" ends in Edit on the chosen route, without a Save.
#include "formbase/browse_window.h"
#include "formbase/record_bar.h"
#include "masters/forms.h"
#include "masters/master_form.h"
#include "xbase/cursor.h"

namespace masters {

using formbase::FieldSpec;
using formbase::text;

namespace {

class MailForm : public MasterForm {
 public:
  explicit MailForm(const formbase::FormContext& c) : MasterForm(c) {}

  void cmdBrowseClick() override {
    if (bar()->EditMode) return;
    xbase::Cursor* t = mainTable();
    if (!t) return;
    const uint32_t remembered = t->recno();
    // Editable, adding and deleting routes allowed; its layout kept under the form's name.
    auto* browse = new formbase::BrowseWindow(*t, {{"tabval", "Mail Route"}}, QStringLiteral("MAIL"), "MAIL", this);
    browse->setObjectName(QStringLiteral("MAIL"));
    browse->setEditable(true);
    browse->allowAdding(true);
    browse->allowDeleting(true);
    browse->setWindowModality(Qt::ApplicationModal);
    browse->move(mapToGlobal(QPoint(0, 0)));  // over the form, in the main window
    if (browse->runUntilClosed() != formbase::ClosingKey::Esc) {
      // On an empty table there is no route to edit: the form stays in view mode.
      if (!t->eof()) cmdEditClick();
      else refreshForm();
      return;
    }
    if (remembered >= 1 && remembered <= t->recordCount()) t->gotoRecord(remembered);
    bar()->ButtonRefresh();
    bar()->NavRefresh();
    refreshForm();
  }

 protected:
  MasterSpec masterDeclaration() override {
    MasterSpec m = masterSpec("mail", "MAIL", "Mail Route", "mail");
    formbase::FormSpec& s = m.form;
    s.fields = {
        FieldSpec("mail.tabval", "Mail Route:", text()).width(20),
        FieldSpec("mail.city", "City:", text()).width(25),
        FieldSpec("mail.state", "State:", text()).width(2),
        FieldSpec("mail.zip", "Zip:", text()).width(10),
        FieldSpec("mail.twp", "Twp:", text().picker(kPickHint)).width(3),
    };
    m.firstField = "mail.tabval";
    m.dispatcher = "mailrpop";
    return m;
  }
};

}  // namespace

MasterForm* makeMail(const formbase::FormContext& c) { return new MailForm(c); }

}  // namespace masters
