// The table listing form.
#include "data/forms/selfiles_dialog.h"

#include "data/catalogue.h"
#include "formbase/form_messages.h"
#include "formbase/core/variables.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace data {

namespace {

constexpr const char* kModuleVariable = "selmod";

// Turns a failure to open into a text, because this runs during construction, before there is a
// form to show a message on. Either the cursor is set or the text explains why not.
std::pair<std::unique_ptr<xbase::Cursor>, QString> openFilestat(const formbase::FormContext& context) {
  try {
    return {xbase::Cursor::open(joinPath(context.dataFolder, "filestat.dbf"), "filestat",
                                xbase::OpenOptions{.readOnly = true}),
            QString()};
  } catch (const std::exception& e) {
    return {nullptr, formbase::engineErrorText(e)};
  }
}

formbase::DialogSpec specFor(const std::vector<ListingModule>& modules) {
  formbase::DialogSpec s;
  s.name = "selfiles";
  s.caption = "KBR Table Listing";
  s.heading = "KBR Table Listing";
  std::vector<std::string> captions;
  for (const ListingModule& m : modules) captions.push_back(m.caption);
  s.fields = {formbase::FieldSpec(kModuleVariable, "Select Module to Print", formbase::list(captions)).width(24)};
  s.variables = {{kModuleVariable, xbase::Value::character("All")}};
  s.outputs.printerScreenExit = true;
  s.outputs.createFile = true;
  s.outputs.createXls = true;
  s.outputs.pdfBox = true;
  s.popups = false;  // no field of it opens a picker
  s.normalOnActivate = true;
  return s;
}

// Without a table the list holds just "All", so construction can finish and load() can report the
// error.
std::vector<ListingModule> modulesOf(const xbase::Cursor* c) {
  return c ? listingModules(c->schema()) : std::vector<ListingModule>{{"All", ""}};
}

}  // namespace

// The table is opened before the base class is built, because the choices in its dialog spec come
// from the table's fields.
SelfilesDialog::SelfilesDialog(formbase::FormContext context, QWidget* parent)
    : SelfilesDialog(context, openFilestat(context), parent) {}

// The base reads the cursor through opened.first.get() before pending_ takes it over. modules_ is
// then built from pending_, so pending_ must stay declared ahead of modules_.
SelfilesDialog::SelfilesDialog(formbase::FormContext context, Opened opened, QWidget* parent)
    : formbase::RptForm(specFor(modulesOf(opened.first.get())), context, parent),
      pending_(std::move(opened.first)),
      openError_(opened.second),
      modules_(modulesOf(pending_.get())) {
  ReportFileName = "filestat";
}

SelfilesDialog::~SelfilesDialog() = default;

// Once filestat_ is set, a repeated call skips the hand-over, as pending_ is empty by then.
bool SelfilesDialog::load() {
  if (!filestat_) {
    if (!pending_) {
      formbase::messageBox(this, openError_, QStringLiteral(" "), formbase::MessageIcon::Exclamation);
      return false;
    }
    // Ownership goes to the session; filestat_ is only a plain pointer to the adopted cursor.
    filestat_ = &session()->adopt(std::move(pending_));
  }
  return formbase::RptForm::load();
}

// Maps the caption held in the form variable back to its module. A missing variable counts as
// "All", and an unknown caption falls back to the first entry, which is "All".
ListingModule SelfilesDialog::chosen() const {
  const formbase::Variables* vars = context().variables ? context().variables : &formbase::Variables::global();
  auto v = vars->get(kModuleVariable);
  const std::string caption = v ? xbase::rtrim(v->text) : "All";
  for (const ListingModule& m : modules_)
    if (m.caption == caption) return m;
  return modules_.front();
}

// Null means there is nothing to print: either the table is not loaded, or preparing it failed and
// the user has been told.
xbase::Cursor* SelfilesDialog::selectData() {
  if (!filestat_) return nullptr;
  try {
    prepareListing(*filestat_, chosen());
  } catch (const std::exception& e) {
    formbase::messageBox(this, formbase::engineErrorText(e), QStringLiteral(" "), formbase::MessageIcon::Exclamation);
    return nullptr;
  }
  return filestat_;
}

std::string SelfilesDialog::layoutName() { return listingLayout(chosen()); }

std::map<std::string, xbase::Value> SelfilesDialog::reportVariables() { return listingVariables(chosen()); }

void SelfilesDialog::outputStep() {
  formbase::RptForm::outputStep();
  // The printer and the preview leave the table unfiltered for the next listing.
  if ((prtwhere == "Printer" || prtwhere == "Screen") && filestat_) filestat_->clearFilter();
}

void selfiles(const formbase::FormContext& context, QWidget* parent) {
  SelfilesDialog form(context, parent);
  if (!form.load()) return;
  // exec() blocks until the form closes, so the form can live on the stack.
  form.exec();
}

}  // namespace data
