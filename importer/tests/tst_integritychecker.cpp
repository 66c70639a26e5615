// The integrity check on a small installation folder: projects of both folders go back
// through Import and are converted again; what fails stays in Import, left-over pictures
// open the left-over window, and a file that cannot be moved stays where it was.
#include "BringoverFixture.h"
#include "FolderSnapshot.h"
#include "ImportFiles.h"
#include "IntegrityChecker.h"

#include <QTest>

namespace {

struct CheckView : RecordingView
{
    QStringList events;
    void integrityCheckRunning(bool running) override
    {
        events << (running ? "locked" : "unlocked");
    }
    void setConvertButtonVisible(bool visible) override
    {
        events << (visible ? "convert shown" : "convert hidden");
    }
    void setStatusTexts(const QString &label4, const QString &) override { events << label4; }
};

struct RecordingLeftOvers : LeftOversSeam
{
    int shown = 0;
    QStringList importAtShow;
    void showLeftOvers(BringoverCore &core) override
    {
        ++shown;
        importAtShow = QDir(core.importFolder()).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

class tst_IntegrityChecker : public QObject
{
    Q_OBJECT

    struct Setup
    {
        BringoverFixture f;
        CheckView view;
        RecordingLeftOvers leftOvers;
        RecordingHelpViewer help;
        IntegrityChecker checker{&help};
        std::unique_ptr<BringoverCore> core;
        Setup()
        {
            // The fixture's core without a left-over window; this one has it.
            BringoverEnv env = f.core->env();
            env.leftOvers = &leftOvers;
            core = std::make_unique<BringoverCore>(env, &view);
            core->Form_Load();
            QDir().mkpath(f.path("CaseProjects"));
            QDir().mkpath(f.path("Templates"));
        }
        void caseProject(const QString &base, bool withBottom = true)
        {
            f.put("CaseProjects/" + base + ".CDL",
                  ("[CDL_FILE]\r\ncrums1=Title\r\ncrums18=" + f.path("CaseProjects/") + base +
                   "_T.tlp\r\ncrums19=" + f.path("CaseProjects/") + base +
                   "_B.tlp\r\ncrums20=" + f.path("CaseProjects/") + base + "_E.tlp\r\n")
                      .toUtf8());
            for (const char *s : {"_T", "_B", "_E"})
                if (withBottom || QLatin1String(s) != QLatin1String("_B"))
                    f.put("CaseProjects/" + base + QLatin1String(s) + ".tlp", s);
        }
        void templateProject(const QString &base)
        {
            f.put("Templates/" + base + ".QMX",
                  ("[TRAYLINE_TEMPLATE_FILE]\r\ncrums1=T\r\ncrums18=" + base +
                   "_T.tlptmp\r\ncrums19=" + base + "_B.tlptmp\r\ncrums20=" + base +
                   "_E.tlptmp\r\n")
                      .toUtf8());
            for (const char *s : {"_T", "_B", "_E"})
                f.put("Templates/" + base + QLatin1String(s) + ".tlptmp", s);
        }
        QStringList files(const QString &folder) const
        {
            return QDir(f.path(folder))
                .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        }
    };

private Q_SLOTS:
    void cleanup() { ImportFiles::setFaultHook({}); }

    // Good projects of both folders come back converted; a project without its bottom
    // picture stays in Import with its other pictures, the problems message shows and the
    // left-over window opens; Import was cleared of the four kinds first.
    void checksBothFolders()
    {
        Setup s;
        s.caseProject("good");
        s.caseProject("bad", false);
        s.templateProject("tmpl");
        for (const char *stale : {"x.CDL", "y.TLP", "z.qmx", "w.tlptmp"})
            s.f.put(QStringLiteral("Import/") + stale, "stale");
        s.f.put("Import/keep.CTZ", "archive");
        s.f.put("Import/notes.txt", "notes");

        s.checker.RunIntegrityCheck(*s.core, true);

        QVERIFY(s.f.prompter.asked.size() == 1); // the problems message, no question
        QCOMPARE(s.f.prompter.asked.first().text, BringoverCore::templateProblemsText());
        QCOMPARE(s.files("CaseProjects"),
                 (QStringList{"good.CDL", "good_B.tlp", "good_E.tlp", "good_T.tlp"}));
        QCOMPARE(s.files("Templates"),
                 (QStringList{"tmpl.QMX", "tmpl_B.tlptmp", "tmpl_E.tlptmp", "tmpl_T.tlptmp"}));
        QCOMPARE(s.files("Import"),
                 (QStringList{"bad.CDL", "bad_E.tlp", "bad_T.tlp", "keep.CTZ", "notes.txt"}));
        QCOMPARE(s.leftOvers.shown, 1);
        QVERIFY(s.f.get("CaseProjects/good.CDL").contains("/CaseProjects/good_T.tlp"));
        QVERIFY(s.core->listReport().join("\n").contains("bad.CDL"));
        QCOMPARE(s.view.events.first(), QStringLiteral("locked"));
        QCOMPARE(s.view.events.last(), QStringLiteral("unlocked"));
        QVERIFY(s.view.events.contains(IntegrityChecker::runningText()));
        QCOMPARE(s.view.events.count("convert hidden"), 1);
        QCOMPARE(s.view.events.at(s.view.events.size() - 2), QStringLiteral("convert shown"));
        QCOMPARE(s.f.player.names().last(), QStringLiteral("rsbakup.wav"));
        QVERIFY(!s.core->AutoSave);
        QVERIFY(!s.core->ProblemsSeen);
    }

    void emptyFolders()
    {
        Setup s;
        s.f.put("Import/a.cdl", "x");
        s.f.put("Import/a.tlp", "x");
        s.checker.RunIntegrityCheck(*s.core, true);
        QCOMPARE(s.files("Import"), QStringList());
        QCOMPARE(s.leftOvers.shown, 0);
        QVERIFY(s.f.prompter.asked.isEmpty());
        QCOMPARE(s.f.player.names().last(), QStringLiteral("rsbakup.wav"));
        QCOMPARE(s.view.events.last(), QStringLiteral("unlocked"));
    }

    // The question from the menu: No leaves every folder untouched; its Help opens the
    // integrity topic of TLHIPt.chm.
    void questionNo()
    {
        Setup s;
        s.caseProject("good");
        s.f.put("Import/x.CDL", "stale");
        const FolderSnapshot before = FolderSnapshot::of(s.f.root);
        struct HelpPrompter : ScriptedPrompter
        {
            Answer askWithHelp(const Message &m, const std::function<void()> &help) override
            {
                help(); // the user presses Help first, then answers
                return ask(m);
            }
        } prompter;
        prompter.answers = {Prompter::Answer::No};
        BringoverEnv env = s.core->env();
        BringoverCore core({env.folder,
                            env.settings,
                            prompter,
                            env.dialogs,
                            env.sounds,
                            env.clock,
                            {},
                            &s.leftOvers},
                           &s.view);
        s.checker.RunIntegrityCheck(core, false);
        QCOMPARE(FolderSnapshot::differences(before, FolderSnapshot::of(s.f.root)), QStringList());
        QCOMPARE(prompter.asked.size(), 1);
        const Prompter::Message &q = prompter.asked.first();
        QCOMPARE(q.title, QStringLiteral("Run integrity checker?"));
        QVERIFY(q.text.startsWith("The integrity checker attempts to import all projects and "
                                  "templates, then\nchecks"));
        QVERIFY(
            q.text.endsWith("delete the file.\n\nDo you want to run the integrity checker now?"));
        QCOMPARE(q.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(q.icon, Prompter::Icon::Question);
        QCOMPARE(q.defaultButton, 1);
        QCOMPARE(s.help.requests.size(), 1);
        QCOMPARE(s.help.requests.first().context, 25001);
        QVERIFY(s.help.requests.first().file.endsWith("/TLHIPt.chm"));
        QVERIFY(s.view.events.isEmpty());
    }

    // A file that cannot be moved stays in its folder with its bytes, nothing is lost,
    // and the check goes on with the others; a link in a project folder is not moved.
    void failedMoveKeepsTheFile()
    {
        Setup s;
        s.caseProject("aaa");
        s.caseProject("bbb");
        s.f.put("outside.tlp", "outside");
        QVERIFY(QFile::link(s.f.path("outside.tlp"), s.f.path("CaseProjects/link.tlp")));
        StepFailer failer({"move"}, 1); // the first move: aaa.CDL out of CaseProjects
        ImportFiles::setFaultHook(std::ref(failer));
        s.checker.RunIntegrityCheck(*s.core, true);
        ImportFiles::setFaultHook({});
        QVERIFY(failer.failedPath.endsWith("CaseProjects/aaa.CDL"));
        QVERIFY(s.f.get("CaseProjects/aaa.CDL").contains("[CDL_FILE]"));
        QVERIFY(QFileInfo(s.f.path("CaseProjects/link.tlp")).isSymLink());
        QCOMPARE(s.f.get("outside.tlp"), QByteArray("outside"));
        QVERIFY(s.f.exists("CaseProjects/bbb.CDL"));
        QVERIFY(s.f.exists("CaseProjects/bbb_B.tlp"));
        // aaa's pictures went through Import and, without their project, stayed there.
        QCOMPARE(s.files("Import"), (QStringList{"aaa_B.tlp", "aaa_E.tlp", "aaa_T.tlp"}));
        QCOMPARE(s.leftOvers.shown, 1);
        // The check ignores the failure: no error log entry of its own.
        QVERIFY(!s.f.get("Errorlog.dat").contains("RunIntegrityCheck"));
    }

    // Every move copies (as across file systems) and one project's copy, or the removal of
    // its source after the copy, fails: the project stays in its folder with its bytes,
    // nothing of it is in Import, no temporary is left, and the other project goes round.
    void failedCopyKeepsTheFile_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("failingPath"); // relative to the installation folder
        QTest::newRow("copy fails") << "copy"
                                    << "Import/aaa.CDL";
        QTest::newRow("removing the source fails") << "remove"
                                                   << "CaseProjects/aaa.CDL";
    }
    void failedCopyKeepsTheFile()
    {
        QFETCH(QString, step);
        QFETCH(QString, failingPath);
        Setup s;
        s.caseProject("aaa");
        s.caseProject("bbb");
        const QByteArray aaa = s.f.get("CaseProjects/aaa.CDL");
        const QString failing = s.f.path(failingPath);
        int copies = 0, failed = 0;
        ImportFiles::setFaultHook([&](const char *name, const QString &path) {
            const QLatin1String n(name);
            if (n == QLatin1String("link"))
                return false; // no rename: every move copies
            if (n == QLatin1String("copy"))
                ++copies;
            if (n == step && path == failing) {
                ++failed;
                return false;
            }
            return true;
        });
        s.checker.RunIntegrityCheck(*s.core, true);
        ImportFiles::setFaultHook({});
        QCOMPARE(failed, 1);
        QVERIFY(copies >= 8); // both projects' files, out of CaseProjects and back
        QCOMPARE(s.f.get("CaseProjects/aaa.CDL"), aaa);
        QVERIFY(!s.f.exists("Import/aaa.CDL"));
        QCOMPARE(s.files("Import"), (QStringList{"aaa_B.tlp", "aaa_E.tlp", "aaa_T.tlp"}));
        QCOMPARE(s.files("CaseProjects"),
                 (QStringList{"aaa.CDL", "bbb.CDL", "bbb_B.tlp", "bbb_E.tlp", "bbb_T.tlp"}));
        QVERIFY(s.f.get("CaseProjects/bbb.CDL").contains("/CaseProjects/bbb_T.tlp"));
        QCOMPARE(s.leftOvers.shown, 1);
        QVERIFY(!s.f.get("Errorlog.dat").contains("RunIntegrityCheck"));
    }
};

QTEST_GUILESS_MAIN(tst_IntegrityChecker)
#include "tst_integritychecker.moc"
