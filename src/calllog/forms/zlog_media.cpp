// Pages 3 to 5 of the log entry form: the two pictures, the position with its photo and the
// receiver, and the attached PDF document. Their buttons work only while the record is edited.
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPixmap>
#include <QPushButton>

#include "calllog/forms/zlog_form.h"
#include "calllog/pdf_document.h"
#include "calllog/position_sources.h"
#include "formbase/bound_controls.h"
#include "platform/gps/serial_gps_receiver.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace calllog {
namespace {

using formbase::FieldSpec;
using formbase::Place;
using formbase::WidgetSlot;

QLabel* pictureBox(QWidget* page, const char* name, QSize size) {
  auto* l = new QLabel(page);
  l->setObjectName(name);
  l->setMinimumSize(size);
  l->setFrameShape(QFrame::StyledPanel);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

// Shows the file scaled into the box, keeping its proportions; an unreadable file leaves it empty.
void showPicture(QLabel* box, const std::string& path) {
  if (!box) return;
  QPixmap p;
  if (!path.empty() && isLocalRegularFile(path) && p.load(QString::fromStdString(path)))
    box->setPixmap(p.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else
    box->clear();
}

// The blank document the program carries.
constexpr const char* kBuiltInBlank = ":/calllog/BLANKPDF.PDF";

xbase::Date startDate(const std::string& stored) {
  xbase::Date d = xbase::Date::fromDtos(stored);
  return d.empty() ? xbase::Date::today() : d;
}

}  // namespace

void ZlogForm::appendMediaPages(formbase::FormSpec& s) {
  using namespace formbase;
  auto button = [this](const char* name, const char* caption, int page, std::function<void()> clicked, std::string after,
                       bool sameLine = false) {
    return WidgetSlot{name, page,
                      [this, caption, clicked](QWidget* parent) {
                        auto* b = new QPushButton(caption, parent);
                        connect(b, &QPushButton::clicked, this, clicked);
                        return static_cast<QWidget*>(b);
                      },
                      std::move(after), sameLine};
  };
  auto reload = [this](BoundControl&) { refreshMedia(); };
  s.fields.insert(s.fields.end(),
                  {
                      FieldSpec("zlog.picfile", "Picture 1:", memo().tall(2), 40, 3).leave(reload),
                      FieldSpec("zlog.pic1cap", "Caption:", text(), 40, 3),
                      FieldSpec("zlog.picfile2", "Picture 2:", memo().tall(2), 40, 3).leave(reload),
                      FieldSpec("zlog.pic2cap", "Caption:", text(), 40, 3),
                      FieldSpec("zlog.latitude", "Latitude:", number("99999999999.99999999"), 0, 4),
                      FieldSpec("zlog.longitude", "Longitude:", number("99999999999.99999999"), 0, 4),
                      FieldSpec("zlog.gpspic", "Photo:", memo().tall(2), 40, 4).leave(reload),
                      FieldSpec("zlog.gpsdate", "GPS Date:", date(), 0, 4),
                      FieldSpec("zlog.gpsnotes", "Notes:", memo().tall(4), 0, 4),
                      FieldSpec("zlog.address", "Physical Address:", memo().tall(2), 60, 4),
                      FieldSpec("zlog.pdffile", "PDF File:", memo().tall(2), 60, 5).leave([this](BoundControl&) {
                        if (!cpdffilename_.empty()) showpdf(cpdffilename_);
                      }),
                  });
  s.widgets.insert(
      s.widgets.end(),
      {
          button("selectPicture1", "&Select Picture 1 File", 3, [this] { selectPicture("picfile"); }, "zlog.pic1cap", true),
          button("selectPicture2", "&Select Picture 2 File", 3, [this] { selectPicture("picfile2"); }, "zlog.pic2cap", true),
          {"pictures", 3,
           [this](QWidget* page) {
             auto* row = new QWidget(page);
             auto* box = new QHBoxLayout(row);
             picture1_ = pictureBox(row, "picture1", {320, 240});
             picture2_ = pictureBox(row, "picture2", {320, 240});
             box->addWidget(picture1_);
             box->addWidget(picture2_);
             return row;
           },
           "", false, 1},
          button("selectGeocodedPhoto", "Select Geocoded Photo ", 4, [this] { selectGeocodedPhoto(); }, "zlog.latitude", true),
          button("retrieveGps", "Retrieve GPS Location", 4, [this] { retrieveGpsLocation(); }, "zlog.longitude", true),
          {"photo", 4, [this](QWidget* page) { return photo_ = pictureBox(page, "photo", {320, 240}); }, "", false, 1},
          button("findPdf", "Find PDF File", 5, [this] { findPdfFile(); }, "zlog.pdffile", true),
          {"pdfView", 5,
           [this](QWidget* page) {
             pdfView_ = new QPdfView(page);
             pdf_ = new QPdfDocument(this);
             pdfView_->setDocument(pdf_);
             pdfView_->setPageMode(QPdfView::PageMode::MultiPage);
             pdfView_->setMinimumHeight(300);
             return static_cast<QWidget*>(pdfView_);
           },
           "", false, 1},
      });
}

void ZlogForm::refreshMedia() {
  for (const char* name : {"selectPicture1", "selectPicture2", "selectGeocodedPhoto", "retrieveGps", "findPdf"})
    if (auto* b = findChild<QPushButton*>(name)) b->setEnabled(editing());
  xbase::Cursor* zlog = mainTable();
  const bool on = zlog && !zlog->eof();
  showPicture(picture1_, on ? xbase::rtrim(zlog->text("picfile")) : std::string());
  showPicture(picture2_, on ? xbase::rtrim(zlog->text("picfile2")) : std::string());
  showPicture(photo_, on ? xbase::rtrim(zlog->text("gpspic")) : std::string());
  const PdfDocument doc = pdfDocumentToShow(on ? zlog->text("pdffile") : std::string(), context().programFolder);
  cpdffilename_ = doc.kind == PdfDocument::File ? doc.path : std::string();
  if (doc.kind == PdfDocument::BuiltInBlank) showBuiltInBlank();
  else showpdf(cpdffilename_);
}

void ZlogForm::showpdf(const std::string& path) {
  if (!pdf_) return;
  // Only a local regular file is ever loaded; anything else leaves the view empty.
  loadedPdf_.clear();
  if (path.empty() || !isLocalRegularFile(path)) {
    pdf_->close();
    return;
  }
  // Every refresh loads the document again: it may have changed on disk.
  io_.show("Loading PDF ...");
  pdf_->load(QString::fromStdString(path));
  io_.clear();
}

QString ZlogForm::openFileDialog(const QString& title, const QString& filter) {
  return QFileDialog::getOpenFileName(this, title, QString(), filter);
}

void ZlogForm::showBuiltInBlank() {
  if (!pdf_ || loadedPdf_ == kBuiltInBlank) return;
  pdf_->load(QString::fromUtf8(kBuiltInBlank));
  loadedPdf_ = kBuiltInBlank;
}

void ZlogForm::selectPicture(const char* field) {
  if (!editing()) return;
  const QString path = chooseFile("Select Picture", QString());
  fields().storeAll();
  mainTable()->replaceText(field, path.toStdString());
  refreshForm();
}

void ZlogForm::selectGeocodedPhoto() {
  if (!editing()) return;
  const QString path = chooseFile("Select Image file ",
                                  "Browse image file (*.jpg *.gif *.ico *.bmp *.png *.psd *.tif *.j2k *.j2c *.pcx "
                                  "*.wmf *.wbmp *.tga *.pgx *.ras *.pnm)");
  if (path.isEmpty()) return;
  fields().storeAll();
  takePhotoPosition(*mainTable(), path.toStdString(), startDate(setting("cfsysdate")), context().programFolder, io_);
  refreshForm();
}

void ZlogForm::retrieveGpsLocation() {
  if (!editing()) return;
  if (!receiver) receiver = std::make_unique<platform::SerialGpsReceiver>(setting("cfgpsdev"));
  xbase::Cursor* gpsdeflt = session().find("gpsdeflt");
  if (!gpsdeflt) return;
  gpsdeflt->first();
  fields().storeAll();
  calllog::retrieveGpsLocation(*mainTable(), *gpsdeflt, *receiver, startDate(setting("cfsysdate")),
                               context().programFolder, io_);
  session().select("zlog");
  refreshForm();
}

void ZlogForm::findPdfFile() {
  if (!editing()) return;
  const QString path = chooseFile("Find PDF File", "PDF files (*.pdf)");
  fields().storeAll();
  mainTable()->replaceText("pdffile", path.toStdString());
  refreshForm();
}

}  // namespace calllog
