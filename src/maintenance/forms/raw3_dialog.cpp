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

Raw3Dialog::Raw3Dialog(formbase::FormContext context, std::string markerFolder, QWidget* parent)
    : RecordDialog(Contract::committedHere("item"), std::move(context), parent),
      markerFolder_(std::move(markerFolder)) {}

Raw3Dialog::~Raw3Dialog() = default;

xbase::Cursor& Raw3Dialog::items() const { return *mainTable(); }

std::string Raw3Dialog::itemNumber(const std::string& typed) const {
  return app_core::markerExists(markerFolder_, "rightj") ? rightAlignedItem(typed) : typed;
}

std::string Raw3Dialog::duplicate(const std::string& tagnum, const std::string& loc) const {
  return itemTaken(items(), tagnum, loc) ? kItemExists : "";
}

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
  auto box = [](const char* field, const char* label, Entry e, int width = 0, int column = 0) {
    return FieldSpec(std::string(kAlias) + "." + field, label, std::move(e)).width(width).column(column);
  };
  s.fields = {
      box("acode", "Active?", list({"Y", "N", " "})),
      box("tagnum", "Inventory Item:", upper(), 18)
          .validate([this](const BoundControl& b) { return duplicate(itemNumber(boxText(b)), items().text("loc").bytes); })
          .leave([this](BoundControl& b) {
            const std::string stored = itemNumber(items().text("tagnum").bytes);
            if (stored != items().text("tagnum").bytes) {
              items().replaceText("tagnum", stored);
              b.load();
            }
          }),
      box("desc", "Item Description:", text(), 60),
      box("loc", "Location:", text(), 10).validate([this](const BoundControl& b) {
        return duplicate(items().text("tagnum").bytes, boxText(b));
      }),
      box("loc2", "Shelf/Bin Location:", text(), 10),
      box("catagory", "Item Category:", text(), 3),
      box("type", "Type Item:", text(), 10),
      box("units", "Units:", text(), 5),
      box("invsrce", "Inventory Source:", text(), 1),
      box("supnum", "Vendor #:", number("9999999").picker(kVendorHint)).leave([this](BoundControl&) {
        if (fillVendor(session(), items())) refreshForm();
      }),
      box("supname", "Vendor Name:", text().picker(kVendorHint), 40),
      box("phone", "Vendor Phone #:", formbase::mask("999-999-9999"), 12),
      box("altsup", "Alternate Supplier #:", number("9999999")),
      box("stag", "Vendor Item #:", text(), 18),
      box("code", "Budget Account", text(), 18),
      box("vcode", "Maint. Code:", text().status("Press F10 for Popup of Valid Maintenance Codes"), 6)
          .focus([this](BoundControl& b) {
            if (!xbase::rtrim(items().text("vcode").bytes).empty() || app_core::markerExists(markerFolder_, "nopopk")) return;
            formbase::LookupRequest r{"vcodepop", "rawpop.vcode", this, &context(), &session(), &variables()};
            formbase::runLookup(r);
            b.load();
          }),
      box("anotheri", "Culvert/Bridge/Sign/Guardrail Inventory?", list({"Y", "N", " "})),
      box("acost", "Actual Cost:", number("999,999.999"), 0, 1),
      box("rtcost", "Retail Cost:", number("999,999.99"), 0, 1),
      box("qtyhand", "Quantity On Hand:", number(kQty).readonly(), 0, 1),
      box("qtyord", "Quantity On Order:", number(kQty), 0, 1),
      box("reoqty", "Reorder Quantity:", number(kQty), 0, 1),
      box("rqtyord", "Maximum Qty To Order:", number(kQty), 0, 1),
      box("orddate", "Date Last Ordered:", date(), 0, 1),
      box("jobnum", "Job # Ordered For:", text(), 12, 1),
      box("rcvqty", "Last Quantity Received:", number(kQty), 0, 1),
      box("rcvdate", "Date Last Received:", date(), 0, 1),
      box("sellqty", "Total Quantity Used:", number(kQty), 0, 1),
      box("lastqty", "Last Quantity Used:", number(kQty), 0, 1),
      box("selldate", "Date Last Used:", date(), 0, 1),
      box("adjqty", "Last Adjustment Qty:", number(kQty), 0, 1),
      box("adjdate", "Date Last Adjustment:", date(), 0, 1),
      box("pidate", "Date-Physical Inventory:", date(), 0, 1),
      box("piqty", "Qty On Hand-Physical Inventory:", number(kQty), 0, 1),
      box("calcdate", "Calculated:", date().readonly(), 0, 1),
      FieldSpec("rawpop.origqty", "", number(kQty).readonly()).column(1).sameLine(),
      box("comments", "Comments:", memo().tall(3)),
  };
  // The maintenance codes are the fleet's: the label says so beside the box.
  s.widgets = {{.name = "lblFleet",
                .make = [](QWidget* page) { return static_cast<QWidget*>(new QLabel("FLEET", page)); },
                .after = "rawpop.vcode",
                .sameLine = true}};
  s.hooks.beforeSave = [this] { return beforeSave(); };
  return s;
}

bool Raw3Dialog::load() { return session().has(kAlias) && RecordDialog::load(); }

bool Raw3Dialog::beforeSave() {
  const std::string why = duplicate(items().text("tagnum").bytes, items().text("loc").bytes);
  if (why.empty()) return true;
  formbase::FormIo(this).show(QString::fromStdString(why));
  if (BoundControl* b = fields().control("rawpop.tagnum")) b->widget()->setFocus();
  return false;
}

bool runRaw3(const formbase::FormContext& context, const std::string& markerFolder, QWidget* parent) {
  if (!context.session || !context.session->has(kAlias)) return false;
  Raw3Dialog form(context, markerFolder, parent);
  return form.exec();
}

}  // namespace maintenance
