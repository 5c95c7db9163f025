// The demo data folder the program starts on when no settings file exists: every catalogue
// table of the data folder with its index, the counters seeded with positive numbers, one record
// in each one-record table, a few sample master records and calls, and the marker template.
#pragma once
#include <string>

namespace data {

// Creates in `dataFolder` (made when missing) each catalogue table of the data folder that is
// not there yet; a table already there is never touched. Each table is written under a work
// name and renamed into place once complete. Throws xbase::XbaseError when a table cannot be made.
void createDemoDataFolder(const std::string& dataFolder);

// Creates the program folder's own tables (`dfilter`) when missing.
void createProgramFolderTables(const std::string& programFolder);

}  // namespace data
