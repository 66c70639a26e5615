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
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QDir(m_home.path()).mkpath(QStringLiteral("config"));
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_home.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_home.filePath("run").toLocal8Bit());
        qputenv("HOME", m_home.path().toLocal8Bit());
    }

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
