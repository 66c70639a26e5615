// The example host program: loads the library by path, creates the label, sets Caption,
// Postion and PndOn, saves its values and re-creates it from them.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class tst_KestrelHost : public QObject
{
    Q_OBJECT

    struct Run
    {
        int exitCode = -1;
        QStringList lines;
    };
    static Run host(const QStringList &arguments)
    {
        QProcess p;
        p.start(QStringLiteral(KESTREL_HOST), arguments);
        Run r;
        if (!p.waitForFinished(30000))
            return r;
        r.exitCode = p.exitCode();
        r.lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        return r;
    }

private slots:
    void savesAndReloads()
    {
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("label.store"));
        const QStringList common = {QStringLiteral("--library"), QStringLiteral(KESTREL_LIBRARY),
                                    QStringLiteral("--store"), store, QStringLiteral("--batch")};

        Run first =
            host(common + QStringList{"--caption", "Drive is Ready.", "--postion", "0", "--pound"});
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.lines, QStringList({"new instance", "pound ended", "Caption=Drive is Ready.",
                                           "Postion=0", "PndOn=0", "ForeColor=16777215",
                                           "saved Caption, Postion, ForeColor, ForeColorShadow, "
                                           "ForeColorPound, ForeColorPoundShadow (changed)",
                                           "DllCanUnloadNow=0"}));

        Run second = host(common);
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.lines.first(),
                 QStringLiteral("loaded Caption, Postion, ForeColor, ForeColorShadow, "
                                "ForeColorPound, ForeColorPoundShadow"));
        QVERIFY(second.lines.contains(QStringLiteral("Caption=Drive is Ready.")));
        QVERIFY(second.lines.contains(QStringLiteral("Postion=0")));
        QVERIFY(second.lines.contains(QStringLiteral("DllCanUnloadNow=0")));
    }

    void missingLibrary()
    {
        QTemporaryDir dir;
        const Run r = host({QStringLiteral("--library"), dir.filePath(QStringLiteral("none.so")),
                            QStringLiteral("--batch")});
        QCOMPARE(r.exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(tst_KestrelHost)
#include "tst_kestrelhost.moc"
