/*
 * Builds a throwaway installation for each test: a temporary folder holding an "inst" root with an
 * Import folder, a settings file beside the root, a scripted prompter and dialogs, a recording
 * sound player and view, and a BringoverCore wired to all of them with a fixed clock. Members are
 * built in declaration order, so root can use dir, and sounds can use settings, root and player.
 * The constructor runs Form_Load, so every test starts after the core has prepared its folders.
 * The helpers address files relative to the root. project and standardProject write project files
 * encoded as CP1252 with CRLF line ends.
 */
#pragma once
// A temporary installation folder with the importer's core on scripted stand-ins.
#include "BringoverCore.h"
#include "Cp1252.h"
#include "SuiteFakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// Keeps each progress call as a value/scale pair plus its text, and counts finished batches, so a
// test can compare the whole sequence afterwards.
struct RecordingView : BringoverView
{
    QList<QPair<int, int>> progress;
    QStringList progressTexts;
    int batchesEnded = 0;
    void showPercentProgress(int value, int scale, const QString &text) override
    {
        progress << qMakePair(value, scale);
        progressTexts << text;
    }
    void batchEnded() override { ++batchesEnded; }
};

struct BringoverFixture
{
    QTemporaryDir dir;
    QString root = dir.path() + QStringLiteral("/inst");
    SuiteSettings settings{dir.path() + QStringLiteral("/Trayline.ini")};
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    RecordingView view;
    EventSounds sounds{settings, QStringLiteral("IPTevtsnds"), InstallFolder(root), player};
    // Built in the constructor rather than inline because it refers to the members above, which
    // must exist first.
    std::unique_ptr<BringoverCore> core;

    BringoverFixture()
    {
        QDir().mkpath(root + QStringLiteral("/Import"));
        // The clock always returns the same moment, so timestamps written to the error log are
        // predictable.
        core = std::make_unique<BringoverCore>(
            BringoverEnv{InstallFolder(root),
                         settings,
                         prompter,
                         dialogs,
                         sounds,
                         [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); },
                         {}},
            &view);
        // After this call the root also holds Export, CaseProjects and Templates, as kindsAndTexts
        // checks; the fixture itself only makes Import.
        core->Form_Load();
    }
    QString path(const QString &rel) const { return root + QLatin1Char('/') + rel; }
    // This does not create parent folders and silently writes nothing if the file cannot be
    // opened. Writing "CaseProjects/..." or "Templates/..." therefore relies on Form_Load having
    // made those folders.
    void put(const QString &rel, const QByteArray &bytes) const
    {
        QFile f(path(rel));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QByteArray get(const QString &rel) const
    {
        QFile f(path(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    bool exists(const QString &rel) const
    {
        // QFileInfo::exists follows links, so a link to a missing target would count as absent;
        // the isSymLink test counts the link itself.
        return QFileInfo::exists(path(rel)) || QFileInfo(path(rel)).isSymLink();
    }
    // A project file in Import naming three pictures by the paths given.
    void project(const QString &name, const QString &top, const QString &bottom, const QString &end,
                 int kind = 0) const
    {
        // Kind 0 writes a case-project section; any other kind writes a template section.
        const QString section =
            kind == 0 ? QStringLiteral("CDL_FILE") : QStringLiteral("TRAYLINE_TEMPLATE_FILE");
        // crums18, crums19 and crums20 carry the three picture paths; crums1 and crums2 always get
        // the same fixed values.
        put(QStringLiteral("Import/") + name,
            Cp1252::encode(QLatin1Char('[') + section +
                           QStringLiteral("]\r\ncrums1=Title\r\ncrums2=Times\r\n") +
                           QStringLiteral("crums18=") + top + QStringLiteral("\r\ncrums19=") +
                           bottom + QStringLiteral("\r\ncrums20=") + end + QStringLiteral("\r\n")));
    }
    // one.CDL with a.tlp, b.tlp, c.tlp in Import.
    void standardProject() const
    {
        // The pictures are named by two Windows paths and one Unix path, while the files lie in
        // Import under their bare names. convertWithAllPictures expects all three to be found.
        project(QStringLiteral("one.CDL"), QStringLiteral("C:\\Users\\x\\a.tlp"),
                QStringLiteral("C:\\Users\\x\\b.tlp"), QStringLiteral("/home/y/c.tlp"));
        put(QStringLiteral("Import/a.tlp"), "AAA");
        put(QStringLiteral("Import/b.tlp"), "BBB");
        put(QStringLiteral("Import/c.tlp"), "CCC");
    }
    QString importPath(const QString &name) const { return path(QStringLiteral("Import/") + name); }
};
