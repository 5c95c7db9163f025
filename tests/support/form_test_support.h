// Helpers of the form-base tests: a scratch copy of the peer engine's `roads` table, a record of
// the messages the bases show, event pumping, and a small entry form over `roads`.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QSize>
#include <QString>

#include "formbase/form_messages.h"
#include "formbase/kvframe.h"
#include "support/files.h"
#include "support/qt/event_pump.h"
#include "support/temp_folder.h"

class QWidget;

namespace fbtest {

// A temporary folder holding a copy of the peer engine's roads table; removed afterwards.
struct RoadsFolder {
  testsupport::TempFolder folder{"fb"};
  std::string dir = folder.str();  // ends in "/"
  RoadsFolder();
  std::string path(const std::string& name) const { return dir + name; }
  std::string bytes(const std::string& name) const { return testsupport::readAll(dir + name); }
};

// Every message of the bases while it lives, instead of the screen; Yes/No questions get `yes`.
struct MessageLog {
  std::vector<formbase::FormMessage> seen;
  bool yes = true;
  MessageLog();
  ~MessageLog();
  bool saw(const QString& text) const;  // a message whose text contains `text`
  const formbase::FormMessage* last() const { return seen.empty() ? nullptr : &seen.back(); }
};

using testsupport::pump;
using testsupport::pumpUntil;

// Output of `/usr/bin/python3 -c script` (Debian's Python, with dbfread and openpyxl).
std::string python(const std::string& script);

// The test entry form: two pages over `roads` (alias "roads").
class RoadForm : public formbase::KvFrame {
 public:
  struct Options {
    bool secondPopup = false;
    bool baseDispatcher = false;  // keep the base's "not available" dispatcher
    std::chrono::milliseconds lockWait{200};
    bool readOnlyTable = false;    // a view that does not send updates
    std::string secMask = "999";   // wider than the field lets the engine refuse a value
  };
  RoadForm(const std::string& folder, Options options);
  explicit RoadForm(const std::string& folder) : RoadForm(folder, Options{}) {}

  std::vector<std::pair<std::string, formbase::PopupKey>> popups;  // what reached the dispatcher
  int positioned = 0;                                               // positioncursor calls
  std::function<void(const std::string&)> picker;                   // run by the dispatcher
  std::function<bool()> browse;                                     // replaces the base browse

  QWidget* box(const char* objectName) const;
  QString shown(const char* objectName) const;  // the text of a line edit

 protected:
  void positioncursor() override;
  void dispatchPopup(const std::string& binding, formbase::PopupKey key) override;
  bool openBrowse() override;

 private:
  Options options_;
};

// A loaded RoadForm over the folder, shown (at `size` when given) and the active window.
std::unique_ptr<RoadForm> openRoadForm(const RoadsFolder& f, RoadForm::Options o = {}, QSize size = {});

}  // namespace fbtest
