#include "IntegrityOptions.h"

namespace IntegrityOptions {

LeftOverAction leftOverAction(const SuiteSettings &settings)
{
    const QString stored = settings.GetSuiteSetting(SuiteSettings::CommonSection,
                                                    QStringLiteral("dorp"), QStringLiteral("2"));
    if (stored == QLatin1String("0"))
        return RestoreLeftOvers;
    if (stored == QLatin1String("1"))
        return DeleteLeftOvers;
    return ShowLeftOvers;
}

bool saveLeftOverAction(SuiteSettings &settings, int action)
{
    return settings.SaveSuiteSetting(SuiteSettings::CommonSection, QStringLiteral("dorp"),
                                     QString::number(action));
}

} // namespace IntegrityOptions
