#include "BringoverRules.h"

#include "CHelp.h"
#include "SuiteSettings.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Bringover {

std::optional<KindRow> kindRow(int k)
{
    const QString cases = QStringLiteral("\\CaseProjects\\");
    const QString templates = QStringLiteral("\\Templates\\");
    switch (k) {
    case CaseProjects:
        return KindRow{QStringLiteral("CDL"),
                       cases,
                       QStringLiteral(".tlp"),
                       QStringLiteral("*.CDL"),
                       QStringLiteral("*.CDL"),
                       QStringLiteral("CaseProjects"),
                       {}};
    case TemplateProjects:
        return KindRow{QStringLiteral("QMX"),
                       templates,
                       QStringLiteral(".tlptmp"),
                       QStringLiteral("*.QMX"),
                       QStringLiteral("*.QMX"),
                       QStringLiteral("Templates"),
                       {}};
    case ZippedProjects:
        return KindRow{QStringLiteral("CTZ"),
                       cases,
                       QStringLiteral(".tlp"),
                       QStringLiteral("*.CTZ"),
                       {},
                       {},
                       QStringLiteral("*.QMX;*.qmx;*.CDL;*.cdl")};
    case CheckCases:
        return KindRow{QStringLiteral("CDL"),
                       cases,
                       QStringLiteral(".tlp"),
                       QStringLiteral("*.CDL"),
                       QStringLiteral("*.CDL;*.cdl;*.tlp"),
                       QStringLiteral("CaseProjects"),
                       {}};
    case CheckTemplates:
        return KindRow{QStringLiteral("QMX"),
                       templates,
                       QStringLiteral(".tlptmp"),
                       QStringLiteral("*.QMX"),
                       QStringLiteral("*.QMX;*.qmx;*.tlptmp"),
                       QStringLiteral("Templates"),
                       {}};
    default:
        return std::nullopt;
    }
}

QString kindCaption(const KindRow &row)
{
    return QLatin1String(kMainCaption) + QStringLiteral("  -  Pattern type \"") + row.patternWord +
           QLatin1Char('"');
}

QString KindText(int id, int projectKind, const std::function<QString(int)> &table)
{
    if (!table)
        return {};
    return table(projectKind > 0 ? id + 50 : id);
}

bool matchesPatterns(const QString &name, const QString &patterns)
{
    const QStringList list = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return std::any_of(list.cbegin(), list.cend(), [&name](const QString &p) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p.trimmed()),
                                    QRegularExpression::CaseInsensitiveOption);
        return re.match(name).hasMatch();
    });
}

QStringList listFiles(const QString &folder, const QString &patterns)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    std::error_code ec;
    std::filesystem::directory_iterator it(
        std::filesystem::path(QFile::encodeName(folder).toStdString()), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const QString name =
            QFile::decodeName(QByteArray::fromStdString(it->path().filename().string()));
        if (!matchesPatterns(name, patterns))
            continue;
        std::error_code sec;
        // Follows a link: a link to a regular file counts as that file, a link to
        // anything else (or a dangling one) is left out.
        if (!std::filesystem::is_regular_file(it->path(), sec) || sec)
            continue;
        names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

FileMenuState fileMenuState(int entries, int selected, bool zippedKindChecked,
                            const QString &listPattern, int reportLines)
{
    FileMenuState s;
    if (entries > 0) {
        s.convert = true;
        s.deleteProject = selected >= 1;
        s.rename = selected == 1;
    }
    if (zippedKindChecked || listPattern == QLatin1String("*.CTZ"))
        s.rename = false;
    s.saveReport = s.clearReport = reportLines > 0;
    return s;
}

std::optional<NamedLayout> namedToggle(int frameWidthTwips)
{
    if (frameWidthTwips > 5000)
        return NamedLayout{
            true, kFrameNarrowTwips, 2800, 2175, 165, QStringLiteral("Hide named projects"), 116};
    if (frameWidthTwips < 4000)
        return NamedLayout{
            false, kFrameWideTwips, 5130, 4425, 2340, QStringLiteral("Show named projects"), 136};
    return std::nullopt;
}

int label2IdAfterMenu(int projectKind, int frameWidthTwips)
{
    if (projectKind == ZippedProjects)
        return 536;
    if (frameWidthTwips > 5000)
        return 136;
    if (frameWidthTwips < 4000)
        return 116;
    return 0;
}

int iconChoice(const QString &stored)
{
    const std::optional<qint64> n = parseWholeNumber(stored);
    if (!n || *n < 1 || *n > 10)
        return 1;
    return static_cast<int>(*n);
}

QString ImporterHelp::HelpSetHelp(int bNum)
{
    const QString file =
        HelpFolder(m_dfHlpF ? m_dfHlpF() : QString()) + QStringLiteral("TLHIPt.chm");
    static const char *const topics[] = {"::/import.htm", "::/project_integrity_checker.htm",
                                         "::/integrity_check_options.htm"};
    if (bNum >= 0 && bNum <= 2) {
        m_f1File = file + QLatin1String(topics[bNum]);
        return {};
    }
    if (bNum == 3)
        return file;
    return {};
}

Switch parseSwitch(const QString &commandLine)
{
    if (commandLine == QLatin1String("/p"))
        return Switch::Cases;
    if (commandLine == QLatin1String("/pa"))
        return Switch::CasesAuto;
    if (commandLine == QLatin1String("/t"))
        return Switch::Templates;
    if (commandLine == QLatin1String("/ta"))
        return Switch::TemplatesAuto;
    if (commandLine == QLatin1String("/pt"))
        return Switch::Check;
    if (commandLine == QLatin1String("/pta"))
        return Switch::CheckAuto;
    return Switch::None;
}

} // namespace Bringover
