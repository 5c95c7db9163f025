// The table catalogue: every table of the module with its file name, folder, the display name
// the index rebuild shows, its full structure and its index tags in build order; the one-record
// tables; the sort orders of the log browses; the module flags of `filestat`; the names of the
// update folders and marker files. The shell, the index rebuild, the system update, the demo data
// folder, the benchmarks and the tests all read the tables from here, so a layout or a key is
// written down exactly once.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app_core/folder_paths.h"
#include "xbase/field.h"
#include "xbase/index_api.h"

namespace data {

enum class Folder { Data, Program };

// Every table the system writes is in the older format, because the system update writes that
// format; the structures therefore use only C, N, D, L and M fields.
inline constexpr xbase::TableVariant kTableVariant = xbase::TableVariant::Legacy;

struct TableDef {
  std::string name;       // lower case, as the table is named: "zlog"
  Folder folder = Folder::Data;
  std::string indexName;  // display name of its index in the rebuild ("Callward File"); empty: no index
  std::vector<xbase::FieldDef> fields;
  std::vector<xbase::TagDef> tags;  // in build order
  bool oneRecord = false;           // users read and write its first record only

  std::string fileName() const { return name + ".dbf"; }
  bool indexed() const { return !tags.empty(); }
  bool hasMemo() const;
  xbase::TableSchema schema(xbase::TableVariant variant = kTableVariant) const;
  const xbase::TagDef* tag(std::string_view tagName) const;  // case-insensitive; null when absent
};

// Every table, in a fixed order: the indexed tables in the rebuild's order, then the others.
const std::vector<TableDef>& catalogue();
const TableDef* findTable(std::string_view name);  // case-insensitive, with or without ".dbf"
const TableDef& table(std::string_view name);      // throws xbase::XbaseError(NotFound)
// The tags the catalogue defines for a table by its file name ("ZLOG.DBF" too); none for a table
// it does not define. The scan's repair rebuilds a damaged index with these.
std::vector<xbase::TagDef> definedTags(const std::string& fileName);

// --- sort orders of the log browses ---
struct SortOrder {
  std::string label;
  std::string tag;
};
// The eighteen orders of the log browse `brszlog`, also offered by the System Variables form.
const std::vector<SortOrder>& logBrowseSortOrders();
// The same list as the log filter browse `brszlog2` offers it ("Work Phone", "Home Phone").
const std::vector<SortOrder>& logFilterSortOrders();
// The tag a kept label selects from a list; trailing blanks do not count, and a label the list
// does not offer (a blank one included) selects `logno`.
std::string sortTagForLabel(const std::vector<SortOrder>& orders, std::string_view label);

// --- the module flags of `filestat` ---
struct FamilyModule {
  std::string caption;  // the entry of the table listing's module list
  std::string field;    // its Y/N flag field in `filestat`
};
const std::vector<FamilyModule>& familyModules();

// --- folders and fixed file names ---
inline constexpr const char* kUpdateFolder = "newvorel";  // program folder: the shipped tables
inline constexpr const char* kBackupFolder = "oldvorel";  // program folder: copies made by the update
inline constexpr const char* kPdfFolder = "pdffiles";     // program folder
// Markers: only a marker's presence counts. They and the template `mrkcopy` share one extension.
using app_core::kMarkerExtension;
using app_core::markerFileName;

// The two folders every data-file function works in: each a prefix ending in a separator, or
// empty for the current folder.
struct Folders {
  std::string data;     // `cfsysdrv` + `cfi`
  std::string program;  // the program folder (`cfsysdrv`)
  std::string workTables = {};  // where leftover work tables are cleaned up (`cfz`); empty: `data`
};
// The file names of the data folder's catalogue tables that are not in `dataFolder` (a name in
// any case counts), in catalogue order; none for a folder that holds no catalogue table at all,
// which is not a data folder of this system.
std::vector<std::string> missingDataTables(std::string_view dataFolder);

// Where a catalogue table lives: its folder's prefix and its file name.
std::string tablePath(const Folders& folders, const TableDef& table);

// A folder prefix and a file name joined with one separator (the stored-prefix rule).
inline std::string joinPath(std::string_view folder, std::string_view file) { return app_core::inFolder(folder, file); }

}  // namespace data
