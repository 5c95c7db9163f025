// Report selections as declarations (see selection.h).
#include "app_core/folder_paths.h"
#include "formbase/selection.h"

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>

#include "formbase/core/binding.h"
#include "formbase/form_messages.h"
#include "formbase/core/variables.h"
#include "platform/report/memory_data.h"
#include "xbase/codepage.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"
#include "xbase/expression.h"
#include "xbase/value_order.h"

namespace formbase {

namespace {

// The fallback stands in for an absent variable; one that exists but holds null is returned as
// null.
xbase::Value valueOf(const Variables& vars, const std::string& name, const xbase::Value& fallback) {
  auto v = vars.get(name);
  return v ? *v : fallback;
}

}  // namespace

// ------------------------------------------------------------------------------ the form

namespace {

// Keeps the order of the entries, so the list box shows them as declared. It serves orders and
// types alike, as both have a caption.
std::vector<std::string> captionsOf(const auto& list) {
  std::vector<std::string> out;
  for (const auto& x : list) out.push_back(x.caption);
  return out;
}

// The dialog with the selection's variables and boxes added.
DialogSpec withSelection(DialogSpec d, const SelectionSpec& s) {
  for (const Range& r : s.ranges) {
    // Variables from the caller keep the value they hold when the dialog loads, while the dialog's
    // own are declared anew with the range's default.
    for (auto& v : r.variables()) (s.rangesFromCaller ? d.callerVariables : d.variables).push_back(std::move(v));
    FieldTable boxes = r.boxes();
    // The addresses are compared, so just the first range gets the headings. It must yield at
    // least two boxes, since both are indexed unchecked.
    if (&r == &s.ranges.front()) {  // the two columns of boxes under their headings
      boxes[0].heading = "From";
      boxes[1].heading = "To";
    }
    for (FieldSpec& f : boxes) d.fields.push_back(std::move(f));
  }
  // A list box appears when it has both a variable and entries; this also keeps front() from being
  // called on an empty list.
  if (!s.orderVar.empty() && !s.orders.empty()) {
    // A field binding is the table's to hold; a variable is the form's.
    if (!Binding::parse(s.orderVar).isField())
      d.variables.emplace_back(s.orderVar, xbase::Value::character(s.defaultOrder.empty() ? s.orders.front().caption : s.defaultOrder));
    d.fields.push_back(FieldSpec(s.orderVar, s.orderLabel, list(captionsOf(s.orders))));
  }
  if (!s.secondOrderVar.empty() && !s.secondOrders.empty()) {
    d.variables.emplace_back(s.secondOrderVar,
                             xbase::Value::character(s.defaultSecondOrder.empty() ? s.secondOrders.front() : s.defaultSecondOrder));
    d.fields.push_back(FieldSpec(s.secondOrderVar, s.secondOrderLabel, list(s.secondOrders)));
  }
  if (!s.typeVar.empty() && !s.types.empty()) {
    d.variables.emplace_back(s.typeVar, xbase::Value::character(s.defaultType.empty() ? s.types.front().caption : s.defaultType));
    d.fields.push_back(FieldSpec(s.typeVar, s.typeLabel, list(captionsOf(s.types))));
  }
  return d;
}

// The entry the list's value names; a value outside the list takes the list's default.
template <class T>
const T* chosen(const std::vector<T>& list, const std::string& value, const std::string& dflt) {
  // Tries the value, then the default, then the first entry, and gives null for an empty list
  // alone. With entries "Road" and "Date", the value "Name" and default "Date" give "Date"; with
  // an empty default they give "Road". The pointer leads into `list` and lasts as long as its
  // entries stay put.
  if (list.empty()) return nullptr;
  for (const T& x : list)
    if (xbase::textEquals(x.caption, value)) return &x;
  for (const T& x : list)
    if (x.caption == dflt) return &x;
  return &list.front();
}

}  // namespace

// Adds the PDF button and box, and the spreadsheet button if `xls` is set, to the Printer, Screen
// and Exit buttons that OutputChoices has on by default.
DialogSpec reportDialog(std::string name, std::string caption, bool xls, std::string dispatcher) {
  DialogSpec d;
  d.name = std::move(name);
  d.caption = std::move(caption);
  d.heading = "Print Where?";
  d.outputs.createFile = true;
  d.outputs.pdfBox = true;
  d.outputs.createXls = xls;
  d.normalOnActivate = true;
  d.dispatcher = std::move(dispatcher);
  return d;
}

// The base is initialised before the member, so withSelection() reads `selection` while it is
// still whole; the move into `selection_` comes after.
SelectionForm::SelectionForm(DialogSpec dialog, SelectionSpec selection, FormContext context, QWidget* parent)
    : RptForm(withSelection(std::move(dialog), selection), std::move(context), parent), selection_(std::move(selection)) {}

SelectionForm::~SelectionForm() = default;

const Variables& SelectionForm::vars() const {
  return context().variables ? *context().variables : Variables::global();
}

// The tables are opened before the base builds the boxes, because the order list may be bound to a
// table field that must be readable then. If a table fails to open, the base load() is not reached
// and no variables are declared.
bool SelectionForm::load() {
  std::vector<FormTable> tables;
  if (!selection_.source.empty()) tables.push_back({selection_.source, selection_.sourceFile, false});
  tables.insert(tables.end(), selection_.tables.begin(), selection_.tables.end());
  for (const FormTable& t : tables) {
    // A table already open in the session is used as it stands, without moving its record or
    // changing its open mode.
    if (session()->has(t.alias)) continue;
    // Without a file name the alias supplies it: "rdhist" gives "rdhist.dbf".
    std::string file = t.file.empty() ? t.alias + ".dbf" : t.file;
    try {
      xbase::Cursor& c = session()->open(app_core::inFolder(context().dataFolder, file), t.alias,
                                         xbase::OpenOptions{.readOnly = !t.writable});
      c.first();
    } catch (const xbase::XbaseError& e) {
      messageBox(this, engineErrorText(e), QStringLiteral(" "), MessageIcon::Exclamation);
      return false;
    }
  }
  return RptForm::load();
}

std::string SelectionForm::listValue(const std::string& binding) const {
  if (binding.empty()) return {};
  // DataSource takes a pointer to non-const variables; the cast serves a read and nothing is
  // written through it.
  DataSource source{session(), const_cast<Variables*>(&vars())};
  auto v = source.read(Binding::parse(binding));
  // Trailing blanks go, as field values are padded to their width. A missing or non-character
  // value gives empty text, which lets chosen() fall back to the default.
  return v && v->kind == xbase::ValueKind::Character ? xbase::rtrim(v->text) : std::string();
}

const ReportOrder* SelectionForm::chosenOrder() const {
  return chosen(selection_.orders, listValue(selection_.orderVar), selection_.defaultOrder);
}
const ReportType* SelectionForm::chosenType() const {
  return chosen(selection_.types, listValue(selection_.typeVar), selection_.defaultType);
}
// The chosen type decides whether the layout is a label; the dialog's own flag counts when the
// selection has no types.
bool SelectionForm::labelLayout() const {
  const ReportType* t = chosenType();
  return t ? t->labels : RptForm::labelLayout();
}
// Built from the variables at each call, so the boxes must have been stored before; outputStep()
// does that ahead of the selection.
xbase::Predicate SelectionForm::condition() const { return allRanges(selection_.ranges, vars()); }

// A layout the type names for the chosen order wins, even for a PDF. Say a type has "a" for order
// "Date", PDF layout "b" and layout "c": order "Date" gives "a" on any output, while another order
// gives "b" for PDF and "c" otherwise.
std::string SelectionForm::layoutName() {
  const ReportType* t = chosenType();
  if (!t) return RptForm::layoutName();
  if (const ReportOrder* o = chosenOrder())
    if (auto it = t->orderLayouts.find(o->caption); it != t->orderLayouts.end()) return it->second;
  return prtwhere == "PDF" && !t->pdfLayout.empty() ? t->pdfLayout : t->layout;
}

std::map<std::string, xbase::Value> SelectionForm::reportVariables() {
  std::map<std::string, xbase::Value> out;
  for (const Range& r : selection_.ranges)
    for (const auto& [name, fallback] : r.variables()) out[name] = valueOf(vars(), name, fallback);
  return out;
}

// Copies the matching records into memory, sorted, and returns a pointer the form still owns; the
// next successful sort replaces that data. Null, for a source that is not open or an engine error,
// abandons the output.
report::ReportData* SelectionForm::selectResult() {
  xbase::Cursor* source = session()->find(selection_.source);
  if (!source) return nullptr;
  try {
    const ReportType* type = chosenType();
    // Declared outside the branch because `order` may point to it until sortedResult() has run.
    ReportOrder typeOrder;
    const ReportOrder* order = chosenOrder();
    // A type with sort keys of its own overrides the order the user chose.
    if (type && !type->keys.empty()) {
      typeOrder = {type->caption, type->keys};
      order = &typeOrder;
    }
    result_ = sortedResult(*source, condition(), order);
    relateResult();
  } catch (const xbase::XbaseError& e) {
    messageBox(this, engineErrorText(e), QStringLiteral(" "), MessageIcon::Exclamation);
    return nullptr;
  }
  resultSize_ = result_->size();
  return result_.get();
}

void SelectionForm::relateResult() {
  // `result_` already holds the new data here, so the children of the previous run can go without
  // a live parent pointing at them.
  relatedData_.clear();
  for (const RelatedTable& rel : selection_.related) {
    xbase::Cursor* child = session()->find(rel.alias);
    if (!child) {
      // An error thrown here or by a compile below is caught in selectResult(), which shows it and
      // gives up the output.
      child = &session()->open(app_core::inFolder(context().dataFolder, rel.alias + ".dbf"), rel.alias,
                               xbase::OpenOptions{.readOnly = true});
    }
    auto data = sortedResult(*child, xbase::Predicate(), nullptr);
    // The first record of each key, by the child's natural order.
    auto keys = std::make_shared<std::map<std::string, int>>();
    xbase::Expression childKey = xbase::Expression::compile(rel.childField, child->schema());
    int i = 0;
    // `i` is the row's index from 0, and emplace() does not overwrite, so the first row of a key
    // stays. Child keys "A", "B", "A" give A at 0 and B at 1.
    for (bool ok = data->first(); ok; ok = data->next(), ++i)
      keys->emplace(xbase::rtrim(childKey.evaluate(data->current()).text), i);
    // Held by shared pointers because the lambda outlives this method and is called as the parent
    // moves. Both sides are trimmed so that fields of different widths still match; -1 stands for
    // a parent without a child row.
    auto parentKey = std::make_shared<xbase::Expression>(xbase::Expression::compile(rel.parentField, result_->current().schema()));
    result_->relate(rel.alias, data.get(), [keys, parentKey](const report::MemoryData& parent) {
      auto it = keys->find(xbase::rtrim(parentKey->evaluate(parent.current()).text));
      return it == keys->end() ? -1 : it->second;
    });
    // Moving the unique pointer leaves the data at the same address, so the raw pointer given to
    // relate() stays valid while `relatedData_` holds it.
    relatedData_.push_back(std::move(data));
  }
}

std::unique_ptr<report::MemoryData> SelectionForm::sortedResult(xbase::Cursor& source, const xbase::Predicate& where,
                                                                const ReportOrder* order) const {
  const xbase::TableSchema& schema = source.schema();
  std::vector<xbase::Expression> keys;
  std::vector<bool> desc;
  // Without an order there are no keys, the comparison below finds all rows equal, and the stable
  // sort leaves them as walked.
  if (order)
    for (const SortKey& k : order->keys) {
      keys.push_back(xbase::Expression::compile(k.expr, schema));
      desc.push_back(k.descending);
    }
  struct Row {
    std::vector<xbase::Value> fields, keys;
  };
  std::vector<Row> rows;
  // The source's own position stays: the walk goes through a twin of it.
  std::unique_ptr<xbase::Cursor> walk = source.twin();
  for (bool ok = walk->first(); ok; ok = walk->skip(1)) {
    if (!where.test(*walk)) continue;
    Row r;
    for (const xbase::FieldDef& f : schema.fields())
      r.fields.push_back(xbase::isMemoType(f.type) ? xbase::Value::character(walk->memoBytes(f)) : walk->get(f.name));
    // Keys are evaluated during the walk, while the record is current; afterwards just the copied
    // values remain.
    for (const auto& k : keys) r.keys.push_back(k.evaluate(*walk));
    rows.push_back(std::move(r));
  }
  std::vector<size_t> at(rows.size());
  std::iota(at.begin(), at.end(), size_t(0));
  // Sorts indexes instead of moving rows, and keeps the walk's order for equal keys. Keys 5, 9, 5
  // give the indexes 0, 2, 1 ascending and 1, 0, 2 descending.
  std::stable_sort(at.begin(), at.end(), [&](size_t a, size_t b) {
    for (size_t k = 0; k < keys.size(); ++k) {
      // Two values that cannot be compared count as equal here, and the next key decides.
      int c = xbase::compareValues(rows[a].keys[k], rows[b].keys[k]).value_or(0);
      if (c) return desc[k] ? c > 0 : c < 0;
    }
    return false;
  });
  auto out = std::make_unique<report::MemoryData>(schema);
  for (size_t i : at) out->append(rows[i].fields);
  return out;
}

}  // namespace formbase
