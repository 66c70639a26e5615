/*
 * Builds the settings row for each importer kind number and supplies the texts that depend on the
 * kind. SetKind fills a KindRow in a switch. Rows 3 and 4 reuse the values of rows 0 and 1, but
 * they widen the destination pattern to lowercase names and picture files and leave the project
 * kind unchanged. The three text functions answer only kinds 0 and 1 and give an empty string
 * otherwise.
 */
#include "ImporterKinds.h"

namespace ImporterKinds {

std::optional<KindRow> SetKind(int k)
{
    KindRow r;
    r.k = k;
    switch (k) {
    case 0:
    case 3:
        r.patternWord = QStringLiteral("CDL");
        r.destSubfolder = QStringLiteral("/CaseProjects/");
        r.pictureExt = QStringLiteral(".tlp");
        r.importPattern = QStringLiteral("*.CDL");
        // Row 0 lists only "*.CDL"; row 3 gives "*.CDL;*.cdl;*.tlp", which splitPatterns turns
        // into three patterns.
        r.destPattern = k == 0 ? QStringLiteral("*.CDL") : QStringLiteral("*.CDL;*.cdl;*.tlp");
        r.destFolder = QStringLiteral("CaseProjects");
        r.changesProjectKind = k == 0;
        return r;
    case 1:
    case 4:
        r.patternWord = QStringLiteral("QMX");
        r.destSubfolder = QStringLiteral("/Templates/");
        r.pictureExt = QStringLiteral(".tlptmp");
        r.importPattern = QStringLiteral("*.QMX");
        r.destPattern = k == 1 ? QStringLiteral("*.QMX") : QStringLiteral("*.QMX;*.qmx;*.tlptmp");
        r.destFolder = QStringLiteral("Templates");
        r.changesProjectKind = k == 1;
        return r;
    // Row 2 leaves destPattern and destFolder empty and keeps changesProjectKind at its default of
    // true.
    case 2:
        r.patternWord = QStringLiteral("CTZ");
        r.destSubfolder = QStringLiteral("/CaseProjects/");
        r.pictureExt = QStringLiteral(".tlp");
        r.importPattern = QStringLiteral("*.CTZ");
        r.extractedPattern = QStringLiteral("*.QMX;*.qmx;*.CDL;*.cdl");
        return r;
    default:
        return std::nullopt;
    }
}

QString windowCaption(const KindRow &row)
{
    return mainCaption() + QStringLiteral("  -  Pattern type \"") + row.patternWord +
           QLatin1Char('"');
}

QStringList splitPatterns(const QString &patterns)
{
    QStringList out;
    // SkipEmptyParts drops the empty piece that a trailing ';' would give, and trimmed removes
    // blanks around each pattern.
    for (const QString &p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << p.trimmed();
    return out;
}

QString ProjectSection(int kind)
{
    if (kind == 0)
        return QStringLiteral("CDL_FILE");
    if (kind == 1)
        return QStringLiteral("TRAYLINE_TEMPLATE_FILE");
    return {};
}

QString SaveFilter(int kind)
{
    if (kind == 0)
        return QStringLiteral("CDL Text (*.CDL)|*.CDL|");
    if (kind == 1)
        return QStringLiteral("Trayline Template file (*.QMX)|*.QMX|");
    return {};
}

QString DestFolderName(int kind)
{
    if (kind == 0)
        return QStringLiteral("/CaseProjects");
    if (kind == 1)
        return QStringLiteral("/Templates");
    return {};
}

} // namespace ImporterKinds
