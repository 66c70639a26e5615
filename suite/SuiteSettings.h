#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The settings store shared by every program of the suite and by the main designer:
// application "Trayline", values addressed by section and key, stored as text
// (truth values "True"/"False", numbers in decimal). Sections and keys are case-sensitive.
//
// The file is plain text in UTF-8, written and read by hand as well: a line "[Section]"
// opens a section, a line "key=text" holds the value "text", exactly as it stands after
// the first "=" up to the line end (commas, semicolons, quotes, backslashes and blanks
// included; nothing is escaped). Blanks around the key do not count. Other lines
// (comments beginning with ";" or "#", blank lines) mean nothing and are kept.
// A write replaces the file whole (never half written) under the lock "<file>.lock" that
// every program of the suite takes, and leaves every other line as it was. A value holding
// a line end, a key holding "=" or blanks at either end, or a section holding "]" cannot
// be stored: the write returns false.
//
// Nothing is cached: every read sees what another program wrote last.
class SuiteSettings
{
public:
    // The section of the editor's keys, of "dfHlpF" and of "dfPath".
    static inline const QString CommonSection = QStringLiteral("CColors");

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
    static bool canStore(const QString &section, const QString &key, const QString &value);
    // The file's bytes (empty when there is none); nullopt when it cannot be read.
    std::optional<QByteArray> readFile() const;
    std::optional<QString> stored(const QString &section, const QString &key) const;
    template <typename Edit> bool change(Edit edit);

    QString m_iniFile;
};

// Text forms of the store.
QString truthText(bool value); // "True" / "False"
// "True"/"False" in any case, or a number (not 0 is true), blanks around allowed;
// nullopt otherwise.
std::optional<bool> parseTruth(const QString &text);
// A whole decimal number with optional sign and surrounding blanks; nullopt otherwise.
std::optional<qint64> parseWholeNumber(const QString &text);
