// The log entry form's declaration and its rules around Add, Save, Browse and the pop-up key.
#include "calllog/forms/zlog_form.h"
#include "app_core/repair_advice.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QTabWidget>

#include "calllog/constituent_note.h"
#include "calllog/constituent_update.h"
#include "calllog/forms/kvroada_dialog.h"
#include "calllog/forms/log_boxes.h"
#include "calllog/log_numbering.h"
#include "calllog/road_section_check.h"
#include "data/saved_filter.h"
#include "calllog/zlog_record.h"
#include "platform/gps/gps_receiver.h"
#include "data/field_text.h"
#include "formbase/bound_controls.h"
#include "formbase/core/registry.h"
#include "formbase/form_io.h"
#include "formbase/window_size.h"
#include "platform/report/report_runner.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"

namespace calllog {
namespace {

using formbase::BoundControl;
using formbase::FieldSpec;
using formbase::FieldStyle;
using formbase::Place;
using formbase::TableSpec;


TableSpec table(const char* alias, const char* order = "") {
  TableSpec t;
  t.alias = alias;
  t.order = order;
  return t;
}

}  // namespace

std::string zlogPdfTarget(const std::string& programFolder) {
  return report::outputFileIn(programFolder, "ZLOG", ".pdf");
}

ZlogForm::ZlogForm(formbase::FormContext context, QWidget* parent)
    : KvFrame(std::move(context), parent), media_(*this, io()) {
  pdfTarget_ = zlogPdfTarget(this->context().programFolder);
  editNewSection = [this] { return runKvroada(session(), this->context(), this); };
}

ZlogForm::~ZlogForm() = default;

std::string ZlogForm::setting(const char* name) const { return context().settingText(name); }

formbase::FormSpec ZlogForm::declaration() {
  using namespace formbase;
  FormSpec s;
  s.name = "zlog";
  s.caption = "ZLOG-Callward";
  s.dispatcher = "kbrfpop";
  TableSpec zlog = table("zlog");
  zlog.relationChild = "rdmast";
  zlog.relationKey = "loccode";
  s.tables = {zlog,          table("rdmast", "loccode"), table("town", "tunit"), table("zprior", "assignment"),
              table("zuser", "id1"), table("zdept"), table("zname"), table("moptab", "workcode"),
              table("gpsdeflt"), table("zlogopt")};
  s.hooks.beforeAdd = [this] { beforeAdd(); };
  s.hooks.beforeEdit = [this] { return numberBlankRecord(); };
  s.hooks.beforeSave = [this] { return beforeSave(); };
  s.hooks.afterSave = [this] {
    if (note_) note_->done();
    note_.reset();
  };
  // Left for the next Save to finish, should the reverted Save have stored the call.
  s.hooks.afterRevert = [this] { note_.reset(); };
  auto caption = [this](int page) {
    return [this, page] {
      xbase::Cursor* c = mainTable();
      static const char* const plain[] = {"Phone Call/Complaint", "Response", "Pictures", "GPS", "PDF"};
      return c && !c->eof() ? pageCaptions(*c)[page - 1] : std::string(plain[page - 1]);
    };
  };
  s.pages = {"Phone Call/Complaint", {"Response", caption(2)}, {"Pictures", caption(3)}, {"GPS", caption(4)},
             {"PDF", caption(5)}};

  auto refresh = [this](BoundControl&) { refreshForm(); };
  s.fields = callerBoxes(16);
  append(s.fields, priorityBoxes(*this));
  s.fields.push_back(completionBox(*this, 1));
  append(s.fields, roadBoxes(*this));
  append(s.fields, {
      FieldSpec("zlog.loccode", "Road Sec:", text().picker("Press F10 for Popup of Roads (by Road Section)"))
          .width(15).column(1)
          .leave([this](BoundControl&) { checkRoadSection(); }),
  });
  append(s.fields, workBoxes(*this, origstru_, [this](const std::string& b) { dispatchPopup(b, formbase::PopupKey::F5); }));
  append(s.fields, {
      // Page 2: the response.
      FieldSpec("zlog.invoice", "Invoice:", text()).width(15).page(2),
      FieldSpec("zlog.payables", "Payables:", number("9,999,999.99")).page(2),
      FieldSpec("zlog.receivable", "Receivable:", number("9,999,999.99")).page(2),
      FieldSpec("zlog.actions", "Actions:", memo()).page(2).leave(refresh),
      completionBox(*this, 2),
      FieldSpec("zlog.contact", "Last Contact:", date()).page(2),
      FieldSpec("zlog.posfeed", "Positive Feedback?:", list({" ", "Y", "N"})).page(2),
  });
  // Pages 2 to 5 show whom they answer and the log number, disabled.
  for (int page = 2; page <= 5; ++page) append(s.fields, respondingTo(page, true));
  appendMediaPages(s);
  s.widgets.push_back(
      {.name = "Extended", .make = [](QWidget* page) { return new QLabel("Extended", page); }, .after = "zlog.guard_no"});
  return s;
}

// --- the record bar's steps ---

void ZlogForm::beforeAdd() {
  xbase::Cursor* zlog = mainTable();
  filterState_.clearFilter(*zlog);
  try {
    data::savefilt(session(), context().programFolder);
  } catch (const std::exception& e) {
    io().message(app_core::engineErrorText(e), " ", app_core::Icon::Exclamation);
  }
  zlog->first();
}

// A record without a log number, the one Add appended or an old one being edited, is numbered
// before the user may type into it; when the counter gives no number it is not edited at all.
bool ZlogForm::numberBlankRecord() {
  xbase::Cursor* zlog = mainTable();
  if (!zlog || zlog->eof()) return true;
  NewRecordSettings settings{setting("cfcity"), setting("cfstate"), setting("cfzip"), setting("cftwp"),
                             setting("cfuser")};
  return applyNewRecordDefaults(*zlog, context().dataFolder, settings, CallClock::now(), io()) !=
         NewRecordDefaults::NoNumber;
}

bool ZlogForm::prepareNewRecord() { return numberBlankRecord(); }

void ZlogForm::positioncursor() {
  showPage(1);
  if (BoundControl* date = fields().control("zlog.date")) date->widget()->setFocus(Qt::OtherFocusReason);
}

bool ZlogForm::beforeSave() {
  xbase::Cursor* zlog = mainTable();
  if (!zlog || zlog->eof()) return true;
  if (data::isBlankText(zlog->text("logno"))) {
    io().showAndWait("This call has no log number and cannot be saved - press Revert");
    return false;
  }
  try {
    finishConstituentNotes(context().dataFolder);
  } catch (const xbase::XbaseError&) {
    // Another Save's constituent row waits for the next Save; this one goes on.
  }
  if (!tableUsable("zname")) {
    relatedTable("zname");  // says why the caller is not added; the call is saved all the same
    return true;
  }
  // Noted before anything is written, so a stop between the call's commit and the constituent's
  // leaves the next Save what it needs to finish the constituent row.
  std::unique_ptr<ConstituentNote> earlier = std::move(note_);
  try {
    note_ = ConstituentNote::write(context().dataFolder, *zlog);
  } catch (const xbase::XbaseError& e) {
    note_ = std::move(earlier);
    io().showAndWait(app_core::engineErrorText(e, " - the call was not saved"));
    return false;
  }
  if (earlier) earlier->done();
  updatemail(session());
  return true;
}

bool ZlogForm::openBrowse() {
  const FilterBrowse* browse = context().registry ? context().registry->hook<FilterBrowse>() : nullptr;
  if (!browse || !*browse) {
    io().show("Feature not available.");
    return false;
  }
  formbase::FormContext c = context();
  c.session = &session();
  // The browse window reads this form's log: the form stays put and shut until it closes.
  browsing_ = true;
  setEnabled(false);
  const FilterBrowseEnd end = (*browse)(c, filterState_, this, showWindow_);
  setEnabled(true);
  browsing_ = false;
  formbase::bringToFront(this);
  return end == FilterBrowseEnd::Chosen;
}

void ZlogForm::closeEvent(QCloseEvent* e) {
  if (browsing_) {
    e->ignore();
    return;
  }
  KvFrame::closeEvent(e);
}

void ZlogForm::dispatchPopup(const std::string& binding, formbase::PopupKey key) {
  if (binding == "zlog.wonumber") {
    wonumass(*mainTable(), context().dataFolder, io());
    return;
  }
  KvFrame::dispatchPopup(binding, key);
}

void ZlogForm::checkRoadSection() {
  if (!relatedTable("rdmast")) return;
  roadlen(session(), context().company, io(), editNewSection);
  refreshForm();
  io().showAndWait(roadWidthText(*session().find("rdmast")));
}

void ZlogForm::refreshForm() {
  KvFrame::refreshForm();
  media_.refresh();
}

void ZlogForm::contextMenuEvent(QContextMenuEvent* e) {
  QWidget* page1 = activePage() == 1 ? pageFrame()->currentWidget() : nullptr;
  if (!page1 || !page1->isVisible() || !page1->rect().contains(page1->mapFromGlobal(e->globalPos()))) return;
  if (fields().control(childAt(e->pos()))) return;  // a box's own right click
  showPageMenu(e->globalPos());
  refreshForm();
  session().select("zlog");
}

}  // namespace calllog
