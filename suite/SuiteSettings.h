#pragma once

#include <QString>

#include <optional>

// The settings store shared by every program of the suite and by the main designer:
// application "Trayline", values addressed by section and key, stored as text
// (truth values "True"/"False", numbers in decimal). Keys are case-sensitive.
//
// Nothing is cached: every read sees what another program wrote last.
class SuiteSettings
{
public:
    // The store at an explicit INI file (tests, tools).
    explicit SuiteSettings(QString iniFile);
    // The user's store: $XDG_CONFIG_HOME/Trayline/Trayline.ini.
    static SuiteSettings userStore();

    QString iniFile() const { return m_iniFile; }

    QString GetSuiteSetting(const QString &section, const QString &key,
                            const QString &defaultValue = {}) const;
    bool SaveSuiteSetting(const QString &section, const QString &key, const QString &value);
    bool hasSetting(const QString &section, const QString &key) const;
    bool DeleteSuiteSetting(const QString &section, const QString &key);
    bool DeleteSuiteSection(const QString &section);

    // Typed reads: the stored text converted, or the default when absent or not convertible.
    bool readTruth(const QString &section, const QString &key, bool defaultValue) const;
    qint64 readNumber(const QString &section, const QString &key, qint64 defaultValue) const;
    bool saveTruth(const QString &section, const QString &key, bool value);
    bool saveNumber(const QString &section, const QString &key, qint64 value);

private:
    QString m_iniFile;
};

// Text forms of the store.
QString truthText(bool value); // "True" / "False"
// "True"/"False" in any case, or a number (not 0 is true); nullopt otherwise.
std::optional<bool> parseTruth(const QString &text);
// A whole decimal number with optional sign and surrounding blanks; nullopt otherwise.
std::optional<qint64> parseWholeNumber(const QString &text);
