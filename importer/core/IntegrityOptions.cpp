/*
 * Keeps the integrity check's options as text in the settings store's common section. The
 * left-over action is stored as a digit and each check box as "1" or "0"; load and save handle all
 * four keys together.
 */
#include "IntegrityOptions.h"

namespace IntegrityOptions {

LeftOverAction leftOverAction(const SuiteSettings &settings)
{
    // An absent key reads as "2", and any text other than "0" or "1" also falls through to
    // ShowLeftOvers.
    const QString stored = settings.GetSuiteSetting(SuiteSettings::CommonSection,
                                                    QStringLiteral("dorp"), QStringLiteral("2"));
    if (stored == QLatin1String("0"))
        return RestoreLeftOvers;
    if (stored == QLatin1String("1"))
        return DeleteLeftOvers;
    return ShowLeftOvers;
}

// The number is written as given; leftOverAction later reads anything but "0" or "1" as
// ShowLeftOvers.
bool saveLeftOverAction(SuiteSettings &settings, int action)
{
    return settings.SaveSuiteSetting(SuiteSettings::CommonSection, QStringLiteral("dorp"),
                                     QString::number(action));
}

namespace {
// A missing key reads as "0", so a box is clear unless its text is exactly "1".
bool readBox(const SuiteSettings &settings, const char *key)
{
    return settings.GetSuiteSetting(SuiteSettings::CommonSection, QLatin1String(key),
                                    QStringLiteral("0")) == QLatin1String("1");
}
bool saveBox(SuiteSettings &settings, const char *key, bool on)
{
    return settings.SaveSuiteSetting(SuiteSettings::CommonSection, QLatin1String(key),
                                     on ? QStringLiteral("1") : QStringLiteral("0"));
}
} // namespace

Values load(const SuiteSettings &settings)
{
    Values v;
    v.dorp = leftOverAction(settings);
    v.dorpro = readBox(settings, "dorpro");
    v.dorprA = readBox(settings, "dorprA");
    v.shllprA = readBox(settings, "shllprA");
    return v;
}

bool save(SuiteSettings &settings, const Values &values)
{
    // Each key is written whatever happened to the one before.
    bool ok = saveLeftOverAction(settings, values.dorp);
    // The save call stands left of && ok so short-circuiting never skips it, while ok stays false
    // after any failed write.
    ok = saveBox(settings, "dorpro", values.dorpro) && ok;
    ok = saveBox(settings, "dorprA", values.dorprA) && ok;
    ok = saveBox(settings, "shllprA", values.shllprA) && ok;
    return ok;
}

} // namespace IntegrityOptions
