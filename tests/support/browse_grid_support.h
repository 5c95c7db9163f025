// Looks into the log browses' dialogs and grids from the tests.
#pragma once
#include <string>
#include <vector>

#include <QPushButton>

#include "formbase/core/form_context.h"
#include "formbase/grid_model.h"

namespace browsetest {

inline QPushButton* button(QWidget* w, const char* name) {
  return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

inline int columnOf(const formbase::GridModel& m, const QString& heading) {
  for (int c = 0; c < m.columnCount(); ++c)
    if (m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == heading) return c;
  return -1;
}

// The trimmed cells of a column, top to bottom.
inline std::vector<std::string> column(const formbase::GridModel& m, const QString& heading) {
  std::vector<std::string> out;
  int col = columnOf(m, heading);
  for (int r = 0; r < m.rowCount(); ++r)
    out.push_back(m.data(m.index(r, col), Qt::DisplayRole).toString().trimmed().toStdString());
  return out;
}

// A browse's context over a data folder, a program folder (its kept layouts) and its variables.
inline formbase::FormContext browseContext(const std::string& data, const std::string& program,
                                           formbase::Variables* vars) {
  formbase::FormContext c;
  c.dataFolder = data;
  c.programFolder = program;
  c.variables = vars;
  return c;
}

}  // namespace browsetest
