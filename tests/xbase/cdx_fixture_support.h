// Test helpers for the index tests: a plain reader of a table's records (straight from the DBF
// bytes, independent of the cursor) and the NAME.order files that list each fixture tag's walk.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"
#include "xbase/codepage.h"
#include "xbase/expression.h"
#include "xbase/field.h"
#include "xbase/cdx_check.h"
#include "xbase/index_api.h"

namespace cdxtest {

struct RawTable {
  xbase::TableSchema schema;
  xbase::CodePage cp = xbase::CodePage::Cp1252;
  std::vector<std::string> records;  // record n at [n - 1], deletion byte first
  xbase::BufferRecord at(uint32_t recno) const {
    return xbase::BufferRecord(schema, reinterpret_cast<const uint8_t*>(records[recno - 1].data()), cp, recno);
  }
  xbase::RecordScan scan() const;
  xbase::RecordRangeScan rangeScan() const;
};
RawTable readRawTable(const std::string& dbfPath);

struct OrderTag {
  std::string name, key, forExpr;
  bool descending = false;
  std::vector<uint32_t> recnos;
};
std::vector<OrderTag> readOrderFile(const std::string& path);

// The records of a tag in tree order as an independent reader lists them (index_dump), "" when
// the tool is missing.
std::vector<uint32_t> indexDumpOrder(const std::string& cdxPath, const std::string& tag, bool* available);
// The same for a character tag, a descending tag's list reversed into walk order; none for other
// tags or when the tool is missing.
std::optional<std::vector<uint32_t>> dumpedWalk(const std::string& cdxPath, const xbase::TagDef& tag,
                                                const xbase::TableSchema& schema);

// The order a tag must have: included records by (key, recno), reversed for a descending tag.
std::vector<uint32_t> expectedOrder(const RawTable& t, const xbase::TagDef& d);

}  // namespace cdxtest
