// libKestrel.so as a host outside the suite sees it: loaded by path, reached only
// through its four entry points and the public header.

#include "FileRegistry.h"
#include "Kestrel.h"
#include "TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

// Loads the library by path, resolves its four entry points once in initTestCase and stores them
// in members that the later slots call without checking. The slots cover factory lookup by
// programmatic and by class identifier, writing and removing registry entries in the test's own
// file hive, refusal when that hive is damaged, the unload answer against live instances, and a
// host driving the label through a store, property setters and its timer. labelFactory is the
// shared route to the label's factory. QTest runs the slots in declaration order, so the
// damaged-hive slot overwrites the hive file that registration left behind.
class tst_KestrelLibrary : public QObject
{
    Q_OBJECT

    QLibrary m_library{QStringLiteral(KESTREL_LIBRARY)};
    // Each pointer is null until initTestCase resolves it.
    Kestrel::DllRegisterServerFunction m_register = nullptr;
    Kestrel::DllUnregisterServerFunction m_unregister = nullptr;
    Kestrel::DllGetClassObjectFunction m_getClassObject = nullptr;
    Kestrel::DllCanUnloadNowFunction m_canUnloadNow = nullptr;

    // Returns nullptr when the lookup is not Ok. Callers dereference the result directly.
    Kestrel::ClassFactory *labelFactory()
    {
        Kestrel::ClassFactory *factory = nullptr;
        if (m_getClassObject("Kestrel.PoundLabel3DX", &factory) != Kestrel::Result::Ok)
            return nullptr;
        return factory;
    }

private slots:
    void initTestCase()
    {
        // The hive this test writes is the test's own, never the user's.
        QVERIFY(TestHome::current().holds(FileRegistry::userHive().hiveFile()));
        QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
        // Each cast takes the resolved symbol to be the function type named in the public header.
        // resolve gives null for an absent name, which the check below catches.
        m_register = reinterpret_cast<Kestrel::DllRegisterServerFunction>(
            m_library.resolve("DllRegisterServer"));
        m_unregister = reinterpret_cast<Kestrel::DllUnregisterServerFunction>(
            m_library.resolve("DllUnregisterServer"));
        m_getClassObject = reinterpret_cast<Kestrel::DllGetClassObjectFunction>(
            m_library.resolve("DllGetClassObject"));
        m_canUnloadNow = reinterpret_cast<Kestrel::DllCanUnloadNowFunction>(
            m_library.resolve("DllCanUnloadNow"));
        QVERIFY(m_register && m_unregister && m_getClassObject && m_canUnloadNow);
        // Nothing of the inside is exported.
        QVERIFY(!m_library.resolve("_ZN12PoundLabel3DX13tmrPnd_TimerEv"));
    }

    void classObjects()
    {
        Kestrel::ClassFactory *byProgId = nullptr;
        // Lookup ignores letter case: the all-lowercase name finds the factory whose progId is
        // written in mixed case.
        QCOMPARE(m_getClassObject("kestrel.poundlabel3dx", &byProgId), Kestrel::Result::Ok);
        QVERIFY(byProgId);
        QCOMPARE(byProgId->progId(), QStringLiteral("Kestrel.PoundLabel3DX"));

        Kestrel::ClassFactory *byClassId = nullptr;
        // The class identifier, lowercased, must return the very same factory pointer, so both
        // kinds of name reach one factory object.
        const QByteArray classId = byProgId->classId().toLower().toUtf8();
        QCOMPARE(m_getClassObject(classId.constData(), &byClassId), Kestrel::Result::Ok);
        QCOMPARE(byClassId, byProgId);

        // The three controls, each by programmatic identifier and by class identifier.
        for (const char *name :
             {"Kestrel.ByteRateTransferX", "Kestrel.PoundLabel3DX", "Kestrel.VerstatsX"}) {
            Kestrel::ClassFactory *factory = nullptr;
            QCOMPARE(m_getClassObject(name, &factory), Kestrel::Result::Ok);
            QCOMPARE(factory->progId(), QLatin1String(name));
            Kestrel::BasicSite site;
            Kestrel::Control *control = factory->CreateInstance(&site);
            QVERIFY(control);
            // className carries no Kestrel. prefix, so adding the prefix must give back the name
            // that was looked up.
            QCOMPARE(QStringLiteral("Kestrel.") + control->className(), QLatin1String(name));
            // Released at once, so no instance is still alive when canUnloadOnlyWithoutInstances
            // starts from zero.
            control->Release();
        }
        // The out pointer is preset to a valid factory, so the check below proves that a failed
        // lookup clears it.
        for (const char *missing : {"Kestrel.Nothing", "Kestrel.", ""}) {
            Kestrel::ClassFactory *none = byProgId;
            QCOMPARE(m_getClassObject(missing, &none), Kestrel::Result::ClassNotAvailable);
            QVERIFY(!none);
        }
        // A null out pointer is refused with InvalidPointer.
        QCOMPARE(m_getClassObject("Kestrel.PoundLabel3DX", nullptr),
                 Kestrel::Result::InvalidPointer);
    }

