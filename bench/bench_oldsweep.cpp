// Oldsweep's silent run over N uninstall entries and N setup logs of a fresh temporary
// installation folder, as a process, against listing the same folder and reading the same
// hive once (every entry's two values).
//
//   bench_oldsweep [N [repetitions]]
//
// Every entry is the product's and names one of the logs; the run keeps the newest log
// with its entry and deletes the rest, so each repetition starts from a new folder.

#include "FileRegistry.h"
#include "RegistryTree.h"
#include "SetupLogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <utime.h>

namespace {
// Each entry is a subkey of this key in the hive that Folder writes.
const QString kUninstall =
    QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");

// A temporary installation holding n setup logs and n matching uninstall entries; QTemporaryDir
// deletes it with the Folder. root is declared before folder and config, so it exists when their
// initialisers use it.
struct Folder
{
    QTemporaryDir root;
    QString folder = root.filePath("Tray line");
    QString config = root.filePath("config");

    explicit Folder(int n)
    {
        QDir().mkpath(folder);
        QDir().mkpath(config + "/Trayline");
        // The program under test is copied into the installation folder and started from there.
        QFile::copy(OLDSWEEP_PATH, folder + "/Oldsweep");
        // Creates an empty Trayline.exe in the folder.
        QFile main(folder + "/Trayline.exe");
        main.open(QIODevice::WriteOnly);
        RegistryTree tree;
        const time_t now = time(nullptr);
        for (int i = 0; i < n; ++i) {
            // Zero-padded four-digit suffix: i = 7 gives St6unst.0007.
            const QString log =
                folder + QStringLiteral("/St6unst.%1").arg(i, 4, 10, QLatin1Char('0'));
            QFile f(log);
            f.open(QIODevice::WriteOnly);
            f.write("CONFIG: Title: \"Trayline\"\r\nFILE: \"/x\"\r\n");
            f.close();
            // Modification times rise with i: with n = 1000, log 0 is 10,000 s old and log 999,
            // the newest, 10 s old.
            const time_t t = now - 10 * (n - i);
            utimbuf times{t, t};
            utime(QFile::encodeName(log).constData(), &times);
            // Entry i is named "ST6UNST #i" and names log i in its UninstallString.
            const QString key = kUninstall + QStringLiteral("\\ST6UNST #%1").arg(i);
            tree.setValue(key, "DisplayName", RegistryValue::fromString("Trayline"));
            tree.setValue(key, "UninstallString",
                          RegistryValue::fromString("/w/St6unst.exe -n \"" + log + "\""));
        }
        // config becomes XDG_CONFIG_HOME for the run, so this is the hive Oldsweep opens.
        QFile hive(config + "/Trayline/Registry.json");
        hive.open(QIODevice::WriteOnly);
        hive.write(tree.toJson());
    }
};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // At least 2 entries; a non-number from atoi counts as 0 and becomes 2.
    const int n = argc > 1 ? std::max(2, atoi(argv[1])) : 1000;
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTextStream out(stdout);
    QList<double> runs;
    QList<double> listings;
    for (int r = 0; r < repetitions; ++r) {
        {
            Folder f(n);
            QElapsedTimer clock;
            clock.start();
            const QStringList logs = SetupLogs::list(f.folder);
            const FileRegistry hive(f.config + "/Trayline/Registry.json");
            // Opens the file the hive reports and parses it whole, as in the timed listing.
            QFile file(hive.hiveFile());
            file.open(QIODevice::ReadOnly);
            const auto tree = RegistryTree::fromJson(file.readAll());
            int values = 0;
            // Each entry counts 1 per value present, so a complete hive gives 2n.
            for (const QString &name : tree->subKeys(kUninstall))
                for (const char *v : {"DisplayName", "UninstallString"})
                    values += tree->value(kUninstall + "\\" + name, v) ? 1 : 0;
            listings << clock.nsecsElapsed() / 1e6;
            if (logs.size() != n || values != 2 * n)
                out << "listing incomplete: " << logs.size() << " logs, " << values << " values\n";
        }
        // The run deletes logs and entries, so it needs a Folder no listing has touched.
        Folder f(n);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", f.config);
        // Offscreen is forced here, whatever the caller set.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        p.start(f.folder + "/Oldsweep", {"/s"});
        p.waitForFinished(-1);
        runs << clock.nsecsElapsed() / 1e6;
        const int left = int(SetupLogs::list(f.folder).size());
        const int entries =
            int(FileRegistry(f.config + "/Trayline/Registry.json").subKeys(kUninstall).size());
        // A full run exits with 0 and leaves one log and one entry, the newest log and its entry.
        if (p.exitCode() != 0 || left != 1 || entries != 1)
            out << "run incomplete: exit " << p.exitCode() << ", " << left << " logs, " << entries
                << " entries left\n";
    }
    out << n << " entries and logs, " << repetitions << " repetitions\n"
        << "Oldsweep /s (median ms): " << median(runs) << "\n"
        << "listing folder and hive (median ms): " << median(listings) << "\n"
        << "ratio: " << median(runs) / std::max(0.001, median(listings)) << "\n";
    return 0;
}
