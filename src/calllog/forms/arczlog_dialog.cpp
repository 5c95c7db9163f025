/*
 * Asks for a completion date and moves call records into or out of the archive. One dialog class
 * serves both directions, which differ in their texts and in the archive call made. `load` must
 * succeed before the dialog runs, because it opens the archive that `continueStep` uses and then
 * releases.
 */
#include "calllog/forms/arczlog_dialog.h"

#include "formbase/core/variables.h"
#include "formbase/program_dialog.h"

namespace calllog {
namespace {

constexpr const char* kDateVariable = "arcdate";

formbase::DialogSpec dialogSpec(ArchiveDirection direction) {
  const bool archive = direction == ArchiveDirection::Archive;
  formbase::DialogSpec s = formbase::programDialog(
      archive ? "arczlog" : "retzlog", archive ? "Archive Callward Records" : "Retrieve Callward Records",
      archive ? "Archive Callward Records from Active Files" : "Retrieve Callward Records from Archive Files");
  s.fields = {formbase::FieldSpec(kDateVariable,
                                  archive ? "Archive all records that were COMPLETED PRIOR TO..."
                                          : "Retrieve all records with Completion Date  BEGINNING...",
                                  formbase::date())};
  // The date starts out empty, and a variable missing in `continueStep` gives the same empty date.
  s.variables = {{kDateVariable, xbase::Value::ofDate(xbase::Date())}};
  return s;
}

}  // namespace

ArczlogDialog::ArczlogDialog(ArchiveDirection direction, formbase::FormContext context, QWidget* parent)
    : RptForm(dialogSpec(direction), std::move(context), parent), direction_(direction) {}

ArczlogDialog::~ArczlogDialog() = default;

bool ArczlogDialog::load() {
  // Opened before the base class loads, so without the archive the form is never shown.
  archive_ = LogArchive::open(context().dataFolder, io());
  if (!archive_) return false;
  return RptForm::load();
}

void ArczlogDialog::continueStep() {
  // The form's own variables take precedence; the global ones serve when the context has none.
  formbase::Variables& vars = context().variables ? *context().variables : formbase::Variables::global();
  auto v = vars.get(kDateVariable);
  xbase::Date d = v ? v->date : xbase::Date();
  moved_ = direction_ == ArchiveDirection::Archive ? archive_->archive(d, io()) : archive_->retrieve(d, io());
  // Released before the dialog closes, not when the form is destroyed.
  archive_.reset();  // the tables are shared again from here on
  accept();
}

namespace {
void run(ArchiveDirection direction, const formbase::FormContext& context, QWidget* parent) {
  ArczlogDialog form(direction, context, parent);
  if (!form.load()) return;
  form.exec();
}
}  // namespace

void arczlog(const formbase::FormContext& context, QWidget* parent) {
  run(ArchiveDirection::Archive, context, parent);
}
void retzlog(const formbase::FormContext& context, QWidget* parent) {
  run(ArchiveDirection::Retrieve, context, parent);
}

}  // namespace calllog
