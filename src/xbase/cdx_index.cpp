// Placeholder until the compound index lands: tables open as tables without an index.
#include "xbase/error.h"
#include "xbase/index_api.h"

namespace xbase {

std::unique_ptr<StructuralIndex> openStructuralIndex(const std::string& cdxPath, const TableSchema&, CodePage,
                                                     bool) {
  throw XbaseError(ErrorCode::Unsupported, "Compound indexes are not available yet: " + cdxPath);
}

std::unique_ptr<StructuralIndex> createStructuralIndex(const std::string& cdxPath, const TableSchema&,
                                                       CodePage) {
  throw XbaseError(ErrorCode::Unsupported, "Compound indexes are not available yet: " + cdxPath);
}

}  // namespace xbase
