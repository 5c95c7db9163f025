/*
 * Declares and runs the form that edits the current record of the table open as sign2.
 * declaration() describes the fields, and its leave handlers adjust related ones: the sign
 * number's alignment, the defaults of a legend, and the log point in miles and feet. The handlers
 * reach the record through sign(), write to it directly and refresh the form so that the boxes
 * show the result. Two of them work only when a marker file exists. adsign() is the entry point
 * and returns once the dialog is closed.
 */
#include "inventory/ui/signa_dialog.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include <QApplication>
#include <QScreen>

#include "app_core/folder_paths.h"
#include "formbase/bound_controls.h"
#include "app_core/repair_advice.h"
#include "formbase/form_io.h"
#include "formbase/core/variables.h"
#include "geo/forms/viewmapf_window.h"
#include "inventory/sign_legend_pickers.h"
#include "lookups/lookup_context.h"
#include "lookups/record_forms.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"
#include "xbase/number_text.h"

namespace inventory {
namespace {

// The field bindings in declaration() spell this alias out, so a change here must be made there
// too.
constexpr const char* kAlias = "sign2";
constexpr double kFeetPerMile = 5280;
// The width a sign number is padded to, the same as the width of its box in declaration().
constexpr size_t kNumberWidth = 20;

// Scales, rounds halves away from zero and scales back: 0.12348 at four decimals becomes 1234.8,
// then 1235, then 0.1235.
double roundTo(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}


}  // namespace

SignaDialog::SignaDialog(lookups::LookupContext& ctx, QWidget* parent)
    : RecordDialog(Contract::committedHere("sign"), ctx.form, parent), ctx_(ctx) {}

SignaDialog::~SignaDialog() = default;

// The handlers stored in the result capture this, so it must not be used after the dialog is gone.
formbase::FormSpec SignaDialog::declaration() {
  using namespace formbase;
  FormSpec s;
  s.name = "signa";
  s.caption = "SIGNA";
  s.heading = "Add/Update Sign Record";
  TableSpec sign2;
  sign2.alias = kAlias;  // the picker's, buffered by exec() while the form is open
  s.tables = {sign2};
  s.mainAlias = kAlias;
  s.dispatcher = "kbrbpop3";
  s.textBoxTest = false;  // drop-down lists pass their binding names too
  s.boundControlTest = true;
  const Entry pick = Entry{}.picker("");
  const Entry routes = Entry{}.picker("Press F10 for Popup of Valid Routes");
  const Entry roads = Entry{}.picker("Press F10 for Popup of Valid Road Names");
  const Entry yesNo = list({"", "Y", "N"});
  // Some leave handlers link fields: log_point and log_feet each fill the other while that one is
  // zero, and inter_rout and offset both run telbaDistance(), since either one changes the sum.
  s.fields = {  // the left column, then the right one
      FieldSpec("sign2.sign_id", "Sign ID:", disabled()).width(20),
      FieldSpec("sign2.sign_no", "Sign Number:",
                Entry{}.picker("Press F10 to assign next sign number (System Variables form)"))
          .width(20)
          .leave([this](BoundControl&) { rightAlignNumber(); }),
      FieldSpec("sign2.legend", "MUTCD Code:", Entry{}.picker("Press F10 for Popup of Valid Legends"))
          .width(12)
          .leave([this](BoundControl&) { legendDefaults(); }),
      FieldSpec("sign2.desc", "Description 1:", text()).width(60),
      FieldSpec("sign2.type", "Type:", pick).width(30),
      FieldSpec("sign2.route_no", "Route:", routes).width(7),
      FieldSpec("sign2.road_name", "Road Name:", roads).width(32),
      FieldSpec("sign2.unit", "Township:", Entry{}.picker("Press F10 for Popup of Valid Townships")).width(3),
      FieldSpec("sign2.loccode", "Road Section:", Entry{}.picker("Press F10 for Popup of Valid Road Sections")).width(15),
      FieldSpec("sign2.fromloc", "Location:", pick).width(30),
      FieldSpec("sign2.inter_rout", "Intersecting Route:", routes).width(7)
          .leave([this](BoundControl&) { telbaDistance(); }),
      FieldSpec("sign2.inter_road", "Intersecting Road:", roads).width(32),
      FieldSpec("sign2.subdiv", "Subdivision:", Entry{}.picker("Press F10 for Popup of Valid Subdivisions")).width(40),
      FieldSpec("sign2.lot", "Lot:", text()).width(15),
      FieldSpec("sign2.tourrt", "Touring Route:", routes).width(7),
      FieldSpec("sign2.beginpt", "Beginning Point:", pick).width(30),
      FieldSpec("sign2.break", "Breakaway?:", yesNo),
      FieldSpec("sign2.size", "Size:", text()).width(10),
      FieldSpec("sign2.side", "Side:", text()).width(1),
      FieldSpec("sign2.dirface", "Dir. Facing:", text()).width(2),
      FieldSpec("sign2.roaddir", "Road Dir.:", text()).width(2).column(1),
      FieldSpec("sign2.activity", "History?:", yesNo).column(1),
      FieldSpec("sign2.manuf", "Sheeting:", pick).width(40).column(1),
      FieldSpec("sign2.support", "Support Type:", pick).width(40).column(1),
      FieldSpec("sign2.dateer", "Date Erected:", date()).column(1),
      FieldSpec("sign2.log_point", "Log Point: (miles)", number("999.9999")).column(1)
          .leave([this](BoundControl&) { feetFromMiles(); }),
      FieldSpec("sign2.log_feet", "(feet)", number("9999999")).column(1)
          .leave([this](BoundControl&) { milesFromFeet(); }),
      FieldSpec("sign2.owner", "Maint. Resp.:", pick).width(40).column(1),
      FieldSpec("sign2.comments", "Comments:", text()).width(49).column(1),
      FieldSpec("sign2.numpost", "#Supports", number("999")).column(1),
      FieldSpec("sign2.numsign", "#Signs", number("999")).column(1),
      FieldSpec("sign2.height", "Height:", text()).width(5).column(1),
      FieldSpec("sign2.offset", "Offset:", text()).width(5).column(1)
          .leave([this](BoundControl&) { telbaDistance(); }),
      FieldSpec("sign2.sign_class", "Classification:", pick).width(40).column(1),
      FieldSpec("sign2.back_color", "Background Color:", pick).width(15).column(1),
      FieldSpec("sign2.leg_color", "Legend Color:", pick).width(15).column(1),
      FieldSpec("sign2.mattype", "Blank Material:", pick).width(40).column(1),
      FieldSpec("sign2.adddesc", "Comment:", text()).width(30).column(1),
  };
  s.buttons = {{"showMap", "Display on &Google Maps", [this] { showOnMap(); }}};
  s.hooks.shown = [this] { centreOnScreen(); };
  return s;
}

// Null when there is no session or sign2 is not open, so each handler checks the result before
// using it.
xbase::Cursor* SignaDialog::sign() const { return ctx_.form.session ? ctx_.form.session->find(kAlias) : nullptr; }

// The markers lie in `cfsysdrv` + `cfsysdir` + `cfi`.
bool SignaDialog::marker(const char* name) const {
  return app_core::markerExists(lookups::markerFolder(ctx_), name);
}

// Gives whole feet, so a round trip is not exact: 0.1234 miles become 652 feet, and milesOf()
// turns those into 0.1235.
double SignaDialog::feetOf(double miles) { return std::round(miles * kFeetPerMile); }
double SignaDialog::milesOf(double feet) { return roundTo(feet / kFeetPerMile, 4); }

// Reads the number a text begins with and ignores the rest: 12.5ft gives 12.5, while a text that
// begins with letters gives 0.
double SignaDialog::leadingValue(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  // Marks the start before the sign is skipped, so that a minus stays part of the number.
  const size_t from = i;
  if (text[i] == '-' || text[i] == '+') ++i;
  // Set only by a real digit, so a lone sign or point gives 0 and is not passed to readNumber().
  bool digits = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) digits = true;
  return digits ? xbase::readNumber(std::string_view(text).substr(from, i - from)) : 0;
}

