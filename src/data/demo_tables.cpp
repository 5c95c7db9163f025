/*
 * Writes demo tables so that the final .dbf name appears only when the table is complete.
 * makeDemoFamilyTable looks up the definition and hands makeDemoTable a callback, which appends
 * the rows through addDemoRow.
 */
#include "data/demo_tables.h"

#include "data/catalogue_family.h"

#include "data/work_table.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace data {

void addDemoRow(xbase::Cursor& c, const DemoRow& row) {
  c.appendBlank();
  for (const auto& [field, v] : row) {
    const xbase::FieldDef* f = c.schema().find(field);
    if (f && xbase::isMemoType(f->type))
      c.replaceText(field, v.text);
    else
      c.replace(field, v);
  }
  c.commit();
}

void makeDemoTable(const std::string& folder, const TableDef& def, const std::function<void(xbase::Cursor&)>& fill) {
  if (!xbase::findFileNoCase(folder, def.fileName()).empty()) return;
  std::string work = freshWorkTableName(folder);
  std::string workPath = joinPath(folder, work + ".dbf");
  try {
    xbase::CreateOptions options;
    options.variant = kTableVariant;
    options.tags = def.tags;
    auto c = xbase::Cursor::create(workPath, def.schema(), options, def.name);
    c->setBuffering(xbase::Buffering::Row);
    if (fill) fill(*c);
    c->close();
    std::string workIndex = xbase::findFileNoCase(folder, work + ".cdx");
    // The index moves first because the check at the top looks only for the .dbf: once that has
    // its final name, no later call would supply an index. An index left alone by a failed rename
    // is replaced on the next try.
    if (!workIndex.empty()) xbase::atomicReplace(workIndex, joinPath(folder, def.name + ".cdx"));
    renameTableOver(workPath, joinPath(folder, def.fileName()));
  } catch (...) {
    deleteTableFiles(workPath);
    throw;
  }
}

void makeDemoFamilyTable(const std::string& folder, const std::string& table, const std::vector<DemoRow>& rows) {
  const TableDef* def = findFamilyTable(table);
  if (!def) throw xbase::XbaseError(xbase::ErrorCode::NotFound, "No family table " + table);
  makeDemoTable(folder, *def, [&](xbase::Cursor& c) {
    for (const DemoRow& r : rows) addDemoRow(c, r);
  });
}

}  // namespace data
