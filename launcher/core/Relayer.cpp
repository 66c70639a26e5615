#include "Relayer.h"

#include "FileLayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {
const QString kUpdater = QStringLiteral("TLupdt.exe");

Relayer::FaultHook &faultHook()
{
    static Relayer::FaultHook hook;
    return hook;
}

bool allowed(const char *step, const QString &path)
{
    return !faultHook() || faultHook()(step, path);
}

QString trimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// Copies the whole of source into target; false on any short read or write.
bool copyAll(QFile &source, QFile &target)
{
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            return source.atEnd();
        if (target.write(buffer.constData(), n) != n)
            return false;
    }
}

// True when both files hold the same bytes, read back from the disk.
bool sameBytes(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    for (;;) {
        const QByteArray ca = fa.read(64 * 1024);
        const QByteArray cb = fb.read(64 * 1024);
        if (ca != cb)
            return false;
        if (ca.isEmpty())
            return fa.error() == QFile::NoError && fb.error() == QFile::NoError;
    }
}

// Makes a finished rename in folder survive a power cut.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

Relayer::Relayer(InstallFolder folder, SuiteSettings &settings, QString commandLine,
                 std::function<void()> letEventsRun)
    : m_folder(std::move(folder)), m_settings(settings), m_commandLine(std::move(commandLine)),
      m_letEventsRun(std::move(letEventsRun))
{
}

QString Relayer::argumentOf(const QString &commandLine)
{
    return commandLine.mid(1);
}

bool Relayer::IsNumeric(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    auto digits = [&] {
        const qsizetype start = i;
        while (i < t.size() && t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9'))
            ++i;
        return i - start;
    };
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    qsizetype mantissa = digits();
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == t.size();
}

Relayer::Start Relayer::Form_Load() const
{
    const QString registered =
        m_settings.GetSuiteSetting(SuiteSettings::CommonSection, QStringLiteral("dfPath"));
    // The same folder however it is spelled: the system reports the program's own folder
    // with its links resolved, while dfPath may lead there through a link.
    if (!isSameFolder(registered, m_folder.path()))
        return {Look::Plain, 0};
    if (m_commandLine.isEmpty())
        return {Look::Plain, 0};
    if (argument() == QLatin1String("uud"))
        return {Look::Update, UpdateJobDelay};
    return {Look::Maximised, JobDelay};
}

Relayer::JobResult Relayer::runJob()
{
    const QString arg = argument();
    if (IsNumeric(arg))
        return deleteRegisteredFile();
    if (arg == QLatin1String("uud"))
        return installUpdater(m_folder, m_letEventsRun);
    return JobResult::Nothing;
}

Relayer::JobResult Relayer::deleteRegisteredFile()
{
    const QString section = QStringLiteral("Relayer");
    const QString path = trimSpaces(m_settings.GetSuiteSetting(section, argument()));
    // A path that is not a full one would depend on the working folder: it counts as
    // missing, as does a file that is not there.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !FileOrFolderExists(path))
        return JobResult::Nothing;
    // A folder is not deleted; the registration is cleared all the same.
    const bool deleted = FileLayer::removeFile(path);
    letEventsRun();
    m_settings.DeleteSuiteSection(section);
    return deleted ? JobResult::FileDeleted : JobResult::FileNotDeleted;
}

Relayer::JobResult Relayer::installUpdater(const InstallFolder &folder,
                                           const std::function<void()> &letEventsRun)
{
    auto letRun = [&] {
        if (letEventsRun)
            letEventsRun();
    };
    const QString download = folder.path() + QStringLiteral("/UpdtTemp/") + kUpdater;
    const QString inService = folder.path() + QLatin1Char('/') + kUpdater;
    if (!FileOrFolderExists(download))
        return JobResult::Nothing;
    // UpdtTemp may lead back into the installation folder: then the download already is
    // the updater in service, and deleting it would lose the only copy.
    const QFileInfo downloadInfo(download);
    const QFileInfo inServiceInfo(inService);
    if (inServiceInfo.exists() &&
        downloadInfo.canonicalFilePath() == inServiceInfo.canonicalFilePath())
        return JobResult::Nothing;

    QFile source(download);
    if (!source.open(QIODevice::ReadOnly))
        return JobResult::UpdaterNotInstalled;
    // The copy is made beside the updater in service, so that it can replace it in one step.
    QTemporaryFile copy(inService + QStringLiteral(".XXXXXX"));
    if (!allowed("copy", inService) || !copy.open() || !copyAll(source, copy) || !copy.flush() ||
        ::fsync(copy.handle()) != 0)
        return JobResult::UpdaterNotInstalled;
    copy.setPermissions(source.permissions());
    copy.close();
    source.close();
    letRun();
    if (!allowed("check", inService) || !sameBytes(download, copy.fileName()))
        return JobResult::UpdaterNotInstalled;
    // rename() replaces the updater in service atomically: at every moment TLupdt.exe is
    // either the old updater or the new one. It refuses to replace a folder.
    if (!allowed("replace", inService) ||
        std::rename(QFile::encodeName(copy.fileName()).constData(),
                    QFile::encodeName(inService).constData()) != 0)
        return JobResult::UpdaterNotInstalled;
    copy.setAutoRemove(false);
    syncFolder(folder.path());
    letRun();
    if (!FileLayer::removeFile(download))
        return JobResult::UpdaterInstalledDownloadKept;
    letRun();
    return JobResult::UpdaterInstalled;
}

void Relayer::setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

void Relayer::letEventsRun() const
{
    if (m_letEventsRun)
        m_letEventsRun();
}
