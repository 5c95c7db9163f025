// Builds the labelled boxes of a field table onto pages and keeps them: object names from the
// binding (`LOGNO1` for "zlog.logno", its label `LBLLOGNO1`; a second box of the same field is
// `LOGNO2`), reading all boxes from the buffer, writing the changed ones back, and switching
// them between view mode and add or edit mode.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "formbase/bound_controls.h"
#include "formbase/form_declaration.h"

class QWidget;

namespace formbase {

class FieldPanel {
 public:
  explicit FieldPanel(DataSource source) : source_(source) {}

  // Lays out the fields of `page` (0: every field) on `container` in a grid: a label and a box
  // per line, in columns, SameLine fields after the previous one, NextCell fields in the grid
  // column right of it (with a heading row above where a field of the row has a heading over its
  // box or its label); then the page's widgets, each below (or beside) the field it names.
  void build(const FieldTable& fields, int page, QWidget* container, const std::vector<WidgetSlot>& widgets = {});

  void loadAll();
  // Checks and writes every changed box; false at the first refusal (the user has been told and
  // the box has the focus).
  bool storeAll();
  // The mode (add or edit, or view), with each field's style rule run again.
  void setEditable(bool on);

  // What every box's field or variable holds, taken before a lookup; afterwards each editable
  // box whose value the picker changed shows it and runs its confirm rule (BoundControl::picked).
  using Values = std::vector<std::optional<xbase::Value>>;
  Values values() const;
  void confirmPicked(const Values& before);

  const std::vector<std::unique_ptr<BoundControl>>& controls() const { return controls_; }
  BoundControl* control(const QWidget* w) const;  // the control of a box, or of a child of it
  BoundControl* control(std::string_view binding, int occurrence = 1) const;
  // The first box that can take the focus in add or edit mode.
  BoundControl* firstEditable() const;

  // Object name stem of a binding: "zlog.logno" -> "LOGNO", "mrdname5" -> "MRDNAME5".
  static QString nameStem(std::string_view binding);

  // Called when a box that offers a picker is right-clicked.
  std::function<void(BoundControl*)> onRightClick;

 private:
  DataSource source_;
  std::vector<std::unique_ptr<BoundControl>> controls_;
  std::vector<std::pair<QString, int>> counts_;
};

}  // namespace formbase
