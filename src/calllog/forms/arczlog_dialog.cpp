#include "calllog/forms/arczlog_dialog.h"

#include "formbase/core/variables.h"

namespace calllog {
namespace {

constexpr const char* kDateVariable = "arcdate";

formbase::DialogSpec dialogSpec(ArchiveDirection direction) {
  const bool archive = direction == ArchiveDirection::Archive;
  formbase::DialogSpec s;
  s.name = archive ? "arczlog" : "retzlog";
  s.caption = archive ? "Archive Callward Records" : "Retrieve Callward Records";
  s.heading = archive ? "Archive Callward Records from Active Files" : "Retrieve Callward Records from Archive Files";
  s.fields = {formbase::FieldSpec(kDateVariable,
                                  archive ? "Archive all records that were COMPLETED PRIOR TO..."
                                          : "Retrieve all records with Completion Date  BEGINNING...",
                                  formbase::date())};
  s.variables = {{kDateVariable, xbase::Value::ofDate(xbase::Date())}};
  s.outputs.printerScreenExit = false;
  s.outputs.continueExit = true;
  s.popups = false;  // no pickers here
  return s;
}

}  // namespace

ArczlogDialog::ArczlogDialog(ArchiveDirection direction, formbase::FormContext context, app_core::UserIo& io,
                               QWidget* parent)
    : RptForm(dialogSpec(direction), std::move(context), parent), direction_(direction), io_(io) {}

ArczlogDialog::~ArczlogDialog() = default;

bool ArczlogDialog::load() {
  archive_ = LogArchive::open(context().dataFolder, io_);
  if (!archive_) return false;
  return RptForm::load();
}

void ArczlogDialog::continueStep() {
  formbase::Variables& vars = context().variables ? *context().variables : formbase::Variables::global();
  auto v = vars.get(kDateVariable);
  xbase::Date d = v ? v->date : xbase::Date();
  moved_ = direction_ == ArchiveDirection::Archive ? archive_->archive(d, io_) : archive_->retrieve(d, io_);
  archive_.reset();  // the tables are shared again from here on
  accept();
}

namespace {
void run(ArchiveDirection direction, const formbase::FormContext& context, app_core::UserIo& io, QWidget* parent) {
  ArczlogDialog form(direction, context, io, parent);
  if (!form.load()) return;
  form.exec();
}
}  // namespace

void arczlog(const formbase::FormContext& context, app_core::UserIo& io, QWidget* parent) {
  run(ArchiveDirection::Archive, context, io, parent);
}
void retzlog(const formbase::FormContext& context, app_core::UserIo& io, QWidget* parent) {
  run(ArchiveDirection::Retrieve, context, io, parent);
}

}  // namespace calllog
