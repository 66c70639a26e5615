// regstring: sets string values of one key in the user's registry hive
// ($XDG_CONFIG_HOME/Trayline/Registry.json), in one write:
//
//   regstring KEY NAME TEXT [NAME TEXT ...]
//
// The key and the keys above it are made when missing. Exit status 0 when the values are
// stored, 1 when the hive cannot be written, 64 for a wrong command line.

#include "FileRegistry.h"
#include "RegistryTree.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() < 3 || args.size() % 2 == 0) {
        err << "usage: regstring KEY NAME TEXT [NAME TEXT ...]" << Qt::endl;
        return 64;
    }
    FileRegistry hive = FileRegistry::userHive();
    const RegistryStatus status = hive.change([&args](RegistryTree &tree) {
        for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
            const RegistryStatus s =
                tree.setValue(args.at(0), args.at(i), RegistryValue::fromString(args.at(i + 1)));
            if (s != RegistryStatus::Ok)
                return s;
        }
        return RegistryStatus::Ok;
    });
    if (status != RegistryStatus::Ok) {
        err << hive.hiveFile() << ": " << hive.lastError() << Qt::endl;
        return 1;
    }
    return 0;
}
