// `brsmoptb`: the work code table's browse filter (see browse_filters.h).
#include "masters/browse_filters.h"

#include <QString>

#include "masters/forms.h"

namespace masters {
namespace {

// A usage flag of a work code: a blank, "Y" or "N", capitals only.
std::string flagRule(const QString& typed) {
  QString t = typed;
  while (t.endsWith(QLatin1Char(' '))) t.chop(1);
  return t.isEmpty() || t == QLatin1String("Y") || t == QLatin1String("N") ? "" : "Must be blank, Y or N";
}

}  // namespace

formbase::BrowseFilterSpec brsmoptbSpec() {
  formbase::BrowseFilterSpec s;
  s.name = "brsmoptb";
  s.caption = "Work Code Table File Browse";
  s.table = "moptab";
  s.newFilter = false;
  s.orderVar = "cdsrto2";
  s.orders = {{"Work Code", "workcode"}, {"Description", "opdesc"}};
  s.defaultOrder = "Work Code";
  s.editVar = "brsm2";
  s.layout = "moptabne";
  s.editLayout = "moptab";
  s.columns = {{"opno", "OP Code-1"},
               {"opcode", "OP Code-2"},
               {"opdesc", "Description"},
               {"paytype", "Pay Type"},
               {"regact", "Regular Account"},
               {"otact", "O.T.Account"},
               {"custom", "custom"},
               {"custom2", "custom2"},
               {.field = "f", .heading = "Callward?", .valid = flagRule},
               {.field = "m", .heading = "Hestrel?", .valid = flagRule},
               {.field = "l", .heading = "Orvane?", .valid = flagRule},
               {.field = "mvh", .heading = "Road Maint?", .valid = flagRule}};
  // The dispatcher of the family's work sheets answers none of the dialog's names.
  s.dispatcher = "kbrmpop";
  s.textBoxTest = false;
  return s;
}

}  // namespace masters
