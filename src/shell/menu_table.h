// The menu bar as data: the pads of `kbrfv9_main` and `kbrfv9_go` in their order, each with its
// bars (caption with its access key, shortcut, and the id of the action it runs). The main window
// builds its menus from this table, and the action registry says what each id does; an id that
// nothing registers shows "Feature not available.".
#pragma once
#include <string>
#include <vector>

namespace shell {

struct MenuBarItem {
  std::string caption;   // "&" marks the access key; "-" is a separator
  std::string action;    // action id; empty for a separator or a submenu
  std::string shortcut;  // QKeySequence text ("Ctrl+Z"), or empty
  std::vector<MenuBarItem> submenu;
};

struct MenuPad {
  std::string caption;  // "&File"
  std::string name;     // object name of the menu: "file", "dataentry", ...
  bool module = false;  // one of the module's own pads (Data Entry, Reports, Maintenance, System)
  std::vector<MenuBarItem> bars;
};

// File, Edit, Tools, Go, Window, Favorites, Data Entry, Reports, Maintenance, System, Help.
const std::vector<MenuPad>& menuTable();

// Action ids of the framework bars the application object carries out itself.
namespace action {
inline constexpr const char* kExit = "exit";
inline constexpr const char* kClose = "close";
inline constexpr const char* kSave = "save";
inline constexpr const char* kRevert = "revert";
inline constexpr const char* kQuickStart = "quickstart";
inline constexpr const char* kUndo = "undo";
inline constexpr const char* kRedo = "redo";
inline constexpr const char* kCut = "cut";
inline constexpr const char* kCopy = "copy";
inline constexpr const char* kPaste = "paste";
inline constexpr const char* kClear = "clear";
inline constexpr const char* kSelectAll = "selectall";
inline constexpr const char* kErrorLogShow = "errorlog.display";
inline constexpr const char* kErrorLogExport = "errorlog.export";
inline constexpr const char* kErrorLogPurge = "errorlog.purge";
inline constexpr const char* kGoTop = "go.top";
inline constexpr const char* kGoBottom = "go.bottom";
inline constexpr const char* kGoNext = "go.next";
inline constexpr const char* kGoPrevious = "go.previous";
inline constexpr const char* kCascade = "window.cascade";
inline constexpr const char* kArrange = "window.arrange";
inline constexpr const char* kCycle = "window.cycle";
inline constexpr const char* kAddFavorite = "favorites.add";
inline constexpr const char* kClearFavorites = "favorites.clear";
inline constexpr const char* kAbout = "about";
inline constexpr const char* kScan = "scan";
}  // namespace action

// Every bar of the module's pads, with its pad's caption (no "&"), in menu order: the entries
// of the Quick Start list and the choices of "Add to Favorites...".
struct ModuleEntry {
  std::string pad;
  std::string caption;
  std::string action;
};
std::vector<ModuleEntry> moduleEntries();

// "&Browse Callward File" -> "Browse Callward File".
std::string plainCaption(const std::string& caption);

}  // namespace shell
