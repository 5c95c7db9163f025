/*
 * Declares the `raw3` form and keeps its main rule, that no two listed items share both number and
 * location. runRaw3 checks the session, then builds and runs the dialog, whose base class takes
 * the fields, callbacks and save hook from declaration(). The callbacks read and write the
 * `rawpop` cursor directly, so after such a write the box or the whole form has to be loaded again
 * to show it. The alignment and vendor rules themselves are in item_form_rules.
 */
#include "maintenance/forms/raw3_dialog.h"

#include <QApplication>
#include <QLabel>

#include "app_core/folder_paths.h"
#include "formbase/bound_controls.h"
#include "formbase/form_io.h"
#include "formbase/form_core.h"
#include "formbase/core/variables.h"
#include "lookups/lookup_context.h"
#include "lookups/record_forms.h"
#include "maintenance/item_form_rules.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace maintenance {
namespace {

using formbase::BoundControl;
using formbase::FieldSpec;

constexpr const char* kAlias = "rawpop";
constexpr const char* kVendorHint = "Press F10 for Popup of Vendors";
const char* const kQty = "9,999,999.999";


std::string boxText(const BoundControl& b) { return b.text().toStdString(); }

}  // namespace

// The context and folder are moved in, so later code must use the base's accessors and
// `markerFolder_`, not the parameters.
Raw3Dialog::Raw3Dialog(formbase::FormContext context, std::string markerFolder, QWidget* parent)
    : RecordDialog(Contract::committedHere("item"), std::move(context), parent),
      markerFolder_(std::move(markerFolder)) {}

Raw3Dialog::~Raw3Dialog() = default;

// Dereferences the main table without a test, so it may be called only while the form has its
// table open.
xbase::Cursor& Raw3Dialog::items() const { return *mainTable(); }

// The marker is looked up on each call. Without it the number passes through unchanged, at
// whatever length it was typed.
std::string Raw3Dialog::itemNumber(const std::string& typed) const {
  return app_core::markerExists(markerFolder_, "rightj") ? rightAlignedItem(typed) : typed;
}

// Returns the message to show, or an empty string when the pair is free; the validators and
// beforeSave both read it that way.
std::string Raw3Dialog::duplicate(const std::string& tagnum, const std::string& loc) const {
  return itemTaken(items(), tagnum, loc) ? kItemExists : "";
}

