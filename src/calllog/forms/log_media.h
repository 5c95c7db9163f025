// The media pages the log entry form and the one-record dialog share: the two pictures with their
// buttons, the position boxes with the photo of the GPS page, and the PDF document with its
// button; the buttons work only while the record is edited. A form holds one LogMedia and calls
// refresh() from its own refresh; the declarations below only keep its address, so a form may
// declare them before the member is made.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QPointer>
#include <QString>

#include "app_core/user_io.h"
#include "formbase/form_declaration.h"

class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;

namespace formbase {
class KvForm;
}

namespace calllog {

class LogMedia {
 public:
  LogMedia(formbase::KvForm& form, app_core::UserIo& io);
  ~LogMedia();
  LogMedia(const LogMedia&) = delete;
  LogMedia& operator=(const LogMedia&) = delete;

  // The file dialog, its open button captioned `accept` where that is not empty; tests replace
  // it. An empty answer is a cancel.
  std::function<QString(const QString& title, const QString& filter, const QString& accept)> chooseFile;

  // Pictures, photo and document again from the record; the buttons follow the mode.
  void refresh();
  // A file dialog for any file into `field` (a path field of the log); a cancel empties it.
  void selectFile(const char* field, const QString& title);
  void findPdfFile();
  // Whether a chosen file's path can go into the log as it is; a message box says why not (a
  // character the table's code page lacks), and the field keeps what it held.
  bool storablePath(const QString& path);
  // `showpdf`: a local regular file into the view; anything else leaves it empty.
  void showpdf(const std::string& path);
  const std::string& cpdffilename() const { return cpdffilename_; }

  // A push button of a media page that calls `clicked` while the record is edited.
  formbase::WidgetSlot button(const char* name, const char* caption, int page, std::function<void()> clicked,
                              std::string after, bool sameLine = true);

  formbase::KvForm& form() { return form_; }
  app_core::UserIo& io() { return io_; }

 private:
  friend void addPicturesPage(formbase::FormSpec& s, LogMedia& media);
  friend void addPhoto(formbase::FormSpec& s, LogMedia& media);
  friend void addPdfPage(formbase::FormSpec& s, LogMedia& media);

  void showBuiltInBlank();

  formbase::KvForm& form_;
  app_core::UserIo& io_;
  std::vector<QPointer<QPushButton>> buttons_;
  QPointer<QLabel> picture1_, picture2_, photo_;
  QPointer<QPdfDocument> pdf_;
  QPointer<QPdfView> pdfView_;
  std::string cpdffilename_;
  std::string loadedPdf_;
};

// Page 3: both pictures with their captions, path boxes, buttons and images.
void addPicturesPage(formbase::FormSpec& s, LogMedia& media);
// Page 4's latitude and longitude and the photo's path box labelled `photoLabel`.
void addPositionBoxes(formbase::FormSpec& s, LogMedia& media, const char* photoLabel);
// Page 4's image of the photo, below the page's boxes.
void addPhoto(formbase::FormSpec& s, LogMedia& media);
// Page 5: the path box, "Find PDF File" and the document.
void addPdfPage(formbase::FormSpec& s, LogMedia& media);

}  // namespace calllog
