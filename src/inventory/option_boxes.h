// The numbered boxes of the family's coded records: which box of an option table a control
// bound to a field offers. The crash report `oh1` takes the box whose row names the bound field
// exactly (or, for a control bound to a variable, the longest keyword the name begins with); the
// culvert `culvert` and the coded answers `cr86` take their boxes by the exact field.
#pragma once
#include <optional>
#include <string_view>

namespace inventory {

enum class OptionRecord { CrashReport, Culvert, Answers };

// The box of "oh1.hazmatre", "culvert.gage1", "cr86.nine"; none for a name no row names.
std::optional<int> boxOfField(OptionRecord record, std::string_view bound);
// The crash report's box of the longest keyword the name begins with ("typezoneb" → 110).
std::optional<int> crashReportBoxByKeyword(std::string_view bound);

}  // namespace inventory
