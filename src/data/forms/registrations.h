// The data-file functions' bars of the System pad: index rebuild, system update, export to a
// spreadsheet and the table listing.
#pragma once

namespace formbase {
class Registry;
}

namespace data {

void registerAll(formbase::Registry& registry);

}  // namespace data
