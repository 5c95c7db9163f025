/*
 * Lets the clerk choose a source folder and From/To ranges, then runs the import of log records
 * with them. One table of ranges drives both directions: declaration() builds boxes and starting
 * values from it, and continueStep() reads the same variables back into an ImportSelection. The
 * source path variable is derived from the folder, so it is recomputed whenever the folder box is
 * left or a folder is picked, and once more before the import.
 */
#include "calllog/forms/impzlog_dialog.h"

#include <QLineEdit>

#include "formbase/bound_controls.h"
#include "formbase/core/variables.h"
#include "formbase/path_box.h"
#include "formbase/program_dialog.h"
#include "xbase/codepage.h"

namespace calllog {
namespace {

constexpr const char* kFolderVariable = "getdir1";
constexpr const char* kSourceVariable = "fileloc";
constexpr int kFolderWidth = 100;
constexpr const char* kPickHint = "Press F10 or RIGHT MOUSE CLICK to Select";

// One range of the selection: its caption, its two boxes and where `kbrfparm` keeps them.
struct ImportRange {
  const char* caption;
  const char* from;
  const char* to;
  int width;  // 0: a date
  // Both member pointers stay null in a date row, so code has to test width before using them.
  std::string ImportSelection::*textFrom = nullptr;
  std::string ImportSelection::*textTo = nullptr;
};

// The row order is the order of the boxes on the form. Only one row may have width 0, since date
// rows all share date1 and date2.
const std::vector<ImportRange>& ranges() {
  using S = ImportSelection;
  static const std::vector<ImportRange> r = {
      {"Date ", "bdate", "edate", 0},
      {"Road Name", "broadname", "eroadname", 32, &S::rdname1, &S::rdname2},
      {"Route", "broute", "eroute", 7, &S::route1, &S::route2},
      {"Township I.D.", "bunit", "eunit", 3, &S::twp1, &S::twp2},
      {"Taken By", "btakeby", "etakeby", 30, &S::takeby1, &S::takeby2},
      {"Issued To:", "bwho", "ewho", 30, &S::who1, &S::who2},
      {"Work Order Number", "bproject", "eproject", 16, &S::project1, &S::project2},
      {"Log #", "blogno", "elogno", 10, &S::logno1, &S::logno2},
  };
  return r;
}

// Cuts first, then pads, so the result has exactly `width` bytes: a 9-byte route at width 7 loses
// its last two, and a 3-byte one gains four blanks.
std::string boxText(const std::string& s, int width) { return xbase::padRight(s.substr(0, width), width); }

formbase::Variables& variablesOf(const formbase::FormContext& c) {
  return c.variables ? *c.variables : formbase::Variables::global();
}

}  // namespace

ImpzlogDialog::ImpzlogDialog(formbase::FormContext context, QWidget* parent) : RptForm(std::move(context), parent) {}

formbase::DialogSpec ImpzlogDialog::declaration() {
  ImportSelection kept = loadImportSelection(context().dataFolder);
  formbase::DialogSpec s = formbase::programDialog("impzlog", "Import Callward Records ", "Select Records for Import");
  const formbase::PathBox folder = formbase::pathBox(
      formbase::FieldSpec(kFolderVariable, "Folder", formbase::text()).width(60).leave([this](formbase::BoundControl&) {
        followFolderBox();
      }),
      {"cmdSelect", "&Select Folder"},
      formbase::folderChoice("Select Folder").withSlash().then([this] { followFolderBox(); }), &chooseFolder);
  s.fields.push_back(folder.box);
  s.widgets = {folder.button};
  // The source starts out derived from the kept folder, so it is already filled before the folder
  // box is first left.
  s.variables = {{kFolderVariable, xbase::Value::character(boxText(kept.folder, kFolderWidth))},
                 {kSourceVariable, xbase::Value::character(importSourceFolder(kept.folder))}};
  for (const ImportRange& r : ranges()) {
    formbase::Entry e = (r.width ? formbase::upper() : formbase::date()).picker(kPickHint);
    s.fields.push_back(formbase::FieldSpec(r.from, r.caption, e).width(r.width));
    // The To box has no caption and sits beside its From box.
    s.fields.push_back(formbase::FieldSpec(r.to, "", e).width(r.width).column(1).sameLine());
    if (r.width) {
      s.variables.push_back({r.from, xbase::Value::character(boxText(kept.*r.textFrom, r.width))});
      s.variables.push_back({r.to, xbase::Value::character(boxText(kept.*r.textTo, r.width))});
    } else {
      s.variables.push_back({r.from, xbase::Value::ofDate(kept.date1)});
      s.variables.push_back({r.to, xbase::Value::ofDate(kept.date2)});
    }
  }
  s.outputs.continueText = "&Append Records";
  s.popups = true;
  s.dispatcher = "kbrfpopi";
  return s;
}

QLineEdit* ImpzlogDialog::folderBox() const {
  // fields() is not callable on a const form, hence the cast; the lookup itself changes nothing
  // here.
  formbase::BoundControl* c = const_cast<ImpzlogDialog*>(this)->fields().control(kFolderVariable);
  return c ? qobject_cast<QLineEdit*>(c->widget()) : nullptr;
}

void ImpzlogDialog::followFolderBox() {
  // The box is stored first, because the next line reads the variable and would otherwise see the
  // folder as it was before the latest typing.
  if (formbase::BoundControl* c = fields().control(kFolderVariable)) c->store();
  auto folder = variablesOf(context()).get(kFolderVariable);
  variablesOf(context()).set(kSourceVariable, xbase::Value::character(importSourceFolder(folder ? folder->text : "")));
}

void ImpzlogDialog::continueStep() {
  // Continue can come while the folder box still holds unstored text, so the folder and its source
  // are brought up to date before anything is read.
  followFolderBox();
  formbase::Variables& vars = variablesOf(context());
  auto text = [&](const char* name) {
    auto v = vars.get(name);
    return v ? v->text : std::string();
  };
  auto date = [&](const char* name) {
    auto v = vars.get(name);
    return v ? v->date : xbase::Date();
  };
  ImportSelection s;
  s.folder = xbase::cp1252ToUtf8(text(kFolderVariable));
  for (const ImportRange& r : ranges()) {
    if (r.width) {
      s.*r.textFrom = text(r.from);
      s.*r.textTo = text(r.to);
    } else {
      // The date row goes to fixed members instead of through member pointers; a missing variable
      // gives a default-constructed date.
      s.date1 = date(r.from);
      s.date2 = date(r.to);
    }
  }
  outcome_ = importLogRecords(context().dataFolder, s, io());
  // An import that did not run leaves the dialog open with its boxes as they are.
  if (outcome_.ran) accept();  // closes after its count
}

void impzlog(const formbase::FormContext& context, QWidget* parent) {
  ImpzlogDialog form(context, parent);
  if (!form.load()) return;
  form.exec();
}

}  // namespace calllog
