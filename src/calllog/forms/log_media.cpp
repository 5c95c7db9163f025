// The shared media pages (see log_media.h).
#include "calllog/forms/log_media.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPixmap>
#include <QPushButton>

#include "calllog/pdf_document.h"
#include "formbase/bound_controls.h"
#include "formbase/core/entry_rules.h"
#include "formbase/form_messages.h"
#include "formbase/kvform.h"
#include "xbase/cursor.h"

namespace calllog {
namespace {

using formbase::BoundControl;
using formbase::FieldSpec;

// The box belongs to `parent`, which deletes it. The minimum size matters beyond layout, because
// pictures are scaled to the box's current size.
QLabel* pictureBox(QWidget* parent, const char* name, QSize size) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setMinimumSize(size);
  l->setFrameShape(QFrame::StyledPanel);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

// Shows the file scaled into the box, keeping its proportions; an unreadable file leaves it empty.
void showPicture(QLabel* box, const std::string& path) {
  // The box is null as long as its page has not been built, and a refresh can come before that.
  if (!box) return;
  QPixmap p;
  // The tests run from left to right: a path that is empty or not a local regular file never
  // reaches load().
  if (!path.empty() && isLocalRegularFile(path) && p.load(QString::fromStdString(path)))
    box->setPixmap(p.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else
    box->clear();
}

// The blank document the program carries.
constexpr const char* kBuiltInBlank = ":/calllog/BLANKPDF.PDF";

}  // namespace

LogMedia::LogMedia(formbase::KvForm& form, app_core::UserIo& io) : form_(form), io_(io) {
  // The file dialog is a replaceable member, so the select methods can be run without a window. It
  // returns an empty string when the dialog is cancelled or nothing is selected.
  chooseFile = [this](const QString& title, const QString& filter, const QString& accept) {
    QFileDialog dialog(&form_, title, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!accept.isEmpty()) {
      dialog.setOption(QFileDialog::DontUseNativeDialog);  // a desktop's own dialog keeps its caption
      dialog.setLabelText(QFileDialog::Accept, accept);
    }
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                   : QString();
  };
}

LogMedia::~LogMedia() {
  // The view lets go of its document first: a document closing under a half-gone view signals it.
  if (pdfView_) pdfView_->setDocument(nullptr);
}

// Describes a button that acts only while the form is being edited. The widget itself is created
// later, when the form calls `make`, so `this` and the caption must still be valid then.
formbase::WidgetSlot LogMedia::button(const char* name, const char* caption, int page, std::function<void()> clicked,
                                      std::string after, bool sameLine) {
  return {.name = name,
          .page = page,
          .make = [this, caption, clicked](QWidget* parent) {
            auto* b = new QPushButton(caption, parent);
            QObject::connect(b, &QPushButton::clicked, &form_, [this, clicked] {
              // Editing is tested again at the click, so the action does not depend on refresh()
              // having disabled the button in time.
              if (form_.editing()) clicked();
            });
            // Kept so that refresh() can enable or disable the button along with the form's
            // editing state.
            buttons_.emplace_back(b);
            return static_cast<QWidget*>(b);
          },
          .after = std::move(after),
          .sameLine = sameLine};
}

void addPicturesPage(formbase::FormSpec& s, LogMedia& media) {
  using namespace formbase;
  LogMedia* m = &media;
  // Leaving a path box redraws all the media, not just the one picture.
  auto reload = [m](BoundControl&) { m->refresh(); };
  s.fields.insert(s.fields.end(), {
                                      FieldSpec("zlog.picfile", "Picture 1:", memo().tall(2))
                                          .width(40).page(3).leave(reload),
                                      FieldSpec("zlog.pic1cap", "Caption:", text()).width(40).page(3),
                                      FieldSpec("zlog.picfile2", "Picture 2:", memo().tall(2))
                                          .width(40).page(3).leave(reload),
                                      FieldSpec("zlog.pic2cap", "Caption:", text()).width(40).page(3),
                                  });
  // The last argument names the box the button follows, here the first caption, so renaming that
  // binding means changing it here as well.
  s.widgets.push_back(
      m->button("selectPicture1", "&Select Picture 1 File", 3, [m] { m->selectFile("picfile", "Select Picture"); },
                "zlog.pic1cap"));
  s.widgets.push_back(
      m->button("selectPicture2", "&Select Picture 2 File", 3, [m] { m->selectFile("picfile2", "Select Picture"); },
                "zlog.pic2cap"));
  s.widgets.push_back({.name = "pictures",
                       .page = 3,
                       .make = [m](QWidget* page) {
                         auto* row = new QWidget(page);
                         auto* box = new QHBoxLayout(row);
                         // The two labels exist only from this point on; refresh() fills them from
                         // `picfile` and `picfile2`.
                         m->picture1_ = pictureBox(row, "picture1", {320, 240});
                         m->picture2_ = pictureBox(row, "picture2", {320, 240});
                         box->addWidget(m->picture1_);
                         box->addWidget(m->picture2_);
                         return row;
                       },
                       .stretch = 1});
}

void addPositionBoxes(formbase::FormSpec& s, LogMedia& media, const char* photoLabel) {
  using namespace formbase;
  // The leave rule keeps this pointer, so `media` must live as long as the form's boxes.
  LogMedia* m = &media;
  s.fields.insert(s.fields.end(),
                  {
                      FieldSpec("zlog.latitude", "Latitude:", number("99999999999.99999999")).page(4),
                      FieldSpec("zlog.longitude", "Longitude:", number("99999999999.99999999")).page(4),
                      FieldSpec("zlog.gpspic", photoLabel, memo().tall(2))
                          .width(40).page(4).leave([m](BoundControl&) { m->refresh(); }),
                  });
}

void addPhoto(formbase::FormSpec& s, LogMedia& media) {
  LogMedia* m = &media;
  // `make` both records the label in photo_ and returns it. Without the record, refresh() would
  // have no box to draw the `gpspic` picture in.
  s.widgets.push_back({.name = "photo",
                       .page = 4,
                       .make = [m](QWidget* page) { return m->photo_ = pictureBox(page, "photo", {320, 240}); },
                       .stretch = 1});
}

void addPdfPage(formbase::FormSpec& s, LogMedia& media) {
  using namespace formbase;
  LogMedia* m = &media;
  // A path typed into the box is the document from now on, shown when it is not empty.
  s.fields.push_back(FieldSpec("zlog.pdffile", "PDF File:", memo().tall(2))
                         .width(60).page(5).leave([m](BoundControl& b) {
    // This name holds until the next refresh(), which takes it afresh from the row's `pdffile`.
    m->cpdffilename_ = b.text().trimmed().toStdString();
    if (!m->cpdffilename_.empty()) m->showpdf(m->cpdffilename_);
  }));
  s.widgets.push_back(m->button("findPdf", "Find PDF File", 5, [m] { m->findPdfFile(); }, "zlog.pdffile"));
  s.widgets.push_back({.name = "pdfView",
                       .page = 5,
                       .make = [m](QWidget* page) {
                         m->pdfView_ = new QPdfView(page);
                         // The document is a child of the form, whereas the view is a child of the
                         // page, so deleting the view does not delete the document.
                         m->pdf_ = new QPdfDocument(&m->form_);
                         m->pdfView_->setDocument(m->pdf_);
                         m->pdfView_->setPageMode(QPdfView::PageMode::MultiPage);
                         m->pdfView_->setMinimumHeight(300);
                         return static_cast<QWidget*>(m->pdfView_.data());
                       },
                       .stretch = 1});
}

// Brings the buttons, the pictures and the PDF in line with the current log row. It is safe to
// call before the pages are built, since each part skips a widget that is not there yet.
void LogMedia::refresh() {
  for (const auto& b : buttons_)
    if (b) b->setEnabled(form_.editing());
  xbase::Cursor* zlog = form_.mainTable();
  // Without a current row every path comes out empty, which clears the pictures instead of leaving
  // those of the previous call.
  const bool on = zlog && !zlog->eof();
  // Paths as the file system reads them: the table's bytes decoded by its code page.
  auto path = [&](const char* field) { return on ? xbase::toUtf8(xbase::rtrim(zlog->text(field))) : std::string(); };
  showPicture(picture1_, path("picfile"));
  showPicture(picture2_, path("picfile2"));
  showPicture(photo_, path("gpspic"));
  if (!pdf_) return;
  const PdfDocument doc = pdfDocumentToShow(path("pdffile"), form_.context().programFolder);
  // Only a real file gives a name here; for the built-in blank, or when there is nothing to show,
  // it is empty.
  cpdffilename_ = doc.kind == PdfDocument::File ? doc.path : std::string();
  // When the choice is neither a file nor the blank, showpdf() gets an empty path and closes the
  // document.
  if (doc.kind == PdfDocument::BuiltInBlank) showBuiltInBlank();
  else showpdf(cpdffilename_);
}

void LogMedia::showpdf(const std::string& path) {
  if (!pdf_) return;
  // Only a local regular file is ever loaded; anything else leaves the view empty.
  loadedPdf_.clear();
  if (path.empty() || !isLocalRegularFile(path)) {
    // Closing empties the view, so the document of the previous call does not stay on show.
    pdf_->close();
    return;
  }
  // Every refresh loads the document again: it may have changed on disk.
  io_.show("Loading PDF ...");
  pdf_->load(QString::fromStdString(path));
  io_.clear();
}

void LogMedia::showBuiltInBlank() {
  // The blank is carried by the program and cannot change, so it is loaded once and then skipped.
  // showpdf() clears loadedPdf_, so after a real file the blank is loaded again.
  if (!pdf_ || loadedPdf_ == kBuiltInBlank) return;
  pdf_->load(QString::fromUtf8(kBuiltInBlank));
  loadedPdf_ = kBuiltInBlank;
}

bool LogMedia::storablePath(const QString& path) {
  // The path is composed first, so that a letter followed by a separate accent mark is judged as
  // one accented letter, which the table's code page may well hold. The result names what cannot
  // be stored and is empty when all of it can.
  const std::string what = formbase::unstorableText(path.normalized(QString::NormalizationForm_C).toStdString(),
                                                    form_.mainTable()->codePage(), true);
  if (what.empty()) return true;
  formbase::messageBox(&form_, QString::fromStdString("The chosen file's path cannot be stored: it holds " + what),
                       QStringLiteral(" "), formbase::MessageIcon::Exclamation);
  return false;
}

void LogMedia::selectFile(const char* field, const QString& title) {
  const QString path = chooseFile(title, QString(), QString());
  // A refused path ends here with the row and the boxes untouched, the clerk having been told why.
  if (!storablePath(path)) return;
  // What is typed in the boxes goes to the row before the new path does. In the other order the
  // old text of the path box would overwrite the path just chosen, and without this step the
  // refresh below would drop unsaved typing.
  form_.fields().storeAll();
  xbase::Cursor* zlog = form_.mainTable();
  zlog->replaceText(field, formbase::tableText(path, zlog->codePage()));
  // Shows the stored path in its box and the new picture with it.
  form_.refreshForm();
}

void LogMedia::findPdfFile() {
  const QString path = chooseFile("Find PDF File", "PDF files (*.pdf)", QString());
  if (!storablePath(path)) return;
  // Same order as in selectFile(): store the boxes, replace the path, then refresh, and for the
  // same reason.
  form_.fields().storeAll();
  xbase::Cursor* zlog = form_.mainTable();
  zlog->replaceText("pdffile", formbase::tableText(path, zlog->codePage()));
  form_.refreshForm();
}

}  // namespace calllog
