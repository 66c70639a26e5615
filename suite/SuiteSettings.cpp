#include "SuiteSettings.h"

#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace {
QString keyPath(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}
} // namespace

SuiteSettings::SuiteSettings(QString iniFile) : m_iniFile(std::move(iniFile)) {}

SuiteSettings SuiteSettings::userStore()
{
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Trayline"),
                          QStringLiteral("Trayline"));
    return SuiteSettings(probe.fileName());
}

QString SuiteSettings::GetSuiteSetting(const QString &section, const QString &key,
                                       const QString &defaultValue) const
{
    const QSettings s(m_iniFile, QSettings::IniFormat);
    const QVariant v = s.value(keyPath(section, key));
    if (!v.isValid())
        return defaultValue;
    // A value written by another program as a list ("a, b") comes back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

bool SuiteSettings::SaveSuiteSetting(const QString &section, const QString &key, const QString &value)
{
    QSettings s(m_iniFile, QSettings::IniFormat);
    s.setValue(keyPath(section, key), value);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool SuiteSettings::hasSetting(const QString &section, const QString &key) const
{
    const QSettings s(m_iniFile, QSettings::IniFormat);
    return s.contains(keyPath(section, key));
}

bool SuiteSettings::DeleteSuiteSetting(const QString &section, const QString &key)
{
    QSettings s(m_iniFile, QSettings::IniFormat);
    s.remove(keyPath(section, key));
    s.sync();
    return s.status() == QSettings::NoError;
}

bool SuiteSettings::DeleteSuiteSection(const QString &section)
{
    QSettings s(m_iniFile, QSettings::IniFormat);
    s.remove(section);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool SuiteSettings::readTruth(const QString &section, const QString &key, bool defaultValue) const
{
    return parseTruth(GetSuiteSetting(section, key, truthText(defaultValue))).value_or(defaultValue);
}

qint64 SuiteSettings::readNumber(const QString &section, const QString &key, qint64 defaultValue) const
{
    return parseWholeNumber(GetSuiteSetting(section, key, QString::number(defaultValue)))
        .value_or(defaultValue);
}

bool SuiteSettings::saveTruth(const QString &section, const QString &key, bool value)
{
    return SaveSuiteSetting(section, key, truthText(value));
}

bool SuiteSettings::saveNumber(const QString &section, const QString &key, qint64 value)
{
    return SaveSuiteSetting(section, key, QString::number(value));
}

QString truthText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<bool> parseTruth(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok)
        return number != 0.0;
    return std::nullopt;
}

std::optional<qint64> parseWholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}
