// Adding or changing a sign record from the sign pickers.
//
// `signa`: the modal record form "Add/Update Sign Record" of the sign pickers, over the current
// record of the picker alias `sign2` among the caller's tables; it never moves that record.
// A record dialog that commits itself: while open it buffers `sign2` (optimistically, whole
// table); "End Edit/SAVE" commits (a sign changed at another workstation meanwhile is written
// over only when the user says so), "End Edit/REVERT" and the close box discard. F5 (F10)
// passes the focused control's binding name to `kbrbpop3`, drop-down lists included; on a
// button it says "Place cursor in textbox first".
//
// Its rules: the sign number right-aligned where the marker `rightb` exists; the log point in
// miles and in feet, each computed from the other while it is 0; under the marker `telba` the
// log point from the intersecting route and the offset; the legend defaults on every leave of
// the MUTCD code while the legend table `sleg` exists.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "formbase/record_dialog.h"

namespace lookups {
struct LookupContext;
}

namespace inventory {

class SignaDialog : public formbase::RecordDialog {
  Q_OBJECT
 public:
  SignaDialog(lookups::LookupContext& ctx, QWidget* parent = nullptr);
  ~SignaDialog() override;

  void showOnMap();

  // The miles and feet rules (0.1 mile is 528 feet; 1000 feet are 0.1894 miles).
  static double feetOf(double miles);
  static double milesOf(double feet);
  // The number a text begins with (blanks before it skipped), 0 when it begins with none.
  static double leadingValue(const std::string& text);

 protected:
  formbase::FormSpec declaration() override;

 private:
  xbase::Cursor* sign() const;
  bool marker(const char* name) const;
  void rightAlignNumber();
  void feetFromMiles();
  void milesFromFeet();
  void telbaDistance();
  void setNumbers(std::initializer_list<std::pair<const char*, double>> values);  // then a refresh
  void legendDefaults();
  void centreOnScreen();  // once, over the picker

  lookups::LookupContext& ctx_;
  bool placed_ = false;
};

// `adsign`: opens `signa` on the current sign of `alias` (`sign2`) and waits until it closes.
void adsign(lookups::LookupContext& ctx, const std::string& alias);

}  // namespace inventory
