// The log browses' boxes (see range_boxes.h).
#include "calllog/browse/range_boxes.h"

#include "calllog/kept_sort_order.h"
#include "formbase/core/variables.h"
#include "xbase/error.h"

namespace calllog {
namespace {

constexpr const char* kPickerHint = "Press F10 or RIGHT MOUSE CLICK to select";

// The boxes of the ranges, in logRanges()'s order: label and characters shown.
struct RangeBox {
  const char* label;
  int width;
};
constexpr RangeBox kBoxes[] = {
    {"Route", 7},      {"Road Name", 32}, {"Township", 3},    {"Completed", 0},  {"Date Taken", 0},
    {"Date Due", 0},   {"W.O. #", 16},    {"Last Name", 15},  {"Company", 30},   {"Work Phone", 12},
    {"Home Phone", 12}, {"Work Code", 3}, {"", 8},            {"Priority", 30},  {"Department", 30},
    {"Assign To", 30}, {"Taken By", 30},  {"Log Number", 10},
};

formbase::Entry entryFor(const LogRange& r) {
  using namespace formbase;
  switch (r.kind) {
    case RangeKind::Date: return date();
    case RangeKind::Number: return number("9999.999").picker(kPickerHint);
    case RangeKind::Text:
      if (std::string(r.field).rfind("phone", 0) == 0) return mask("999-999-9999").picker(kPickerHint);
      return upper().picker(kPickerHint);
    case RangeKind::UpperText: break;
  }
  return upper().picker(kPickerHint);
}

// The list shows the kept label, or "Log Number" when the list does not offer it.
std::string shownLabel(const std::vector<data::SortOrder>& list, const std::string& kept) {
  for (const auto& o : list)
    if (xbase::textEquals(o.label, kept)) return o.label;
  return "Log Number";
}

}  // namespace

formbase::DialogSpec logBrowseSpec(const LogBrowseSpec& names, const LogBounds& defaults, const std::string& dataFolder,
                                   const std::vector<data::SortOrder>& list) {
  formbase::DialogSpec s;
  s.name = names.name;
  s.caption = names.caption;
  s.heading = names.heading;
  s.outputs.printerScreenExit = false;
  s.outputs.continueExit = true;
  s.outputs.continueText = names.browseText;
  s.outputs.exitText = "&Exit";
  s.dispatcher = "kbrfpop";
  addRangeBoxes(s, defaults, names.fromHeading, names.toHeading);
  addSortList(s, dataFolder, list);
  return s;
}

void addRangeBoxes(formbase::DialogSpec& s, const LogBounds& defaults, const char* fromHeading, const char* toHeading) {
  using formbase::FieldSpec;
  using formbase::Place;
  const auto& ranges = logRanges();
  for (size_t i = 0; i < ranges.size(); ++i) {
    s.variables.emplace_back(ranges[i].fromVariable(), defaults.bounds[i].first);
    s.variables.emplace_back(ranges[i].toVariable(), defaults.bounds[i].second);
  }
  // A row per range: the caption, the From box, and the To box in the column beside it, under the
  // headings "From" and "To"; the work code's number part follows its first part on each side.
  for (size_t i = 0; i < ranges.size(); ++i) {
    const bool pair = i + 1 < ranges.size() && kBoxes[i + 1].label[0] == '\0';
    const size_t last = pair ? i + 1 : i;
    for (size_t j = i; j <= last; ++j) {
      FieldSpec from = FieldSpec(ranges[j].fromVariable(), j == i ? kBoxes[j].label : "", entryFor(ranges[j]))
                           .width(kBoxes[j].width)
                           .placed(j == i ? Place::NewLine : Place::SameLine);
      s.fields.push_back(i == 0 ? std::move(from).headed(fromHeading) : std::move(from));
    }
    for (size_t j = i; j <= last; ++j) {
      FieldSpec to = FieldSpec(ranges[j].toVariable(), "", entryFor(ranges[j]))
                         .width(kBoxes[j].width)
                         .placed(j == i ? Place::NextCell : Place::SameLine);
      s.fields.push_back(i == 0 ? std::move(to).headed(toHeading) : std::move(to));
    }
    i = last;
  }
}

void addSortList(formbase::DialogSpec& s, const std::string& dataFolder, const std::vector<data::SortOrder>& list) {
  std::string kept;
  try {
    kept = keptSortLabel(dataFolder);
  } catch (const xbase::XbaseError&) {
  }
  std::vector<std::string> labels;
  for (const auto& o : list) labels.push_back(o.label);
  s.variables.emplace_back(kSortVariable, xbase::Value::character(shownLabel(list, kept)));
  s.fields.push_back(
      formbase::FieldSpec(kSortVariable, "Sort Order", formbase::list(labels)).confirm([dataFolder](formbase::BoundControl& b) {
        try {
          keepSortLabel(dataFolder, b.text().toStdString());
        } catch (const xbase::XbaseError&) {  // another workstation holds the record: the next choice keeps it
        }
      }));
}

formbase::Variables& variablesOf(const formbase::FormContext& c) {
  return c.variables ? *c.variables : formbase::Variables::global();
}

LogBounds boundsOf(const formbase::Variables& vars, const LogBounds& defaults) {
  LogBounds bounds;
  const auto& ranges = logRanges();
  for (size_t i = 0; i < ranges.size(); ++i) {
    auto from = vars.get(ranges[i].fromVariable());
    auto to = vars.get(ranges[i].toVariable());
    const xbase::Value& toDefault = defaults.bounds[i].second;
    // A box narrower than its default (the company's 40 "Z" in 30 characters) stores it cut;
    // left so, it still stands for the default.
    size_t width = size_t(kBoxes[i].width);
    if (to && ranges[i].kind == RangeKind::UpperText && toDefault.text.size() > width &&
        xbase::textEquals(to->text, toDefault.text.substr(0, width)))
      to = toDefault;
    bounds.bounds.emplace_back(from ? *from : defaults.bounds[i].first, to ? *to : toDefault);
  }
  return bounds;
}

}  // namespace calllog
