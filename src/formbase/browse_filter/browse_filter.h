// The browse-filter dialog the master files' browses (`brsroad`, `brszname`, `brsmoptb`) declare:
// a modal dialog on its caller's open table with From/To ranges, a sort order and an editing
// choice, and four buttons. "Browse/New Filter" drops the filter, sets the chosen order, puts the
// condition always present and the bounds that differ from their defaults on the table and goes
// to its first passing record; "Browse/Previous Filter" keeps filter, order and record;
// "Browse/Clear Filter" drops the filter, keeps the order and goes to the first record; "Exit"
// does nothing. The filter's conditions are kept beside the table by its owner. Every close
// writes the table's filter and order into the user's row of `dfilter` (none is created without
// the file). The three browse buttons then show the table in the browse window, each member its
// own columns, editing rule, saved layouts and whether the window adds and deletes records. The
// ranges' captions and boxes stand under "Include", "FROM" and "TO".
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/filter_conditions.h"
#include "formbase/browse_window.h"
#include "formbase/rptform.h"
#include "formbase/selection.h"

namespace data {
class KeptFilter;
}

namespace formbase {

struct SortChoice {
  std::string label;  // "Road Name"
  std::string tag;    // "roadname"
};

struct BrowseFilterSpec {
  std::string name;     // "brsroad"
  std::string caption;  // "Road Master File Browse"
  std::string table;    // the caller's alias, also the `dfilter` row's name ("rdmast": "Rdmast")
  std::vector<Range> ranges;
  std::vector<std::pair<std::string, std::string>> hints;  // a box whose status text is not its range's
  data::FilterConditions always;  // the condition every new filter starts with
  bool newFilter = true;  // false: "Browse/New Filter" only drops the filter and sets the order
  std::string orderVar;   // "rpt_srt7"
  std::vector<SortChoice> orders;
  std::string defaultOrder;
  std::string editVar;    // "brsrd1", "Yes" or "No"; empty: `alwaysEditable` decides
  bool alwaysEditable = false;
  std::string layout;      // the browse window's saved layout (read-only, or the only one)
  std::string editLayout;  // the editable window's; empty: `layout`
  std::vector<BrowseColumn> columns;  // empty: every field, headed by its name
  bool adding = false;    // the browse window adds blank records (Ctrl+N)
  bool deleting = false;  // the browse window deletes records (Ctrl+T)
  std::string dispatcher;  // F5's ("poproadr")
  bool textBoxTest = true;
  bool maximizeByMarker = false;  // maximized on each activation while `maxk` exists
};

class BrowseFilterForm : public RptForm {
  Q_OBJECT
 public:
  // `context.session` holds the caller's table under `spec.table`; `kept` is the filter its owner
  // keeps beside it (null: the dialog keeps its own).
  BrowseFilterForm(BrowseFilterSpec spec, FormContext context, data::KeptFilter* kept = nullptr,
                   QWidget* parent = nullptr);
  ~BrowseFilterForm() override;
  bool load() override;

  // Which browse button closed the dialog; false after Exit or the close box.
  bool browseChosen() const { return browse_; }
  bool editable() const;
  xbase::Cursor& table();
  const BrowseFilterSpec& filterSpec() const { return filter_; }

 protected:
  void continueStep() override;  // "Browse/New Filter"
  void changeEvent(QEvent* e) override;
  void closing() override;  // the table's row of `dfilter`

 private:
  void setOrder();

  BrowseFilterSpec filter_;
  std::unique_ptr<data::KeptFilter> ownKept_;
  data::KeptFilter& kept_;
  bool browse_ = false;
};

// The browse window of a dialog that closed with a browse button, over its table.
BrowseWindow* browseWindowOf(BrowseFilterForm& form, QWidget* parent);

// What the entry forms' Browse and the menu openers call: the dialog modally over the caller's
// table, then the browse window until it closes. False only when the window was closed with Esc
// (the caller goes back to its record); Exit counts as a choice.
bool runBrowseFilter(const BrowseFilterSpec& spec, const FormContext& context, data::KeptFilter& kept,
                     QWidget* parent);

}  // namespace formbase
