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

// Everything the options window shows.
struct Values
{
    LeftOverAction dorp = ShowLeftOvers;
    bool dorpro = false;  // run the check after a restore from a backup
    bool dorprA = false;  // ask first before that check
    bool shllprA = false; // clear Import after a shelled conversion
    bool operator==(const Values &) const = default;
};
// The check boxes' keys read "1" as checked and anything else as clear.
Values load(const SuiteSettings &settings);
// Writes all four keys ("0"/"1"; dorp "0" to "2"); false when any was not written.
bool save(SuiteSettings &settings, const Values &values);

} // namespace IntegrityOptions
