#include "geo/forms/getpicsf_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "formbase/bound_controls.h"
#include "formbase/kvform.h"
#include "formbase/core/variables.h"
#include "xbase/codepage.h"

namespace geo {
namespace {

constexpr const char* kFolderVariable = "spics";
constexpr int kFolderWidth = 100;  // the box takes 90 of them
constexpr int kPictureSide = 240;

std::string currentFolder() { return xbase::utf8ToCp1252(QDir::currentPath().toStdString()); }

}  // namespace

GetpicsfDialog::GetpicsfDialog(formbase::FormContext context, app_core::UserIo& io, QWidget* parent)
    : RptForm(std::move(context), parent), io_(io) {
  chooseFolder = [this] { return QFileDialog::getExistingDirectory(this, tr("Select Directory")); };
}

formbase::DialogSpec GetpicsfDialog::declaration() {
  formbase::DialogSpec s;
  s.name = "getpicsf";
  s.caption = "Create Records in Callward File from Pictures ";
  s.heading = s.caption;
  s.fields = {formbase::FieldSpec(kFolderVariable, "Picture Folder", formbase::text()).width(90)};
  s.widgets = {{.name = "cmdSelect",
                .make = [this](QWidget* page) { return makeSelectButton(page); },
                .after = kFolderVariable,
                .sameLine = true},
               {.name = "Image1", .make = [this](QWidget* page) { return makePictureView(page); }}};
  s.variables = {{kFolderVariable, xbase::Value::character(std::string(kFolderWidth, ' '))},
                 {"curdeflt", xbase::Value::character(currentFolder())}};
  s.outputs.printerScreenExit = false;
  s.outputs.continueExit = true;
  s.popups = false;
  return s;
}

QWidget* GetpicsfDialog::makeSelectButton(QWidget* page) {
  select_ = new QPushButton(tr("&Select Directory"), page);
  select_->setAutoDefault(false);
  connect(select_, &QPushButton::clicked, this, [this] {
    QString chosen = chooseFolder ? chooseFolder() : QString();
    if (QLineEdit* box = folderBox()) box->setText(chosen);
    if (formbase::BoundControl* c = fields().control(kFolderVariable)) c->store();
  });
  return select_;
}

QWidget* GetpicsfDialog::makePictureView(QWidget* page) {
  picture_ = new QLabel(page);
  picture_->setFixedSize(kPictureSide, kPictureSide);
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setFrameShape(QFrame::StyledPanel);
  return picture_;
}

QLineEdit* GetpicsfDialog::folderBox() const {
  formbase::BoundControl* c = const_cast<GetpicsfDialog*>(this)->fields().control(kFolderVariable);
  return c ? qobject_cast<QLineEdit*>(c->widget()) : nullptr;
}

void GetpicsfDialog::showPicture(const std::string& path) {
  QPixmap p(QString::fromStdString(path));  // a damaged picture shows nothing
  picture_->setPixmap(p.isNull() ? QPixmap() : p.scaled(picture_->size(), Qt::KeepAspectRatio));
  picture_->repaint();
}

void GetpicsfDialog::continueStep() {
  formbase::Variables& vars = context().variables ? *context().variables : formbase::Variables::global();
  auto folder = vars.get(kFolderVariable);
  auto setting = [this](const char* name) { return context().settingText(name); };
  PictureImportRequest r;
  r.folder = folder ? xbase::cp1252ToUtf8(folder->text) : std::string();
  r.dataFolder = context().dataFolder;
  r.programFolder = context().programFolder;
  r.settings = {setting("cfcity"), setting("cfstate"), setting("cfzip"), setting("cftwp"), setting("cfuser")};
  r.startDate = xbase::Date::fromDtos(setting("cfsysdate"));
  if (r.startDate.empty()) r.startDate = xbase::Date::today();
  r.showPicture = [this](const std::string& path) { showPicture(path); };
  run_ = importPictures(r, io_);
  formbase::showStoredRecords();  // an open log form shows what the import stored
  if (run_.started) accept();
}

void getpicsf(const formbase::FormContext& context, app_core::UserIo& io, QWidget* parent) {
  GetpicsfDialog form(context, io, parent);
  if (!form.load()) return;
  form.exec();
}

}  // namespace geo
