// The importer's conversion, rename and delete with every write, copy, move and delete
// made to fail in turn: afterwards every file is as it was or complete and new, no
// picture is lost, and no temporary file is left.
#include "../importer/tests/BringoverFixture.h"
#include "FileLayer.h"
#include "FolderSnapshot.h"
#include "ImportFiles.h"
#include "ImporterStrings.h"
#include "ProfileFile.h"

#include <QTest>
#include <memory>

namespace {
// Only these step names are counted, each list for its own hook. Steps with other names always
// pass.
const QStringList kImportSteps{"write", "copy", "move", "remove"};
const QStringList kLayerSteps{"open", "write", "commit", "remove"};

// One failing step over both layers: steps are counted in the order they happen.
struct SharedFailer
{
    int failAt = 0;
    int seen = 0;
    QString failed;
    // Both hooks share one counter, so failAt numbers every counted step of an operation in the
    // order it happens. Only the failAt-th step fails, and its name and path are kept for failure
    // messages. seen keeps counting afterwards, so a run with fewer steps than failAt shows that
    // every step has already been failed once.
    bool step(const QStringList &names, const char *name, const QString &path)
    {
        if (!names.contains(QLatin1String(name)))
            return true;
        if (++seen != failAt)
            return true;
        failed = QLatin1String(name) + QLatin1Char(' ') + path;
        return false;
    }
};

// Both lambdas hold the same shared_ptr, so the failer lives as long as either hook is installed.
void install(const std::shared_ptr<SharedFailer> &f)
{
    ImportFiles::setFaultHook(
        [f](const char *s, const QString &p) { return f->step(kImportSteps, s, p); });
    FileLayer::setFaultHook(
        [f](const char *s, const QString &p) { return f->step(kLayerSteps, s, p); });
}

// Empty hooks are set before the snapshot and before the next loop, so they do not fail steps
// there.
void uninstall()
{
    ImportFiles::setFaultHook({});
    FileLayer::setFaultHook({});
}

// Any path containing ".bringover-" or ".tmp", or any file name starting with a dot, counts as a
// leftover temporary file.
bool noTemporaries(const FolderSnapshot &s)
{
    for (const QString &k : s.entries.keys())
        if (k.contains(QLatin1String(".bringover-")) || k.contains(QLatin1String(".tmp")) ||
            QFileInfo(k).fileName().startsWith(QLatin1Char('.')))
            return false;
    return true;
}
} // namespace

class tst_FaultsBringover : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void conversion();
    void rename();
    void deletion();
};

void tst_FaultsBringover::initTestCase()
{
    // The folder is static so that it outlives this function for the whole run. HOME and the XDG
    // folders point into it, keeping settings and the runtime lock inside it.
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/run").toLocal8Bit());
}

void tst_FaultsBringover::conversion()
{
    const QByteArray existing = "[CDL_FILE]\r\nmine=1\r\n";
    // Run n fails the n-th counted step on a fresh fixture. The loop ends at the first run that
    // counts fewer than n steps, and n < 100 bounds it.
    for (int n = 1;; ++n) {
        BringoverFixture f;
        f.standardProject();
        f.project("two.CDL", "d.tlp", "e.tlp", "g.tlp");
        for (const char *p : {"d.tlp", "e.tlp", "g.tlp"})
            f.put(QStringLiteral("Import/") + p, QByteArray(p) + "-bytes");
        // two.CDL already exists in CaseProjects. Converting must leave it as it was, or extend it
        // and add the crums20 key.
        f.put("CaseProjects/two.CDL", existing);
        const FolderSnapshot before = FolderSnapshot::of(f.root);
        auto failer = std::make_shared<SharedFailer>();
        failer->failAt = n;
        install(failer);
        f.core->AutoSave = true;
        f.core->ConvertSelected(f.core->selectAll());
        uninstall();
        const FolderSnapshot after = FolderSnapshot::of(f.root);
        if (failer->seen < n)
            break; // every step has failed once
        const QString at = failer->failed;
        QVERIFY2(noTemporaries(after), qPrintable(at));
        // Every picture is complete in Import or in CaseProjects.
        for (const char *p : {"a.tlp", "b.tlp", "c.tlp", "d.tlp", "e.tlp", "g.tlp"}) {
            const QString name = QLatin1String(p);
            const QByteArray bytes = before.entries.value("Import/" + name);
            QVERIFY2(after.entries.value("Import/" + name) == bytes ||
                         after.entries.value("CaseProjects/" + name) == bytes,
                     qPrintable(at + " lost " + name));
        }
        // A project leaves Import only when its file and its pictures arrived.
        for (const QString &project : {QStringLiteral("one.CDL"), QStringLiteral("two.CDL")}) {
            const QByteArray written = after.entries.value("CaseProjects/" + project);
            if (!after.entries.contains("Import/" + project)) {
                // A project missing from Import must have a converted file in CaseProjects.
                QVERIFY2(ProfileFile(written).hasKey("CDL_FILE", "crums20"), qPrintable(at));
            }
            if (project == QLatin1String("two.CDL"))
                QVERIFY2(written == existing ||
                             (written.startsWith(existing) &&
                              ProfileFile(written).hasKey("CDL_FILE", "crums20")),
                         qPrintable(at));
            else
                QVERIFY2(written.isEmpty() || ProfileFile(written).hasKey("CDL_FILE", "crums20"),
                         qPrintable(at));
        }
        // Each project has its block in the report (two separator lines each).
        QVERIFY2(f.core->listReport().count(ImporterStrings::separatorLine()) == 4, qPrintable(at));
        // A failure is never reported as success.
        QVERIFY2(f.core->listReport().count(" Conversion Succesful") ==
                     int(after.entries.contains("CaseProjects/one.CDL")) +
                         int(after.entries.value("CaseProjects/two.CDL") != existing),
                 qPrintable(at));
        QVERIFY(n < 100);
    }
}

