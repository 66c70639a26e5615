/*
 * Takes a screenshot through the desktop portal over the session bus. request() predicts the
 * request object's path from the bus name and a random token, listens for its Response, calls
 * Screenshot, then runs a local event loop until both the call's reply and the Response have come
 * or the deadline passes. onResponse stores the code and results and emits answered to wake that
 * loop; request then maps the code, the errors or a timeout onto Status and reads the picture from
 * the local file named by "uri". take() chains a non-interactive and an interactive request, and
 * messageFor turns failed outcomes into user text.
 */
#include "PortalScreenshot.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kResponse = QStringLiteral("Response");

// Errors meaning nothing serves the portal on this bus, as opposed to a portal that exists but
// failed.
bool isNoService(const QDBusError &e)
{
    return e.type() == QDBusError::ServiceUnknown || e.type() == QDBusError::NoServer ||
           e.type() == QDBusError::Disconnected || e.type() == QDBusError::UnknownObject ||
           e.type() == QDBusError::UnknownInterface || e.type() == QDBusError::UnknownMethod;
}
} // namespace

PortalScreenshot::PortalScreenshot(QString serviceName, QObject *parent)
    : QObject(parent), m_service(std::move(serviceName))
{
}

bool PortalScreenshot::listen(const QString &handle, bool on)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Matches Response signals sent by m_service from the request object at handle.
    if (on)
        return bus.connect(m_service, handle, kRequest, kResponse, this,
                           SLOT(onResponse(uint, QVariantMap)));
    return bus.disconnect(m_service, handle, kRequest, kResponse, this,
                          SLOT(onResponse(uint, QVariantMap)));
}

PortalScreenshot::Result PortalScreenshot::request(bool interactive, int timeoutMs)
{
    Result r;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        r.status = Status::NoService;
        r.error = bus.lastError().message();
        return r;
    }
    // The request object's path is known before the call, so that the answer cannot come
    // before we listen for it.
    const QString token = QStringLiteral("grabframe%1").arg(QRandomGenerator::global()->generate());
    // The unique name ":1.42" becomes "1_42", giving ".../request/1_42/grabframe" followed by the
    // token.
    QString sender = bus.baseService();
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    QString handle = kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    m_answered = false;
    // Reset before listening, so an earlier request's answer is not taken for this one.
    m_response = 2;
    m_results.clear();
    listen(handle, true);

    QDBusMessage call =
        QDBusMessage::createMethodCall(m_service, kPath, kInterface, QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), interactive);
    options.insert(QStringLiteral("modal"), true);
    call << QString() << options;

    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &PortalScreenshot::answered, &loop, &QEventLoop::quit);

    // The call's own D-Bus timeout is the same as the overall deadline.
    QDBusPendingCall pending = bus.asyncCall(call, timeoutMs);
    QDBusPendingCallWatcher watcher(pending);
    connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // Both the call's reply (the request object) and the request's answer are awaited; the
    // answer may come first.
    bool replied = false;
    QDBusError callError;
    while (!deadline.hasExpired()) {
        // The reply is examined once; the path is switched only while no answer has come, since an
        // answer already caught on the predicted path makes the switch needless.
        if (!replied && watcher.isFinished()) {
            replied = true;
            QDBusPendingReply<QDBusObjectPath> reply = pending;
            if (reply.isError()) {
                callError = reply.error();
            } else if (reply.value().path() != handle && !m_answered) {
                // An older portal names its own request object.
                listen(handle, false);
                handle = reply.value().path();
                listen(handle, true);
            }
        }
        if (callError.isValid() || (replied && m_answered))
            break;
        // Re-armed for the remaining time, at least 1 ms, so the loop wakes by the deadline even
        // with no signal; a reply or answer quits it earlier and the conditions are checked again.
        timer.start(int(std::max<qint64>(1, deadline.remainingTime())));
        loop.exec();
    }
    // Stops listening on whichever path was used last, so a late Response no longer changes the
    // stored state.
    listen(handle, false);

    if (callError.isValid()) {
        r.status = isNoService(callError) ? Status::NoService : Status::Refused;
        r.error = callError.message();
        return r;
    }
    // A timeout, with either the reply or the answer missing, counts as Refused, which makes
    // take() try again interactively.
    if (!replied || !m_answered) {
        r.status = Status::Refused;
        r.error = QStringLiteral("The desktop portal did not answer in time.");
        return r;
    }
    // Response code 0 is success, 1 the user's cancel, and any other code a refusal.
    if (m_response == 1) {
        r.status = Status::Cancelled;
        return r;
    }
    if (m_response != 0) {
        r.status = Status::Refused;
        r.error = QStringLiteral("The desktop portal refused the screenshot.");
        return r;
    }
    const QUrl uri(m_results.value(QStringLiteral("uri")).toString());
    // Only a file URI is read; any other kind leaves the image null and the result Failed.
    const QString file = uri.isLocalFile() ? uri.toLocalFile() : QString();
    if (!file.isEmpty()) {
        QImageReader reader(file);
        r.image = reader.read();
    }
    if (r.image.isNull()) {
        r.status = Status::Failed;
        r.error = QStringLiteral("The screenshot \"%1\" could not be read.").arg(uri.toString());
        return r;
    }
    r.status = Status::Taken;
    return r;
}

PortalScreenshot::Result PortalScreenshot::take()
{
    Result r = request(false, 30000);
    // Any Refused, a timeout included, is retried interactively with ten minutes for the user to
    // answer; NoService and Cancelled are returned as they are.
    if (r.status == Status::Refused)
        r = request(true, 10 * 60 * 1000);
    return r;
}

QString PortalScreenshot::messageFor(const Result &result)
{
    switch (result.status) {
    case Status::Taken:
    case Status::Cancelled:
        return {};
    case Status::NoService:
        return QStringLiteral("The screen cannot be captured: this desktop offers no "
                              "screenshot portal (org.freedesktop.portal.Screenshot).\n\n"
                              "Install xdg-desktop-portal and the portal of your desktop.");
    case Status::Refused:
        return QStringLiteral("The desktop did not allow a screenshot, so nothing was "
                              "captured.\n\n%1")
            .arg(result.error);
    case Status::Failed:
        return QStringLiteral("The screenshot could not be read, so nothing was captured.\n\n%1")
            .arg(result.error);
    }
    // Reached only for a value outside the enum.
    return {};
}

void PortalScreenshot::onResponse(uint response, const QVariantMap &results)
{
    m_response = response;
    // Stored before the emit, since answered quits the loop whose checks read these fields.
    m_results = results;
    m_answered = true;
    Q_EMIT answered();
}
