// A stand-in for the desktop portal's screenshot service, on the session bus of a test.
//
//   fakeportal --answers 2,0 --image PICTURE --log LOGFILE [--name BUSNAME]
//
// Each Screenshot request is answered, 20 ms after its reply, with the next response code
// of --answers (0 taken, 1 cancelled, 2 refused; the last one repeats), "uri" naming
// PICTURE. Each request appends "interactive=true|false token=..." to LOGFILE.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QTimer>
#include <QUrl>

class FakeScreenshotPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    QList<uint> answers;
    QString image;
    QString log;

public Q_SLOTS:
    QDBusObjectPath Screenshot(const QString &, const QVariantMap &options,
                               const QDBusMessage &message)
    {
        const QString token = options.value("handle_token").toString();
        QString sender = message.service().mid(1);
        sender.replace('.', '_');
        const QString handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
        QFile f(log);
        if (f.open(QIODevice::Append)) {
            f.write(QStringLiteral("interactive=%1 token=%2\n")
                        .arg(options.value("interactive").toBool() ? "true" : "false", token)
                        .toUtf8());
        }
        const uint response = answers.size() > 1 ? answers.takeFirst() : answers.value(0, 0);
        QTimer::singleShot(20, this, [handle, response, this] {
            QDBusMessage signal =
                QDBusMessage::createSignal(handle, "org.freedesktop.portal.Request", "Response");
            QVariantMap results;
            if (response == 0)
                results.insert("uri", QUrl::fromLocalFile(image).toString());
            signal << response << results;
            QDBusConnection::sessionBus().send(signal);
        });
        return QDBusObjectPath(handle);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FakeScreenshotPortal portal;
    QString name = "org.freedesktop.portal.Desktop";
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--answers")
            for (const QString &a : args[i + 1].split(','))
                portal.answers << a.toUInt();
        else if (args[i] == "--image")
            portal.image = args[i + 1];
        else if (args[i] == "--log")
            portal.log = args[i + 1];
        else if (args[i] == "--name")
            name = args[i + 1];
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/portal/desktop", &portal,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(name))
        return 1;
    return app.exec();
}

#include "fakeportal.moc"
