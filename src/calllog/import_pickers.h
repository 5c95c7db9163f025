// The import form's pop-ups without their windows: the dispatcher `kbrfpopi` as a table from a
// binding name to a picker, and the two import pickers `getzlog1` and `getzlog2`, which read the
// source folder's log only.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_core/user_io.h"
#include "xbase/value.h"

namespace lookups {
struct PickerDef;
}
namespace xbase {
class Cursor;
}

namespace calllog {

// The picker `kbrfpopi` opens for a binding name ("getroad", "getzlog1", ...), tested top to
// bottom on fixed character positions with their letter case; "" when none answers, and the
// form then says "Popup selection is not available for this field".
std::string kbrfpopi(const std::string& bindingName);

enum class ImportPicker { ByLogNumber /* getzlog1 */, ByDate /* getzlog2 */ };

// The source folder's `zlog` as the picker reads it (alias `zlogsel`, read-only, ordered by tag
// `logno` or `date1` where the table has it). A blank folder or one without a log says
// "ZLOG.DBF IS NOT FOUND IN " and the folder and opens nothing: never a table of the data folder.
std::unique_ptr<xbase::Cursor> openImportPicker(ImportPicker picker, const std::string& fileloc, app_core::UserIo& io);

// What a double click stores into the variable named `bindingName`: the record's `logno` for a
// name with "logno" at characters 2 to 6 (getzlog1), its `date` for one with "date" at 2 to 5
// (getzlog2); nothing for another name.
std::optional<xbase::Value> importPickerChoice(ImportPicker picker, const std::string& bindingName,
                                               const xbase::Cursor& zlogsel);

// `getzlog2` and `getzlog1`: the log's date picker over the source log, listed by date or led by
// the log number.
void addImportPickers(std::vector<lookups::PickerDef>& out);

}  // namespace calllog