void SignaDialog::rightAlignNumber() {
  xbase::Cursor* c = sign();
  if (!c || c->eof() || !marker("rightb")) return;
  // Only trailing blanks are cut. A number already aligned to 20 characters therefore gets no
  // further padding, and leaving the field again changes nothing.
  const std::string number = xbase::rtrim(c->text("sign_no").bytes);
  // An empty number stays empty and is not replaced by a run of blanks.
  if (number.find_first_not_of(' ') == std::string::npos) return;
  // A-12 gets 16 blanks in front. The min() keeps the unsigned subtraction from wrapping round
  // when the text is longer than 20 characters.
  c->replaceText("sign_no", std::string(kNumberWidth - std::min(kNumberWidth, number.size()), ' ') + number);
  refreshForm();
}

void SignaDialog::feetFromMiles() {
  xbase::Cursor* c = sign();
  if (c && !c->eof() && c->number("log_feet") == 0) setNumbers({{"log_feet", feetOf(c->number("log_point"))}});
}

// The reverse of feetFromMiles(), with the same guard: 1320 feet fill in 0.25 miles, but only
// while the log point is zero.
void SignaDialog::milesFromFeet() {
  xbase::Cursor* c = sign();
  if (c && !c->eof() && c->number("log_point") == 0) setNumbers({{"log_point", milesOf(c->number("log_feet"))}});
}

