// The fuel part of a work-sheet line or a time line: its amount is the line's own quantity times
// the unit cost just picked. The names are the line's field as the family writes it, in capitals, and as the
// road-maintenance dispatcher sends it, in small letters.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace maintenance {

inline const std::vector<std::string> kLineFuelPart{"RM3DET.FUELPART", "rm3det.fuelpart"};
inline const std::vector<std::string> kTimeFuelPart{"RM3time.FUELPART", "rm3time.fuelpart"};

// The time line's material slot `n` (1 to 5), in both spellings.
std::vector<std::string> timeMaterialSlot(int n);

// `fuel` := `fuelqty` times `fuelunit` of the target line, after the unit cost was written; a
// line without a quantity field keeps its amount.
std::vector<lookups::PickHook> lineFuelAmount();
// The same for the line and for the time line.
std::vector<lookups::PickHook> lineAndTimeFuelAmount();

}  // namespace maintenance
