/*
 * Asks for a picture folder and has its pictures made into calls. declaration() builds the form
 * from a folder box bound to the variable `spics`, its button and a picture view. continueStep()
 * reads the variable back, adds the run's settings and hands the request to importPictures(). The
 * import calls showPicture() with a path, so the view changes while continueStep() is still
 * running.
 */
#include "geo/forms/getpicsf_dialog.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "formbase/bound_controls.h"
#include "formbase/kvform.h"
#include "formbase/core/variables.h"
#include "formbase/path_box.h"
#include "formbase/program_dialog.h"
#include "xbase/codepage.h"

namespace geo {
namespace {

constexpr const char* kFolderVariable = "spics";
constexpr int kFolderWidth = 100;  // the box takes 90 of them
constexpr int kPictureSide = 240;

// Qt gives the path as UTF-8, while the form's variables hold code page 1252 text; continueStep()
// converts the other way.
std::string currentFolder() { return xbase::utf8ToCp1252(QDir::currentPath().toStdString()); }

}  // namespace

GetpicsfDialog::GetpicsfDialog(formbase::FormContext context, QWidget* parent) : RptForm(std::move(context), parent) {}

formbase::DialogSpec GetpicsfDialog::declaration() {
  const std::string caption = "Create Records in Callward File from Pictures ";
  formbase::DialogSpec s = formbase::programDialog("getpicsf", caption, caption);
  const formbase::PathBox folder =
      formbase::pathBox(formbase::FieldSpec(kFolderVariable, "Picture Folder", formbase::text()).width(90),
                        {"cmdSelect", "&Select Directory"},
                        formbase::folderChoice("Select Directory").emptiedOnCancel(), &chooseFolder);
  s.fields = {folder.box};
  // picture_ is null until this maker has run, so showPicture() needs the page built first.
  s.widgets = {folder.button, {.name = "Image1", .make = [this](QWidget* page) { return makePictureView(page); }}};
  s.variables = {{kFolderVariable, xbase::Value::character(std::string(kFolderWidth, ' '))},
                 {"curdeflt", xbase::Value::character(currentFolder())}};
  return s;
}

QWidget* GetpicsfDialog::makePictureView(QWidget* page) {
  // The page owns the label as its Qt parent; picture_ only points to it.
  picture_ = new QLabel(page);
  picture_->setFixedSize(kPictureSide, kPictureSide);
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setFrameShape(QFrame::StyledPanel);
  return picture_;
}

QPushButton* GetpicsfDialog::selectButton() const { return findChild<QPushButton*>(QStringLiteral("cmdSelect")); }

QLineEdit* GetpicsfDialog::folderBox() const {
  formbase::BoundControl* c = const_cast<GetpicsfDialog*>(this)->fields().control(kFolderVariable);
  return c ? qobject_cast<QLineEdit*>(c->widget()) : nullptr;
}

void GetpicsfDialog::showPicture(const std::string& path) {
  QPixmap p(QString::fromStdString(path));  // a damaged picture shows nothing
  // The picture is fitted into the square view with its shape kept: 1200 by 600 becomes 240 by
  // 120. An empty pixmap clears the picture before it.
  picture_->setPixmap(p.isNull() ? QPixmap() : p.scaled(picture_->size(), Qt::KeepAspectRatio));
  // repaint() draws at once; update() would only queue the drawing, and the import is still busy
  // inside this call.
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
  // `cfsysdate` is text in the form yyyymmdd; when it gives no date, the calls start from today's.
  r.startDate = xbase::Date::fromDtos(setting("cfsysdate"));
  if (r.startDate.empty()) r.startDate = xbase::Date::today();
  r.showPicture = [this](const std::string& path) { showPicture(path); };
  run_ = importPictures(r, io());
  formbase::showStoredRecords();  // an open log form shows what the import stored
  if (run_.started) accept();
}

void getpicsf(const formbase::FormContext& context, QWidget* parent) {
  GetpicsfDialog form(context, parent);
  if (!form.load()) return;
  form.exec();
}

}  // namespace geo
