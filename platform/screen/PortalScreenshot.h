#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>

// A screenshot through the desktop portal (org.freedesktop.portal.Screenshot on the
// session bus), the only way a program may read the screen on Wayland: the Screenshot
// request is answered by a Response signal on its request object, with the picture's
// file as "uri".
class PortalScreenshot : public QObject
{
    Q_OBJECT
public:
    enum class Status
    {
        Taken,     // image holds the whole screen
        Cancelled, // the user cancelled the portal's dialog
        Refused,   // the portal would not take it (not permitted, failed)
        NoService, // no portal answers on this session bus
        Failed     // the answer came, but its picture could not be read
    };
    struct Result
    {
        Status status = Status::Failed;
        QImage image;
        QString error;
    };

    // serviceName is the portal's bus name (tests may give another).
    explicit PortalScreenshot(
        QString serviceName = QStringLiteral("org.freedesktop.portal.Desktop"),
        QObject *parent = nullptr);

    // One request: interactive lets the portal ask the user first. Waits, letting events
    // run, until the answer comes or timeoutMs has passed (a timeout is Refused).
    Result request(bool interactive, int timeoutMs);
    // Non-interactive first, interactive when that is refused.
    Result take();

    // The message for a result that is neither taken nor cancelled.
    static QString messageFor(const Result &result);

Q_SIGNALS:
    void answered();

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap &results);

private:
    bool listen(const QString &handle, bool on);

    QString m_service;
    bool m_answered = false;
    uint m_response = 2;
    QVariantMap m_results;
};
