/*
 * Checks SetTaskbarIcon with real widgets, so QTEST_MAIN starts a full QApplication. Given a
 * window, the function follows the chain of parent windows to the last owner, sets the window's
 * icon on that owner and as the application icon, and returns true. A window with no icon still
 * leaves a non-null application icon. Child widgets and null are refused with false and leave the
 * application icon unchanged, and icons are compared by cacheKey.
 */
#include "SetTaskbarIcon.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

namespace {
QIcon coloured(Qt::GlobalColor c)
{
    QPixmap p(32, 32);
    p.fill(c);
    return QIcon(p);
}
} // namespace

class tst_SetTaskbarIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowWithoutOwner()
    {
        QWidget w;
        const QIcon icon = coloured(Qt::red);
        w.setWindowIcon(icon);
        QVERIFY(SetTaskbarIcon(&w));
        QCOMPARE(QApplication::windowIcon().cacheKey(), icon.cacheKey());
    }

    void lastOwnerOfTheChain()
    {
        QWidget main;
        QDialog middle(&main);
        QDialog top(&middle);
        const QIcon icon = coloured(Qt::blue);
        top.setWindowIcon(icon);
        QVERIFY(SetTaskbarIcon(&top));
        QCOMPARE(main.windowIcon().cacheKey(), icon.cacheKey());
        QCOMPARE(QApplication::windowIcon().cacheKey(), icon.cacheKey());
    }

    void stockIconWhenTheWindowHasNone()
    {
        QWidget w;
        QVERIFY(SetTaskbarIcon(&w));
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    void onlyForWindows()
    {
        QWidget w;
        w.setWindowIcon(coloured(Qt::green));
        const qint64 before = QApplication::windowIcon().cacheKey();
        QWidget child(&w);
        QVERIFY(!SetTaskbarIcon(&child));
        QVERIFY(!SetTaskbarIcon(nullptr));
        QCOMPARE(QApplication::windowIcon().cacheKey(), before);
    }
};

QTEST_MAIN(tst_SetTaskbarIcon)
#include "tst_settaskbaricon.moc"
