// scripts/desktop-integration: the menu entries, the track card type with Cardwright as
// its program, and taking them away again.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Run
{
    int exitCode = -1;
    QByteArray out;
};
} // namespace

class tst_DesktopIntegration : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Environment given to every child process: the system environment with HOME and the XDG data
    // and config folders pointed into m_home, so the script and the xdg tools read and write only
    // inside the temporary home.
    QProcessEnvironment m_env;

    // Runs the program with m_env and stdout and stderr merged, so `out` holds everything it
    // printed for the failure messages. It waits at most 60 seconds; on timeout it returns a
    // default Run (-1, empty output). Output is trimmed, so a silent tool gives an empty `out`.
    Run run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForFinished(60000))
            return {};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll().trimmed()};
    }
    QString data(const QString &rest) const { return m_home.filePath("data/" + rest); }
    // Lists every file below dir, relative to it and sorted, and no directories. mid(dir.size() +
    // 1) drops dir and the separator: for dir "/h/data", "/h/data/mime/x.xml" becomes
    // "mime/x.xml".
    QStringList filesUnder(const QString &dir) const
    {
        QStringList files;
        QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next().mid(dir.size() + 1);
        files.sort();
        return files;
    }

private Q_SLOTS:
    // Runs once before the test. The two desktop session variables are removed so the child tools
    // do not see the session's desktop. mimeapps.list is seeded with an unrelated default so the
    // test can prove install and removal keep it.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("HOME", m_home.path());
        m_env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        m_env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        m_env.remove("XDG_CURRENT_DESKTOP");
        m_env.remove("DESKTOP_SESSION");
        QVERIFY(QDir(m_home.path()).mkpath("config"));
        QFile list(m_home.filePath("config/mimeapps.list"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("[Default Applications]\ntext/plain=editor.desktop\n");
    }

    void installsAndRemoves()
    {
        // A folder name that a careless Exec line would split or expand.
        const QString folder = m_home.filePath("Suite $HOME \"x\" 100%");
        // The script gets the awkward folder as its only argument and must succeed; its merged
        // output is the failure message.
        const Run in = run(SCRIPT, {folder});
        QVERIFY2(in.exitCode == 0, in.out.constData());
        for (const char *name : {"cardwright", "bringover", "grabframe"}) {
            const QString entry =
                data(QStringLiteral("applications/trayline-%1.desktop").arg(name));
            QVERIFY(QFile::exists(entry));
            QVERIFY(QFile::exists(
                data(QStringLiteral("icons/hicolor/scalable/apps/trayline-%1.svg").arg(name))));
            // Validation runs only when desktop-file-validate is on PATH. The entry passes only
            // with exit code 0 and no output at all, so warnings fail too.
            if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
                const Run v = run("desktop-file-validate", {entry});
                QVERIFY2(v.exitCode == 0 && v.out.isEmpty(), v.out.constData());
            }
        }
        QFile card(data("applications/trayline-cardwright.desktop"));
        QVERIFY(card.open(QIODevice::ReadOnly));
        const QByteArray text = card.readAll();
        // Expected bytes: the path sits in double quotes, `$` and `"` carry a backslash that is
        // itself escaped to two, `%` is doubled to `%%`, and `%f` passes the chosen file to the
        // program Trkcrd in that folder.
        QVERIFY2(text.contains("\nExec=\"" + QFile::encodeName(m_home.path()) +
                               "/Suite \\\\$HOME \\\\\"x\\\\\" 100%%/Trkcrd\" %f\n"),
                 text.constData());
        QVERIFY(text.contains("\nMimeType=application/x-trayline-crdx;\n"));
        // xmllint --noout only checks that the MIME package file is well-formed XML.
        if (!QStandardPaths::findExecutable("xmllint").isEmpty()) {
            const Run x = run("xmllint", {"--noout", data("mime/packages/trayline-crdx.xml")});
            QVERIFY2(x.exitCode == 0, x.out.constData());
        }

        // A double click on a card opens Cardwright.
        QFile crdx(m_home.filePath("tracks.crdx"));
        // A minimal card file whose only record is a quoted font name line, saved with the card
        // extension.
        QVERIFY(crdx.open(QIODevice::WriteOnly));
        crdx.write("\"Arial\"\r\n");
        crdx.close();
        // The tool's default for the detected type is queried. This checks both the MIME package
        // and the default association written by the script.
        if (!QStandardPaths::findExecutable("xdg-mime").isEmpty()) {
            const Run type = run("xdg-mime", {"query", "filetype", crdx.fileName()});
            QCOMPARE(type.out, QByteArray("application/x-trayline-crdx"));
            const Run handler = run("xdg-mime", {"query", "default", QString::fromUtf8(type.out)});
            QCOMPARE(handler.out, QByteArray("trayline-cardwright.desktop"));
        }
        // Installing again changes nothing; the user's other defaults stay.
        QCOMPARE(run(SCRIPT, {folder}).exitCode, 0);
        QFile list(m_home.filePath("config/mimeapps.list"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        // After two installs the association appears exactly once, appended after the seeded line.
        QCOMPARE(list.readAll(),
                 QByteArray("[Default Applications]\ntext/plain=editor.desktop\n"
                            "application/x-trayline-crdx=trayline-cardwright.desktop\n"));
        list.close();

        const Run out = run(SCRIPT, {"--remove", folder});
        QVERIFY2(out.exitCode == 0, out.out.constData());
        // After --remove no file is left anywhere under the data folder; empty directories are not
        // counted by filesUnder.
        QCOMPARE(filesUnder(m_home.filePath("data")), QStringList());
        QVERIFY(list.open(QIODevice::ReadOnly));
        // Removal takes out only the card association, leaving mimeapps.list byte for byte as
        // seeded.
        QCOMPARE(list.readAll(), QByteArray("[Default Applications]\ntext/plain=editor.desktop\n"));
    }
};

QTEST_GUILESS_MAIN(tst_DesktopIntegration)
#include "tst_desktopintegration.moc"