    void registration()
    {
        FileRegistry hive = FileRegistry::userHive();
        QVERIFY(hive.hiveFile().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        // A foreign class entry, written first, must survive both registration and unregistration.
        QCOMPARE(hive.setValue(QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\{other}"), QString(),
                               RegistryValue::fromString(QStringLiteral("someone else"))),
                 RegistryStatus::Ok);

        QCOMPARE(m_register(), Kestrel::Result::Ok);
        const QString clsid = labelFactory()->classId();
        // Reads a value under HKEY_CLASSES_ROOT. A missing value yields <missing>, so a failed
        // comparison shows readable text.
        const auto text = [&](const QString &key, const QString &name = {}) {
            const auto v = hive.value(QStringLiteral("HKEY_CLASSES_ROOT\\") + key, name);
            return v ? v->text : QStringLiteral("<missing>");
        };
        QCOMPARE(text(QStringLiteral("Kestrel.PoundLabel3DX\\CLSID")), clsid);
        QCOMPARE(text(QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\ProgID")),
                 QStringLiteral("Kestrel.PoundLabel3DX"));
        // Compared as QFileInfo so that two different spellings of one path to the library still
        // match.
        QCOMPARE(QFileInfo(text(QStringLiteral("CLSID\\") + clsid + "\\InprocServer32")),
                 QFileInfo(QStringLiteral(KESTREL_LIBRARY)));
        // The TypeLib value is itself a key name, used to reach that type library's version entry.
        const QString typeLib = text(QStringLiteral("CLSID\\") + clsid + "\\TypeLib");
        QCOMPARE(text(QStringLiteral("TypeLib\\") + typeLib + "\\1.0"), QStringLiteral("Kestrel"));
        QStringList interfaces;
        for (const QString &id : hive.subKeys(QStringLiteral("HKEY_CLASSES_ROOT\\Interface")))
            interfaces << text(QStringLiteral("Interface\\") + id);
        interfaces.sort();
        // Six interface entries, two per control, sorted by name.
        QCOMPARE(interfaces,
                 QStringList({"_ByteRateTransferX", "_PoundLabel3DX", "_VerstatsX",
                              "__ByteRateTransferX", "__PoundLabel3DX", "__VerstatsX"}));
        for (const char *name : {"Kestrel.ByteRateTransferX", "Kestrel.VerstatsX"}) {
            Kestrel::ClassFactory *factory = nullptr;
            QCOMPARE(m_getClassObject(name, &factory), Kestrel::Result::Ok);
            QCOMPARE(text(QLatin1String(name) + QStringLiteral("\\CLSID")), factory->classId());
            QCOMPARE(text(QStringLiteral("CLSID\\") + factory->classId() + "\\ProgID"),
                     QLatin1String(name));
        }

        QCOMPARE(m_register(), Kestrel::Result::Ok); // again: same entries
        // Four entries under CLSID: the foreign one plus one per control. The second registration
        // added no duplicates.
        QCOMPARE(hive.subKeys(QStringLiteral("HKEY_CLASSES_ROOT\\CLSID")).size(), 4);

        QCOMPARE(m_unregister(), Kestrel::Result::Ok);
        // Unregistering keeps the three top-level keys and leaves only the foreign class entry
        // under CLSID.
        QCOMPARE(hive.subKeys(QStringLiteral("HKEY_CLASSES_ROOT")),
                 QStringList({"CLSID", "TypeLib", "Interface"}));
        QCOMPARE(hive.subKeys(QStringLiteral("HKEY_CLASSES_ROOT\\CLSID")),
                 QStringList{QStringLiteral("{other}")});
        QVERIFY(hive.subKeys(QStringLiteral("HKEY_CLASSES_ROOT\\TypeLib")).isEmpty());
        QCOMPARE(m_unregister(), Kestrel::Result::Ok); // nothing left to remove
    }

    void registrationIntoADamagedHiveFails()
    {
        FileRegistry hive = FileRegistry::userHive();
        QFile f(hive.hiveFile());
        // The hive file is replaced with bytes that are not a hive. Registration must fail and
        // leave those bytes untouched, and the file is removed at the end.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("damaged");
        f.close();
        QCOMPARE(m_register(), Kestrel::Result::ClassRegistrationFailed);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("damaged"));
        f.close();
        QVERIFY(f.remove());
    }

    void canUnloadOnlyWithoutInstances()
    {
        Kestrel::BasicSite site;
        site.name = QStringLiteral("Pndlbl3DX1");
        // The count is zero here because every earlier slot released the instances it made.
        QCOMPARE(m_canUnloadNow(), Kestrel::Result::Ok);
        Kestrel::Control *a = labelFactory()->CreateInstance(&site);
        Kestrel::Control *b = labelFactory()->CreateInstance(&site);
        QVERIFY(a && b);
        // With two instances alive the answer is False, and it turns Ok only after the last one is
        // released.
        QCOMPARE(m_canUnloadNow(), Kestrel::Result::False);
        a->Release();
        QCOMPARE(m_canUnloadNow(), Kestrel::Result::False);
        b->Release();
        QCOMPARE(m_canUnloadNow(), Kestrel::Result::Ok);
    }

    // What the CD drive dialog does: create, keep design values in a store, set
    // Caption, Postion and PndOn, let the pound run out, destroy.
    void hostDrivesTheLabel()
    {
        Kestrel::BasicSite site;
        site.name = QStringLiteral("Pndlbl3DX1");
        QStringList notices;
        // Collects, in order, the names of the properties the control reports as changed.
        site.onPropertyChanged = [&](const QString &p) { notices << p; };
        QWidget dialog;
        Kestrel::PropertyStore design;
        // Design values go in the store and are applied through ReadProperties before any setter
        // runs.
        design.set(QStringLiteral("DeLay1"), 60);
        design.set(QStringLiteral("DeLay2"), 60);
        design.set(QStringLiteral("ForeColorPound"), 128u);

        Kestrel::Control *label = labelFactory()->CreateInstance(&site);
        QVERIFY(label);
        QCOMPARE(label->className(), QStringLiteral("PoundLabel3DX"));
        // Parented to the dialog so that showing the dialog shows the label and starts its timer
        // on a visible widget.
        label->widget()->setParent(&dialog);
        label->widget()->setGeometry(8, 8, 287, 56);
        label->ReadProperties(design);
        QVERIFY(Kestrel::setPropertyByName(*label, QStringLiteral("Caption"),
                                           QStringLiteral("ERROR: 5001\nNo audio tracks found"))
                    .ok());
        QVERIFY(Kestrel::setPropertyByName(*label, QStringLiteral("Postion"),
                                           int(Kestrel::T_Postion::LightBottomRight))
                    .ok());
        QVERIFY(Kestrel::setPropertyByName(*label, QStringLiteral("PndOn"),
                                           int(Kestrel::T_switch::SwitchOn))
                    .ok());
        // Each successful set raised exactly one notice, in the order of the calls. ReadProperties
        // raised none.
        QCOMPARE(notices, QStringList({"Caption", "Postion", "PndOn"}));
        dialog.show();
        // Two ticks on the real timer (60 and 40 ms), then the label rests.
        QTRY_COMPARE_WITH_TIMEOUT(
            Kestrel::propertyByName(*label, QStringLiteral("PndOn")).value.toInt(), 0, 5000);
        QCOMPARE(Kestrel::propertyByName(*label, QStringLiteral("ForeColor")).value,
                 QVariant(0u)); // ForeColor as stored (absent: 0)

        // After the pound ends, the saved store holds the two-line Caption intact but has no PndOn
        // entry.
        Kestrel::PropertyStore saved;
        label->WriteProperties(saved);
        QCOMPARE(saved.value(QStringLiteral("Caption")).toString(),
                 QStringLiteral("ERROR: 5001\nNo audio tracks found"));
        QVERIFY(!saved.contains(QStringLiteral("PndOn")));
        // QPointer becomes null when its widget is destroyed, so the check after Release proves
        // the window went with the control.
        QPointer<QWidget> window = label->widget();
        label->Release();
        QVERIFY(window.isNull());
        QCOMPARE(m_canUnloadNow(), Kestrel::Result::Ok);
    }
};

// QTEST_MAIN creates a full application object, which the label's widget and the dialog need.
QTEST_MAIN(tst_KestrelLibrary)
#include "tst_kestrellibrary.moc"
