#pragma once

#include "SuiteSettings.h"

// The integrity check's options in the settings store (section "CColors"), as the
// options window shows them and the left-over pictures window acts on them.
namespace IntegrityOptions {

// What happens with pictures left in Import after a check (key "dorp").
enum LeftOverAction
{
    RestoreLeftOvers = 0, // put them back where their projects were
    DeleteLeftOvers = 1,
    ShowLeftOvers = 2, // the left-over pictures window
};

// "dorp": anything but "0", "1" or "2" reads as 2.
LeftOverAction leftOverAction(const SuiteSettings &settings);
bool saveLeftOverAction(SuiteSettings &settings, int action);

} // namespace IntegrityOptions
