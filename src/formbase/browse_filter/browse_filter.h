// The browse-filter dialog the browses declare (`brsroad`, `brszname`, `brsmoptb`, `brszlog`,
// `brszlog2`): From/To ranges, a sort order and an editing choice over one table, and browse
// buttons that order and filter the table and show it in the browse window.
//
// Over a caller's open table (modal): "Browse/New Filter" drops the filter, sets the chosen order,
// puts the condition always present and the bounds that differ from their defaults on the table
// and goes to its first passing record; "Browse/Previous Filter" keeps filter, order and record;
// "Browse/Clear Filter" drops the filter, keeps the order and goes to the first record; "Exit"
// does nothing. The filter's conditions are kept beside the table by its owner, and every close
// writes the table's filter and order into the user's row of `dfilter` (none is created without
// the file). Over a table the dialog opens itself (modeless): one "Browse" filters by every range
// and the dialog stays open with its bounds for another Browse.
//
// The window shows each browse its own columns, editing rule, saved layouts and whether it adds
// and deletes records. The ranges' captions and boxes stand under their headings ("Include",
// "FROM", "TO"); a range without a caption stands beside the one before it on both sides.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>

#include "data/catalogue.h"
#include "data/filter_conditions.h"
#include "formbase/browse_window.h"
#include "formbase/rptform.h"
#include "formbase/selection.h"

namespace data {
class KeptFilter;
}

namespace formbase {

// What the first browse button puts on the table.
enum class FilterFrom {
  ChangedBounds,  // `always` and each bound that differs from its default, kept as conditions
  EveryRange,     // every range's comparison; a bound at its default filters nothing
};

struct BrowseFilterSpec {
  std::string name;     // "brsroad"
  std::string caption;  // "Road Master File Browse"
  std::string heading = "Browse Form Selection Screen";
  std::string table;    // the table's alias, also the `dfilter` row's name ("rdmast": "Rdmast")
  // The dialog opens `table` from the data folder itself (buffered, in `openOrder`), is modeless
  // and stays open after a browse; else it works on the caller's open table and closes.
  bool ownTable = false;
  std::string openOrder;
  std::string notOpen = "The table to browse is not open.";  // the caller's table is missing

  std::vector<Range> ranges;
  std::vector<std::pair<std::string, std::string>> hints;  // a box whose status text is not its range's
  std::string includeHeading = "Include", fromHeading = "FROM", toHeading = "TO";

  std::string browseText = "Browse/New Filter";  // the first browse button
  bool previousAndClear = true;                   // "Browse/Previous Filter" and "Browse/Clear Filter"
  FilterFrom filterFrom = FilterFrom::ChangedBounds;
  data::FilterConditions always;  // the condition every new filter starts with
  bool newFilter = true;  // false: "Browse/New Filter" only drops the filter and sets the order

  std::string orderVar;   // "rpt_srt7"
  std::vector<data::SortOrder> orders;
  std::string defaultOrder;  // also the list's entry for a kept label the list does not offer
  std::string unlistedOrder;  // the tag of a label the list lacks; empty: record order
  // A label kept for every workstation (the log's sort order): the list opens at it and each
  // choice is kept at once. Unset: the list opens at `defaultOrder`.
  std::function<std::string(const FormContext&)> keptOrder;
  std::function<void(const FormContext&, const std::string&)> keepOrder;

  std::string editVar;    // "brsrd1", "Yes" or "No"; empty: `alwaysEditable` decides
  bool alwaysEditable = false;

  std::string windowTitle;
  std::string layout;      // the browse window's saved layout (read-only, or the only one)
  std::string editLayout;  // the editable window's; empty: `layout`
  std::vector<BrowseColumn> columns;  // empty: every field, headed by `fieldHeading` or its name
  std::function<std::string(const std::string& field)> fieldHeading;
  bool adding = false;    // the browse window adds blank records (Ctrl+N)
  bool deleting = false;  // the browse window deletes records (Ctrl+T)
  // The browse buttons show the window themselves (in the workspace, else over the dialog's
  // parent) and it outlives the dialog; else the caller shows it once the dialog has closed.
  bool showsWindow = false;
  // Esc in the dialog takes the caller back (no choice); else it counts as Exit.
  bool escapeGoesBack = false;
  // Ctrl+W's edit dialog could not store the record: another workstation changed it meanwhile.
  std::string editRefused = "The record was changed at another workstation; your edit was not saved.";

  std::string dispatcher;  // F5's ("poproadr")
  bool textBoxTest = true;
  bool maximizeByMarker = false;  // maximized on each activation while `maxk` exists
};

class BrowseFilterForm : public RptForm {
  Q_OBJECT
 public:
  // Over a caller's table `context.session` holds it under `spec.table`; `kept` is the filter its
  // owner keeps beside it (null: the dialog keeps its own).
  BrowseFilterForm(BrowseFilterSpec spec, FormContext context, data::KeptFilter* kept = nullptr,
                   QWidget* parent = nullptr);
  ~BrowseFilterForm() override;
  bool load() override;

  // Where a window the dialog shows goes (the program's workspace); unset: a window of its own.
  void setShowWindow(std::function<void(QWidget*)> show) { showWindow_ = std::move(show); }
  // What F1 runs in the browse window on the current record.
  void setF1(std::function<void(xbase::Cursor&)> program) { f1_ = std::move(program); }
  // The one-record dialog on the record a window the dialog showed was left on with Ctrl+W, in
  // the dialog's own session; its answer commits (true) or reverts (false) the buffered change.
  void setEditDialog(std::function<bool(xbase::Cursor&)> dialog) { editDialog_ = std::move(dialog); }

  // Which browse button closed the dialog; false after Exit or the close box.
  bool browseChosen() const { return browse_; }
  // The dialog was left with the Esc key.
  bool leftWithEsc() const { return leftWithEsc_; }
  bool editable() const;
  xbase::Cursor& table();
  // The label the sort-order list shows.
  std::string sortLabel() const;
  // The window the last browse button showed (`showsWindow`); it outlives the dialog.
  BrowseWindow* browseWindow() const { return window_; }
  const BrowseFilterSpec& filterSpec() const { return filter_; }

 protected:
  DialogSpec declaration() override;
  void continueStep() override;  // the first browse button
  void keyPressEvent(QKeyEvent* e) override;
  void closing() override;  // the table's row of `dfilter`

 private:
  bool openTable();
  void setOrder();
  void browsed();
  void windowClosed(ClosingKey key);
  void editChosenRecord();

  BrowseFilterSpec filter_;
  std::unique_ptr<data::KeptFilter> ownKept_;
  data::KeptFilter& kept_;
  std::function<void(QWidget*)> showWindow_;
  std::function<void(xbase::Cursor&)> f1_;
  std::function<bool(xbase::Cursor&)> editDialog_;
  QPointer<BrowseWindow> window_;
  bool browse_ = false;
  bool leftWithEsc_ = false;
};

// The browse window of a dialog over its table, not shown yet.
BrowseWindow* browseWindowOf(BrowseFilterForm& form, QWidget* parent);

// What the entry forms' Browse and the menu openers call: the dialog modally over the caller's
// table, then the browse window until it closes (a window the dialog showed in the workspace
// through `show`, else one modal over `parent`). False only when the browse was left with Esc
// (the caller goes back to its record), or the dialog with Esc where that takes it back; Exit
// counts as a choice.
bool runBrowseFilter(const BrowseFilterSpec& spec, const FormContext& context, data::KeptFilter& kept,
                     QWidget* parent, const std::function<void(QWidget*)>& show = {},
                     std::function<void(xbase::Cursor&)> f1 = {});

}  // namespace formbase
