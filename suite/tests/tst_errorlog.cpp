// The error log: entry format, size limit, one file whatever its letter case.
#include "ErrorLog.h"
#include "SuiteErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_ErrorLog : public QObject
{
    Q_OBJECT
private slots:
    void entryFormat();
    void sizeLimit_data();
    void sizeLimit();
    void existingLogWhateverItsCase();
    void neverThroughALinkOrIntoAFolder();
    void errorTable();

private:
    // Every log made here uses the same file name, a limit of 500000 bytes unless another is
    // given, a fixed clock and the time format h:mm:ss AP, so entries can be compared byte for
    // byte.
    static ErrorLog log(const QString &folder, qint64 limit = 500000)
    {
        return ErrorLog(
            folder, QStringLiteral("Errorlog.dat"), limit,
            [] { return QDateTime(QDate(2024, 1, 2), QTime(9, 5, 7)); },
            QStringLiteral("h:mm:ss AP"));
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
};

void tst_ErrorLog::entryFormat()
{
    QTemporaryDir dir;
    QVERIFY(log(dir.path())
                .WritErrLogToFile("cmdConvertSingleAll-RN",
                                  "ERROR: 53\nFile not found\nOptional Error line: 0",
                                  "Bringover"));
    // Each entry holds the date and time, "Perimeter N: " with the first argument, the message
    // with each line feed turned into CR LF, and the program in brackets. é is written as the
    // single byte E9, not as UTF-8.
    QVERIFY(log(dir.path()).WritErrLogToFile("x", "caf\u00e9", "B"));
    QCOMPARE(read(dir.filePath("Errorlog.dat")),
             QByteArray("01/02/2024  9:05:07 AM\r\nPerimeter N: cmdConvertSingleAll-RN\r\n"
                        "ERROR: 53\r\nFile not found\r\nOptional Error line: 0\r\n[Bringover]\r\n"
                        "01/02/2024  9:05:07 AM\r\nPerimeter N: x\r\ncaf\xe9\r\n[B]\r\n"));
}

void tst_ErrorLog::sizeLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("kept");
    // The limit is inclusive: a log of exactly 500000 bytes gets the entry appended, while one
    // byte more makes the log start again with the new entry.
    QTest::newRow("at the limit: appended") << 500000 << true;
    QTest::newRow("one byte over: restarted") << 500001 << false;
}

void tst_ErrorLog::sizeLimit()
{
    QFETCH(int, size);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    QFile f(dir.filePath("Errorlog.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
    f.close();
    log(dir.path()).WritErrLogToFile("r", "d", "b");
    const QByteArray after = read(dir.filePath("Errorlog.dat"));
    QCOMPARE(after.startsWith(QByteArray(size, 'x')), kept);
    QVERIFY(after.endsWith("Perimeter N: r\r\nd\r\n[b]\r\n"));
}

void tst_ErrorLog::existingLogWhateverItsCase()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("errorlog.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old\r\n");
    f.close();
    log(dir.path()).WritErrLogToFile("r", "d", "b");
    // An existing log whose name differs only in letter case is appended to, and no second file
    // appears.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"errorlog.dat"}));
    QVERIFY(read(dir.filePath("errorlog.dat")).startsWith("old\r\n01/02/2024"));
}

void tst_ErrorLog::neverThroughALinkOrIntoAFolder()
{
    QTemporaryDir dir;
    QFile target(dir.filePath("target.txt"));
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.write("keep");
    target.close();
    QDir().mkpath(dir.filePath("inst"));
    QFile::link(dir.filePath("target.txt"), dir.filePath("inst/Errorlog.dat"));
    // A log name that is a link makes the write fail and leaves the link's target as it was; a
    // folder with the log's name fails too.
    QVERIFY(!log(dir.filePath("inst")).WritErrLogToFile("r", "d", "b"));
    QCOMPARE(read(dir.filePath("target.txt")), QByteArray("keep"));
    QDir().mkpath(dir.filePath("other/Errorlog.dat"));
    QVERIFY(!log(dir.filePath("other")).WritErrLogToFile("r", "d", "b"));
}

void tst_ErrorLog::errorTable()
{
    QCOMPARE(SuiteErrors::description(53), QStringLiteral("File not found"));
    QCOMPARE(SuiteErrors::description(70), QStringLiteral("Permission denied"));
    QCOMPARE(SuiteErrors::description(75), QStringLiteral("Path/File access error"));
    QCOMPARE(SuiteErrors::description(76), QStringLiteral("Path not found"));
    QCOMPARE(SuiteErrors::description(57), QStringLiteral("Device I/O error"));
    QCOMPARE(SuiteErrors::description(61), QStringLiteral("Disk full"));
    // A number with no entry in the table gives an empty description; fromErrno maps errno values
    // onto the same numbers.
    QCOMPARE(SuiteErrors::description(1), QString());
    QCOMPARE(SuiteErrors::fromErrno(ENOSPC).number, 61);
    QCOMPARE(SuiteErrors::fromErrno(ENOENT).number, 53);
}

QTEST_GUILESS_MAIN(tst_ErrorLog)
#include "tst_errorlog.moc"