void SignaDialog::setNumbers(std::initializer_list<std::pair<const char*, double>> values) {
  xbase::Cursor* c = sign();
  try {
    // The first refused value ends the loop: fields before it keep their new numbers and those
    // after it are not written.
    for (auto [field, v] : values) c->replace(field, xbase::Value::numeric(v));
  } catch (const xbase::XbaseError& e) {
    formbase::FormIo(this).message(
        QString::fromStdString(app_core::engineErrorText(e)));  // a distance too long for the field
  }
  // Runs after a failure too, so that the boxes show what the record really holds.
  refreshForm();
}

// Under `telba` the intersecting route holds a distance in feet, the offset is added to it.
void SignaDialog::telbaDistance() {
  xbase::Cursor* c = sign();
  if (!c || c->eof() || !marker("telba")) return;
  // With 1200 in the intersecting route and 120 in the offset the sum is 1320 feet, or 0.25 miles.
  // Both distance fields are overwritten whatever they held, unlike in the two handlers that fill
  // a zero field.
  const double feet = leadingValue(c->text("inter_rout").bytes) + leadingValue(c->text("offset").bytes);
  setNumbers({{"log_feet", roundTo(feet, 4)}, {"log_point", milesOf(feet)}});
}

void SignaDialog::legendDefaults() {
  // Without the table sleg the legend is left as typed and no defaults are fetched.
  if (!ctx_.tableExists("sleg")) return;
  if (getsleg2(ctx_)) refreshForm();
}

void SignaDialog::showOnMap() {
  if (xbase::Cursor* c = sign()) geo::viewgoo2(*c, context());
}

void SignaDialog::centreOnScreen() {
  // The window is placed once, so a later call does not pull it back after the user has moved it.
  // A maximized window returns before the flag is set and can still be centred later.
  if (placed_ || isMaximized()) return;
  placed_ = true;
  if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void adsign(lookups::LookupContext& ctx, const std::string& alias) {
  // Does nothing when the table is not open, since the form would have no record to edit.
  if (!ctx.form.session || !ctx.form.session->find(alias)) return;
  // The modal window in front, if there is one, becomes the parent, so the form opens above it.
  // exec() blocks until the form closes, which is why it can live on the stack.
  SignaDialog form(ctx, QApplication::activeModalWidget());
  form.exec();
}

}  // namespace inventory
