// The menu table. Captions of the module's pads and bars are the system's own; the framework
// bars without an action of their own carry ids nothing registers.
#include "shell/menu_table.h"

namespace shell {

namespace {
// Holds the menus as one constant table and derives from it a flat list of the module's entries.
// `menuTable` builds the pads once, with `item` filling in each bar, and `moduleEntries` walks
// them in table order, stripping the mnemonic marks with `plainCaption`. The pad name "file" and
// the action "brszlog" are matched as literal text there, so changing either in the table alone
// drops that entry from the list.
MenuBarItem item(std::string caption, std::string action, std::string shortcut, std::vector<MenuBarItem> sub = {}) {
  // The strings are taken by value and moved, so a literal is turned into a string just once.
  return MenuBarItem{std::move(caption), std::move(action), std::move(shortcut), std::move(sub)};
}
}  // namespace

// Built at the first call and kept until the program ends, so callers may hold the reference and
// pointers into it. Each pad gives its caption, its name, whether it belongs to the module, and
// its bars. A bar with caption "-" has no action, and neither has "Error Logs", whose actions sit
// in its nested bars. The order written here is also the order of `moduleEntries`.
const std::vector<MenuPad>& menuTable() {
  static const std::vector<MenuPad> pads = {
      {"&File", "file", false,
       {item("&Browse Callward File", "brszlog", ""),
        item("-", "", ""),
        item("&Open...", "file.open", ""),
        item("&Close", action::kClose, ""),
        item("-", "", ""),
        item("&Save", action::kSave, ""),
        item("&Revert", action::kRevert, ""),
        item("-", "", ""),
        item("&Print...", "file.print", ""),
        item("Re&ports...", "file.reportpicker", ""),
        item("Print Set&up...", "file.printsetup", ""),
        item("-", "", ""),
        item("&Quick Start...", action::kQuickStart, ""),
        item("-", "", ""),
        item("E&xit", action::kExit, "")}},
      {"&Edit", "edit", false,
       {item("&Undo", action::kUndo, "Ctrl+Z"),
        item("&Redo", action::kRedo, "Ctrl+R"),
        item("-", "", ""),
        item("Cu&t", action::kCut, "Ctrl+X"),
        item("&Copy", action::kCopy, "Ctrl+C"),
        item("&Paste", action::kPaste, "Ctrl+V"),
        item("Cle&ar", action::kClear, ""),
        item("-", "", ""),
        item("Se&lect All", action::kSelectAll, "Ctrl+A"),
        item("-", "", ""),
        item("&Find...", "edit.find", "Ctrl+F"),
        item("Find A&gain", "edit.findagain", "Ctrl+G"),
        item("R&eplace...", "edit.replace", "Ctrl+L")}},
      {"&Tools", "tools", false,
       {item("&Error Logs", "", "",
          {item("&Display", action::kErrorLogShow, ""),
           item("&Export...", action::kErrorLogExport, ""),
           item("&Purge", action::kErrorLogPurge, "")}),
        item("-", "", ""),
        item("&Options...", "tools.options", "")}},
      {"&Go", "go", false,
       {item("&Top", action::kGoTop, ""),
        item("&Bottom", action::kGoBottom, ""),
        item("&Next", action::kGoNext, ""),
        item("&Previous", action::kGoPrevious, ""),
        item("-", "", ""),
        item("&Go to...", "go.goto", ""),
        item("&Locate...", "go.locate", ""),
        item("-", "", ""),
        item("Sort &Ascending", "go.sortascending", ""),
        item("Sort &Descending", "go.sortdescending", ""),
        item("Set &Filter...", "go.filter", "")}},
      {"&Window", "window", false,
       {item("&Cascade", action::kCascade, ""),
        item("&Arrange All", action::kArrange, ""),
        item("C&ycle", action::kCycle, "Ctrl+F1")}},
      {"F&avorites", "favorites", false,
       {item("&Add to Favorites...", action::kAddFavorite, ""),
        item("&Clear Favorites", action::kClearFavorites, "")}},
      {"&Data Entry", "dataentry", true,
       {item("Callward File", "zlog", ""),
        item("User List File", "zuser", ""),
        item("Department List File", "zdept", ""),
        item("Priority List File", "zprior", ""),
        item("Work Code Table File", "kvmoptab", ""),
        item("Township Master File", "kvtown", ""),
        item("Constituent Names File", "zname", ""),
        item("Mail Routes File", "mail", ""),
        item("Road Master File", "kvroad", ""),
        item("Road Class Table File", "rdclass", ""),
        item("Road Surface Type Table File", "rdtype", "")}},
      {"&Reports", "reports", true,
       {item("Callward Reports", "selzlog", ""),
        item("User Report", "selzuser", ""),
        item("Department Report", "selzdept", ""),
        item("Priority Report", "selzprior", ""),
        item("Work Code Report", "selmoptb", ""),
        item("Township Master File Report", "seltown", ""),
        item("Road Master File Reports", "selrdmast", ""),
        item("Road Class Table File Listing", "selclass", ""),
        item("Road Surface Type Table File Listing", "seltype", ""),
        item("Constituent Names Reports", "selzname", ""),
        item("Callward Labels", "selzlog2", ""),
        item("Mail Routes Report", "selmail", ""),
        item("Work Order Status Reports", "selworkf", "")}},
      {"&Maintenance", "maintenance", true,
       {item("Import Callward Records", "impzlog", ""),
        item("Archive Callward Records", "arczlog", ""),
        item("Retrieve Callward Records from Archive", "retzlog", ""),
        item("Change Work Order Number", "chgwonum", ""),
        item("Create Records in Callward File from Pictures", "getpicsf", ""),
        item("Reverse GEO-CODE Callward Records", "getfadd", ""),
        item("Remove Duplicate Records from Work Code File", "fixmoptb", "")}},
      {"&System", "system", true,
       {item("Index Data Files", "kbrfidx", ""),
        item("System Variables", "sysvarf", ""),
        item("Export Tables to Excel", "tblexcel", ""),
        item("Scan and Repair Data Files", action::kScan, ""),
        item("Print List of KBR Tables", "selfiles", ""),
        item("Run System Update", "updkbrf", "")}},
      {"&Help", "help", false, {item("&About Callward System by Kembreys, Inc...", action::kAbout, "")}},
  };
  return pads;
}

// Removes the "&" that marks a mnemonic letter and reduces a doubled "&&" to the single character
// it stands for: "Re&ports..." gives "Reports...", and "A && B" gives "A & B".
std::string plainCaption(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    // Drops an "&" only when some other character follows. In "&&" the first is kept because an
    // "&" comes next, and the second is dropped because of what follows it; a lone "&" at the very
    // end stays.
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&') continue;
    out += caption[i];
  }
  return out;
}

// Gives pad caption, bar caption and action id for the File menu's browse bar and for the bars of
// the pads marked as module. With the table above that makes 38 entries: 1 from File, 11 from Data
// Entry, 13 from Reports, 7 from Maintenance and 6 from System. The first is "File", "Browse
// Callward File", "brszlog".
std::vector<ModuleEntry> moduleEntries() {
  std::vector<ModuleEntry> out;
  for (const MenuPad& pad : menuTable()) {
    const bool fileBar = pad.name == "file";
    // The File pad is not marked as module, yet it must pass here for its one bar to be reached.
    if (!pad.module && !fileBar) continue;
    for (const MenuBarItem& bar : pad.bars) {
      if (fileBar && bar.action != "brszlog") continue;  // the module's one bar of the File menu
      // Only the top level of a pad is walked. A bar that merely opens nested bars has an empty
      // action and is skipped, and its nested bars are not visited, so a submenu added to a module
      // pad would not appear in the result.
      if (bar.caption == "-" || bar.action.empty()) continue;
      // Captions are stored without their marks, while the action id is copied unchanged so that
      // it still matches the id in the menu.
      out.push_back({plainCaption(pad.caption), plainCaption(bar.caption), bar.action});
    }
  }
  return out;
}

}  // namespace shell
