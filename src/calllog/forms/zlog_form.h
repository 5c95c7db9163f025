// The log entry form `zlog` ("ZLOG-Callward"): five pages over the log, its field rules calling
// the call log's programs, numbering and defaults on Add, the constituent update on Save, the
// road section check with its dialog, and the page-1 shortcut menu. Opened by "Callward File".
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app_core/user_io.h"
#include "formbase/kvframe.h"

class QPdfDocument;
class QPdfView;
class QLabel;

namespace platform {
class GpsReceiver;
}

namespace calllog {

// The fixed PDF target of the form, under the program folder.
std::string zlogPdfTarget(const std::string& programFolder);

class ZlogForm : public formbase::KvFrame {
  Q_OBJECT
 public:
  ZlogForm(formbase::FormContext context, app_core::UserIo& io, QWidget* parent = nullptr);
  ~ZlogForm() override;

  // The page-1 shortcut menu's entries 1 to 5 (`gridpop1`).
  void gridpop1(int entry);
  const std::string& pdfTarget() const { return pdfTarget_; }

  // Seams the tests replace: the road section dialog (returns `keepedit`), the Print Options
  // answer, the file dialogs and the receiver.
  std::function<bool()> editNewSection;
  std::function<std::string()> choosePrintWhere;
  std::function<QString(const QString& title, const QString& filter)> chooseFile;
  std::unique_ptr<platform::GpsReceiver> receiver;

  void refreshForm() override;

 protected:
  void positioncursor() override;
  void dispatchPopup(const std::string& binding, formbase::PopupKey key) override;
  void beforeAdd() override;
  bool beforeSave() override;
  bool openBrowse() override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  formbase::FormSpec declaration();
  void checkRoadSection();
  void printWorkOrder(int entry);
  void makepdf(const std::string& layout);
  void prtlog();
  void duplicateRecord();
  void appendMediaPages(formbase::FormSpec& s);
  void showPageMenu(const QPoint& at);
  void refreshMedia();
  void showpdf(const std::string& path);
  void showBuiltInBlank();
  void selectPicture(const char* field);
  void selectGeocodedPhoto();
  void retrieveGpsLocation();
  void findPdfFile();
  QString openFileDialog(const QString& title, const QString& filter);
  std::string setting(const char* name) const;

  app_core::UserIo& io_;
  std::string origstru_;  // a structure box's value when it got the focus, trimmed
  std::string pdfTarget_;
  std::string cpdffilename_;
  std::string loadedPdf_;
  QLabel* picture1_ = nullptr;
  QLabel* picture2_ = nullptr;
  QLabel* photo_ = nullptr;
  QPdfDocument* pdf_ = nullptr;
  QPdfView* pdfView_ = nullptr;
};

}  // namespace calllog
