// `brsroad`: the road master file's browse filter (see browse_filters.h).
#include "masters/browse_filters.h"

#include "masters/forms.h"

namespace masters {

using data::Bound;
using data::FilterCondition;
using formbase::range;

// Builds the spec afresh and returns it by value. The road form stores this function itself as its
// browseFilter, so the signature has to stay free of parameters.
formbase::BrowseFilterSpec brsroadSpec() {
  formbase::BrowseFilterSpec s;
  s.name = "brsroad";
  s.caption = "Road Master File Browse";
  s.table = "rdmast";
  // Ends in a space because the plural noun is appended to it: valid + "Routes" ends in "Popup of
  // Valid Routes".
  const std::string valid = "Press F10 or RIGHT MOUSE CLICK for Popup of Valid ";
  // The text widths equal those of the same fields on the road form, such as 32 for roadname and
  // 15 for loccode.
  s.ranges = {
      range("Road Name", "roadname", "brdname7", "erdname7").text(32).picker(valid + "Road Names"),
      range("Route", "route", "broute7", "eroute7").text(7).picker(valid + "Routes"),
      range("Snow Route", "snroute", "bsnroute7", "esnroute7").text(7).picker(valid + "Snow Routes"),
      range("Road Section", "loccode", "bloc7", "eloc7").text(15)
          .picker("Press F10  or RIGHT MOUSE CLICK for Popup of Valid Road Sections"),
      range("Township", "twp", "btwp7", "etwp7").text(3).picker(valid + "Townships"),
      range("District", "distrct", "bdistrct7", "edistrct7").text(1),
      range("Road Direction", "roaddir", "bdir7", "edir7").text(2),
      range("Inspection Date", "indate", "bindate7", "eindate7").date(),
      range("Inspection Due Date", "inspdue", "binspdue7", "einspdue7").date(),
  };
  s.hints = {{"btwp7", "Press F10  or RIGHT MOUSE CLICK for Popup of Valid Townships"}};
  // Not tied to a range above: a road of length 0 passes, a negative length does not.
  s.always = {FilterCondition::number_("length", Bound::AtLeast, 0)};
  s.orderVar = "rpt_srt7";
  s.orders = {{"Road Name", "roadname"},
              {"Route", "route"},
              {"Road Section", "loccode"},
              {"Snow Route", "snroute"},
              {"Direction/Section/Road Section", "roaddir"}};
  // Matches the label of an entry in orders, not its second text "roadname".
  s.defaultOrder = "Road Name";
  s.editVar = "brsrd1";
  s.layout = "rdmastne";
  s.editLayout = "rdmast";
  s.adding = true;
  s.dispatcher = "poproadr";
  s.maximizeByMarker = true;
  return s;
}

}  // namespace masters