// The callbacks capture `this`, so the returned spec must not be used after the dialog is gone.
// The two duplicate tests mirror each other: each takes its own half from the box and the other
// half from the record. The item number is aligned before its test, because that is the form it
// will be stored in.
formbase::FormSpec Raw3Dialog::declaration() {
  using namespace formbase;
  FormSpec s;
  s.name = "raw3";
  s.caption = "RAW3";
  s.heading = "Edit Inventory Master File";
  s.dispatcher = "raw3pop";
  s.textBoxTest = false;  // lists and the memo pass their names too
  TableSpec raw;
  raw.alias = kAlias;  // the picker's, among the caller's tables
  s.tables = {raw};
  s.fields = {
      FieldSpec("rawpop.acode", "Active?", list({"Y", "N", " "})),
      FieldSpec("rawpop.tagnum", "Inventory Item:", upper()).width(18)
          .validate([this](const BoundControl& b) { return duplicate(itemNumber(boxText(b)), items().text("loc").bytes); })
          .leave([this](BoundControl& b) {
            // Works on the field, not the box, so the typed value must have reached the record by
            // now. With `rightj` present, A100 becomes 14 blanks followed by A100. The comparison
            // avoids a write, and so a needless change to the record, when the number is already
            // in its stored form.
            const std::string stored = itemNumber(items().text("tagnum").bytes);
            if (stored != items().text("tagnum").bytes) {
              items().replaceText("tagnum", stored);
              b.load();
            }
          }),
      FieldSpec("rawpop.desc", "Item Description:", text()).width(60),
      FieldSpec("rawpop.loc", "Location:", text()).width(10).validate([this](const BoundControl& b) {
        // The location is tested as typed. Changing only the location can cause a clash too, since
        // the same item number may stand in several places.
        return duplicate(items().text("tagnum").bytes, boxText(b));
      }),
      FieldSpec("rawpop.loc2", "Shelf/Bin Location:", text()).width(10),
      FieldSpec("rawpop.catagory", "Item Category:", text()).width(3),
      FieldSpec("rawpop.type", "Type Item:", text()).width(10),
      FieldSpec("rawpop.units", "Units:", text()).width(5),
      FieldSpec("rawpop.invsrce", "Inventory Source:", text()).width(1),
      FieldSpec("rawpop.supnum", "Vendor #:", number("9999999").picker(kVendorHint)).leave([this](BoundControl&) {
        // fillVendor writes name, phone and budget account straight to the record, so the other
        // boxes are stale until the refresh. When it returns false nothing was written and the
        // refresh is skipped.
        if (fillVendor(session(), items())) refreshForm();
      }),
      FieldSpec("rawpop.supname", "Vendor Name:", text().picker(kVendorHint)).width(40),
      FieldSpec("rawpop.phone", "Vendor Phone #:", formbase::mask("999-999-9999")).width(12),
      FieldSpec("rawpop.altsup", "Alternate Supplier #:", number("9999999")),
      FieldSpec("rawpop.stag", "Vendor Item #:", text()).width(18),
      FieldSpec("rawpop.code", "Budget Account", text()).width(18),
      FieldSpec("rawpop.vcode", "Maint. Code:", text().status("Press F10 for Popup of Valid Maintenance Codes"))
          .width(6)
          .focus([this](BoundControl& b) {
            // The popup comes up by itself only for a blank code, and the marker `nopopk` turns it
            // off altogether. A code already there can be passed through without interruption.
            if (!xbase::rtrim(items().text("vcode").bytes).empty() || app_core::markerExists(markerFolder_, "nopopk")) return;
            // The request points at this form's context, session and variables, so a picked code
            // lands in the same buffered record that the form is editing.
            formbase::LookupRequest r{"vcodepop", "rawpop.vcode", this, &context(), &session(), &variables()};
            formbase::runLookup(r);
            // Shows the code that the lookup wrote to the record; the box would otherwise keep its
            // old blank.
            b.load();
          }),
      FieldSpec("rawpop.anotheri", "Culvert/Bridge/Sign/Guardrail Inventory?", list({"Y", "N", " "})),
      FieldSpec("rawpop.acost", "Actual Cost:", number("999,999.999")).column(1),
      FieldSpec("rawpop.rtcost", "Retail Cost:", number("999,999.99")).column(1),
      FieldSpec("rawpop.qtyhand", "Quantity On Hand:", number(kQty).readonly()).column(1),
      FieldSpec("rawpop.qtyord", "Quantity On Order:", number(kQty)).column(1),
      FieldSpec("rawpop.reoqty", "Reorder Quantity:", number(kQty)).column(1),
      FieldSpec("rawpop.rqtyord", "Maximum Qty To Order:", number(kQty)).column(1),
      FieldSpec("rawpop.orddate", "Date Last Ordered:", date()).column(1),
      FieldSpec("rawpop.jobnum", "Job # Ordered For:", text()).width(12).column(1),
      FieldSpec("rawpop.rcvqty", "Last Quantity Received:", number(kQty)).column(1),
      FieldSpec("rawpop.rcvdate", "Date Last Received:", date()).column(1),
      FieldSpec("rawpop.sellqty", "Total Quantity Used:", number(kQty)).column(1),
      FieldSpec("rawpop.lastqty", "Last Quantity Used:", number(kQty)).column(1),
      FieldSpec("rawpop.selldate", "Date Last Used:", date()).column(1),
      FieldSpec("rawpop.adjqty", "Last Adjustment Qty:", number(kQty)).column(1),
      FieldSpec("rawpop.adjdate", "Date Last Adjustment:", date()).column(1),
      FieldSpec("rawpop.pidate", "Date-Physical Inventory:", date()).column(1),
      FieldSpec("rawpop.piqty", "Qty On Hand-Physical Inventory:", number(kQty)).column(1),
      FieldSpec("rawpop.calcdate", "Calculated:", date().readonly()).column(1),
      FieldSpec("rawpop.origqty", "", number(kQty).readonly()).column(1).sameLine(),
      FieldSpec("rawpop.comments", "Comments:", memo().tall(3)),
  };
  // The maintenance codes are the fleet's: the label says so beside the box.
  s.widgets = {{.name = "lblFleet",
                .make = [](QWidget* page) { return static_cast<QWidget*>(new QLabel("FLEET", page)); },
                .after = "rawpop.vcode",
                .sameLine = true}};
  s.hooks.beforeSave = [this] { return beforeSave(); };
  return s;
}

// The order matters: the base load runs only once the caller's session is known to hold the alias.
bool Raw3Dialog::load() { return session().has(kAlias) && RecordDialog::load(); }

// Tests the pair as it now stands in the record, whatever order the two fields were edited in.
// Returning false stops the save and leaves the form open for a correction.
bool Raw3Dialog::beforeSave() {
  const std::string why = duplicate(items().text("tagnum").bytes, items().text("loc").bytes);
  if (why.empty()) return true;
  formbase::FormIo(this).show(QString::fromStdString(why));
  // Puts the user back on the item number, the usual half to change; the test covers a form
  // without that control.
  if (BoundControl* b = fields().control("rawpop.tagnum")) b->widget()->setFocus();
  return false;
}

bool runRaw3(const formbase::FormContext& context, const std::string& markerFolder, QWidget* parent) {
  // The session pointer is tested before it is used. False here means the form never opened, so a
  // caller can't tell it from a false result of exec().
  if (!context.session || !context.session->has(kAlias)) return false;
  Raw3Dialog form(context, markerFolder, parent);
  return form.exec();
}

}  // namespace maintenance