void tst_FaultsBringover::rename()
{
    for (int n = 1;; ++n) {
        BringoverFixture f;
        f.standardProject();
        const FolderSnapshot before = FolderSnapshot::of(f.root);
        // The prompt is answered "Neu", and the file dialog returns CaseProjects/Neu.CDL.
        f.prompter.inputs << "Neu";
        f.dialogs.files << f.path("CaseProjects/Neu.CDL");
        auto failer = std::make_shared<SharedFailer>();
        failer->failAt = n;
        install(failer);
        f.core->RenameSelected(BringoverCore::selectionOf(f.path("Import"), {"one.CDL"}));
        uninstall();
        FolderSnapshot after = FolderSnapshot::of(f.root);
        if (failer->seen < n)
            break;
        const QString at = failer->failed;
        QVERIFY2(noTemporaries(after), qPrintable(at));
        // Errorlog.dat is left out before comparing, so only project files and pictures are
        // checked.
        after.entries.remove("Errorlog.dat");
        const bool renamed = after.entries.contains("CaseProjects/Neu.CDL");
        if (!renamed) {
            // A failed rename must put every file back exactly. A finished rename must carry all
            // three pictures under the new name with their bytes.
            QCOMPARE(after.entries, before.entries); // everything put back
        } else {
            QCOMPARE(after.entries.value("CaseProjects/Neu_T.tlp"), QByteArray("AAA"));
            QCOMPARE(after.entries.value("CaseProjects/Neu_B.tlp"), QByteArray("BBB"));
            QCOMPARE(after.entries.value("CaseProjects/Neu_E.tlp"), QByteArray("CCC"));
            QVERIFY(ProfileFile(after.entries.value("CaseProjects/Neu.CDL"))
                        .hasKey("CDL_FILE", "crums20"));
        }
        QVERIFY(n < 100);
    }
}

void tst_FaultsBringover::deletion()
{
    for (int n = 1;; ++n) {
        BringoverFixture f;
        f.standardProject();
        const FolderSnapshot before = FolderSnapshot::of(f.root);
        // The delete confirmation is answered Yes.
        f.prompter.answers.push_back(Prompter::Answer::Yes);
        auto failer = std::make_shared<SharedFailer>();
        failer->failAt = n;
        install(failer);
        f.core->DeleteSelected(BringoverCore::selectionOf(f.path("Import"), {"one.CDL"}));
        uninstall();
        const FolderSnapshot after = FolderSnapshot::of(f.root);
        if (failer->seen < n)
            break;
        // What is still there is as it was.
        for (auto it = after.entries.cbegin(); it != after.entries.cend(); ++it)
            QCOMPARE(it.value(), before.entries.value(it.key()));
        QVERIFY(n < 100);
    }
}

QTEST_MAIN(tst_FaultsBringover)
#include "tst_faults_bringover.moc"
