// The one-record dialog's declaration, its field rules and its two buttons.
#include "calllog/forms/zloga_dialog.h"

#include <utility>
#include <vector>

#include <QTabWidget>

#include "calllog/dialog_road_check.h"
#include "calllog/forms/kvroada_dialog.h"
#include "calllog/forms/log_boxes.h"
#include "calllog/log_numbering.h"
#include "calllog/zlog_record.h"
#include "formbase/bound_controls.h"
#include "formbase/core/variables.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace calllog {
namespace {

using formbase::BoundControl;
using formbase::FieldSpec;
using formbase::Place;
using formbase::TableSpec;

// The lookup tables the dialog opens itself, with their orders.
constexpr std::pair<const char*, const char*> kOwnTables[] = {
    {"moptab", "workcode"}, {"rdmast", ""}, {"town", "tunit"}, {"zname", ""}, {"zprior", "assignment"}, {"zuser", "id1"}};

TableSpec table(const char* alias, const char* order = "") {
  TableSpec t;
  t.alias = alias;
  t.order = order;
  return t;
}

// Taking the context by value lets the session be swapped in a copy, so the caller's own context
// is untouched. The base class gets this copy and so works in the caller's data session, not one
// of its own.
formbase::FormContext inCallersData(xbase::DataSession& session, formbase::FormContext c) {
  c.session = &session;
  return c;
}


}  // namespace

// The context is moved into the base here, so from then on the settings must be read through the
// `context()` method. The parameter hides that method inside the body, hence the explicit `this->`
// there.
ZlogaDialog::ZlogaDialog(xbase::DataSession& callerSession, formbase::FormContext context, app_core::UserIo& io,
             QWidget* parent)
    : RecordDialog(Contract::forCaller("call"), inCallersData(callerSession, std::move(context)), parent),
      io_(io),
      media_(*this, io) {
  editNewSection = [this] { return runKvroada(session(), this->context(), this); };
}

formbase::FormSpec ZlogaDialog::declaration() {
  using namespace formbase;
  FormSpec s;
  s.name = "zloga";
  s.caption = "ZLOGA";
  s.heading = "Edit Callward";
  s.dispatcher = "kbrfpop";
  TableSpec zlog = table("zlog");  // the caller's, with the caller's buffering
  s.tables = {zlog};
  for (auto [alias, order] : kOwnTables) s.tables.push_back(table(alias, order));
  // Page 2 keeps its caption whatever the actions hold; the media pages say when they show a file.
  auto caption = [this](int page) {
    // The page number is captured by value because the lambda outlives this call and runs whenever
    // a caption is wanted. Page 3 reads entry 2 of the record's captions or, with no table or no
    // current record, entry 0 of the plain ones, "Pictures". The subtraction of 3 limits it to
    // pages 3 to 5.
    return [this, page] {
      static const char* const plain[] = {"Pictures", "GPS", "PDF"};
      xbase::Cursor* c = mainTable();
      return c && !c->eof() ? pageCaptions(*c)[size_t(page - 1)] : std::string(plain[page - 3]);
    };
  };
  s.pages = {"Phone Call/Complaint", "Response", {"Pictures", caption(3)}, {"GPS", caption(4)}, {"PDF", caption(5)}};
  s.fields = callerBoxes(15);
  append(s.fields, priorityBoxes(*this));
  s.fields.push_back(completionBox(*this, 1));
  append(s.fields, roadBoxes(*this));
  append(s.fields, {
      FieldSpec("zlog.loccode", "Road Sec:", text().picker("Press F10 for Popup of Roads (by Road Section)"))
          .width(15).column(1)
          .focus([this](BoundControl& b) { lstrdsec_ = b.text().toStdString(); })
          .leave([this](BoundControl&) {
            // `lstrdsec_` still holds the road section as it stood when the box got the focus, so
            // the check can compare it with what the record holds now. Without `rdmast` the check
            // is skipped, but the refresh and the return to Date still happen.
            if (xbase::Cursor* rdmast = relatedTable("rdmast"))
              dialogRoadlen(*mainTable(), *rdmast, lstrdsec_, context().company, io_, editNewSection);
            refreshForm();
            backToDate();
          }),
  });
  // The work boxes' own pop-up requests go through `dispatchPopup` as if F5 had been pressed, so
  // they get the same refresh and return to Date as the key does.
  append(s.fields, workBoxes(*this, origstru_, [this](const std::string& b) { dispatchPopup(b, formbase::PopupKey::F5); }));
  append(s.fields, {
      // Page 2: the response; it shows whom it answers, not the log number.
      FieldSpec("zlog.invoice", "Invoice:", text()).width(15).page(2),
      FieldSpec("zlog.payables", "Payables:", number("9,999,999.99")).page(2),
      FieldSpec("zlog.receivable", "Receivable:", number("9,999,999.99")).page(2),
      FieldSpec("zlog.actions", "Actions:", memo()).page(2),
      completionBox(*this, 2),
      FieldSpec("zlog.contact", "Last Contact:", date()).page(2),
      FieldSpec("zlog.posfeed", "Positive Feedback?:", list({" ", "Y", "N"})).page(2),
  });
  append(s.fields, respondingTo(2, false));
  for (int page = 3; page <= 5; ++page) append(s.fields, respondingTo(page, true));
  appendMediaPages(s);
  // A form without a record bar is never positioned: the opening comes back to Date here.
  s.hooks.shown = [this] { backToDate(); };
  return s;
}

void ZlogaDialog::positioncursor() { backToDate(); }

// Media pages are refreshed after the base has refreshed the boxes, so every path that calls this,
// such as a pop-up or leaving the road section, updates both.
void ZlogaDialog::refreshForm() {
  RecordDialog::refreshForm();
  media_.refresh();
}

// Date sits on page 1, so that page is brought up before the focus is set. If the form has no such
// control, only the page changes.
void ZlogaDialog::backToDate() {
  showPage(1);
  if (BoundControl* date = fields().control("zlog.date")) date->widget()->setFocus(Qt::OtherFocusReason);
}

// Work order numbers are assigned by `wonumass` straight on the current record, and every other
// binding takes the base's pop-up. Both change data behind the boxes, so both end in the refresh.
void ZlogaDialog::dispatchPopup(const std::string& binding, formbase::PopupKey key) {
  if (binding == "zlog.wonumber")
    wonumass(*mainTable(), context().dataFolder, io_);
  else
    RecordDialog::dispatchPopup(binding, key);
  refreshForm();
  backToDate();  // the box left runs its rules
}

bool runZloga(xbase::DataSession& session, const formbase::FormContext& context, app_core::UserIo& io,
              QWidget* parent) {
  // This must be noted before the dialog exists, because afterwards its own tables can't be told
  // from the caller's. If the caller has only `town` open, the other five are listed and closed at
  // the end, and `town` stays. `zlog` is not in the list, so it is never closed here.
  std::vector<std::string> opened;  // what the caller had open stays open
  for (auto [alias, order] : kOwnTables)
    if (!session.has(alias)) opened.emplace_back(alias);
  bool keep = false;
  {
    // The inner block destroys the dialog, and the controls bound to the tables with it, before
    // the tables are closed below.
    ZlogaDialog dialog(session, context, io, parent);
    keep = dialog.exec();
  }
  // A listed table may not have been opened after all, so each one is looked up again before
  // closing.
  for (const std::string& alias : opened)
    if (session.has(alias)) session.close(alias);
  return keep;
}

}  // namespace calllog
