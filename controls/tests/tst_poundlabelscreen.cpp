#include <QTest>
class tst_poundlabelscreen : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(tst_poundlabelscreen)
#include "tst_poundlabelscreen.moc"
