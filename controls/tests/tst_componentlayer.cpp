/*
 * Tests the component layer that the controls share. Kestrel::PropertyStore keeps only values that
 * differ from their defaults, saves and loads every kind, and rejects damaged bytes without
 * touching what it holds. OleColors maps plain and system colours through a palette.
 * StandInControl, a small ControlBase subclass, exercises design-time-only and user-mode-only
 * setters, the picture member, and the Release/liveInstances count. The last test checks that
 * ShowAbout builds a new modal dialog on each call and that the library icon stays within sixteen
 * colours.
 */
#include "ControlBase.h"
#include "ControlFakes.h"
#include "OleColors.h"
#include "StoreValues.h"
#include "dlgAboutKestrel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// A PNG that claims 60000 x 60000 pixels (its header only; the pixels never come).
QByteArray hugePng()
{
    // The bitwise CRC-32 with the reflected polynomial 0xEDB88320, initial all-ones and a final
    // inversion, which a PNG chunk's checksum uses.
    const auto crc32 = [](const QByteArray &data) {
        quint32 crc = 0xFFFFFFFFu;
        for (const char c : data) {
            crc ^= quint8(c);
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is XORed in without a branch.
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // The checksum covers the chunk type and its data, so "IHDR" is written first and the fields
    // are appended after it.
    QByteArray chunk("IHDR");
    QDataStream header(&chunk, QIODevice::Append);
    // The 13 data bytes: a width and a height of 60000 as big-endian quint32 (QDataStream's
    // default byte order), then five one-byte fields.
    header << quint32(60000) << quint32(60000) << quint8(8) << quint8(6) << quint8(0) << quint8(0)
           << quint8(0);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QDataStream out(&png, QIODevice::Append);
    // The chunk length counts the 13 data bytes only, not the type or the CRC. No image data
    // follows, so only the header's claimed size can be judged.
    out << quint32(13);
    out.writeRawData(chunk.constData(), int(chunk.size()));
    out << crc32(chunk);
    return png;
}

// A control with the members the transfer-rate meter and the version list will have:
// a design-time-only property and one that may be set only at run time.
class StandInControl : public ControlBase
{
public:
    // idPicture and idBarTimerRate share the ids used elsewhere, so the same ControlBase paths are
    // exercised.
    enum : qint32
    {
        idPicture = -520,
        idBarTimerRate = 0x68030001,
        idKillFileOnUnload = 0x68030000
    };

    // terminated, when given, is set to true by Terminate, letting a test see that Release ran it.
    // The site may be null.
    StandInControl(Kestrel::Site *site, bool *terminated = nullptr)
        : ControlBase(QStringLiteral("StandIn"), site), m_terminated(terminated)
    {
        addShowAbout(QStringLiteral("Show About"));
        // The getters and setters are lambdas over this object's fields, registered with the
        // member table that getProperty and setProperty go through.
        m_members.addPicture(
            idPicture, QStringLiteral("Picture"), [this] { return m_picture; },
            [this](const QImage &v) { m_picture = v; });
        m_members.addLong(
            idBarTimerRate, QStringLiteral("BarTimerRate"), QStringLiteral("tmr_Rate"),
            [this] { return m_rate; },
            [this](qint32 v) {
                m_rate = v;
                this->site().propertyChanged(QStringLiteral("BarTimerRate"));
            });
        // Once flagged design-time only, ControlBase refuses reading and writing in user mode
        // before the setter runs, so m_rate keeps its value.
        m_members.setDesignTimeOnly(idBarTimerRate);
        m_members.addBoolean(
            idKillFileOnUnload, QStringLiteral("KillFileOnUnload"), [this] { return m_kill; },
            [this](bool v) -> qint32 {
                // The setter returns an error code: when the site is not in user mode it refuses
                // before storing anything. 0 means success.
                if (!this->site().userMode())
                    return Kestrel::Error::SetNotPermitted;
                m_kill = v;
                this->site().propertyChanged(QStringLiteral("KillFileOnUnload"));
                return 0;
            });
    }
    // The widget is owned here through unique_ptr and lives as long as the control.
    QWidget *widget() const override { return m_widget.get(); }
    void InitProperties() override {}
    void ReadProperties(const Kestrel::PropertyBag &) override {}
    void WriteProperties(Kestrel::PropertyBag &) override {}
    void Resize() override {}

protected:
    // Called from Release; only records that it ran.
    void Terminate() override
    {
        if (m_terminated)
            *m_terminated = true;
    }

private:
    std::unique_ptr<QWidget> m_widget = std::make_unique<QWidget>();
    QImage m_picture;
    qint32 m_rate = 1;
    bool m_kill = false;
    bool *m_terminated;
};

} // namespace

class tst_ComponentLayer : public QObject
{
    Q_OBJECT

private slots:
    // write() keeps a value only when it differs from the given default, and writing the default
    // later removes an earlier value. read() returns the default for an absent key.
    void propertyStoreKeepsOnlyWhatDiffers()
    {
        Kestrel::PropertyStore store;
        QCOMPARE(store.read(QStringLiteral("Caption"), QStringLiteral("d")),
                 QVariant(QStringLiteral("d")));
        store.write(QStringLiteral("Caption"), QStringLiteral("x"), QStringLiteral("d"));
        // A value equal to its default (1 and 1) is never stored.
        store.write(QStringLiteral("Postion"), 1, 1);
        QCOMPARE(store.names(), QStringList{QStringLiteral("Caption")});
        QCOMPARE(store.read(QStringLiteral("Caption"), QStringLiteral("d")),
                 QVariant(QStringLiteral("x")));
        // Writing the default again forgets the older value.
        store.write(QStringLiteral("Caption"), QStringLiteral("d"), QStringLiteral("d"));
        QVERIFY(store.names().isEmpty());
    }

    // Writes one value of each kind through StoreValues, round-trips the bytes, and reads each
    // back. A null picture equal to its default is not stored, which leaves six names.
    void propertyStoreSavesEveryKind()
    {
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QFont font(QStringLiteral("Liberation Sans"), 8, QFont::Bold);
        Kestrel::PropertyStore store;
        StoreValues::writeBoolean(store, QStringLiteral("b"), false, true);
        StoreValues::writeLong(store, QStringLiteral("n"), -7, 0);
        StoreValues::writeColor(store, QStringLiteral("c"), 0x8000000F, 0);
        StoreValues::writeText(store, QStringLiteral("s"), QStringLiteral("Ünïcode"), {});
        StoreValues::writeFont(store, QStringLiteral("f"), font, QFont());
        StoreValues::writePicture(store, QStringLiteral("p"), picture, QImage());
        StoreValues::writePicture(store, QStringLiteral("none"), QImage(), QImage());

        Kestrel::PropertyStore back;
        QVERIFY(back.load(store.save()));
        QCOMPARE(back.names(), QStringList({"b", "n", "c", "s", "f", "p"}));
        QCOMPARE(StoreValues::readBoolean(back, QStringLiteral("b"), true), false);
        QCOMPARE(StoreValues::readLong(back, QStringLiteral("n"), 0), -7);
        QCOMPARE(StoreValues::readColor(back, QStringLiteral("c"), 0), OleColor(0x8000000F));
        QCOMPARE(StoreValues::readText(back, QStringLiteral("s"), {}), QStringLiteral("Ünïcode"));
        QCOMPARE(StoreValues::readFont(back, QStringLiteral("f"), QFont()), font);
        // The font and the picture come back equal, not just of the right kind.
        QCOMPARE(StoreValues::readPicture(back, QStringLiteral("p"), QImage()), picture);
        // A value of another kind reads as the default.
        QCOMPARE(StoreValues::readText(back, QStringLiteral("f"), QStringLiteral("d")),
                 QStringLiteral("d"));
        // Reading a key as a kind other than the one stored gives the caller's default, not a
        // conversion.
        QCOMPARE(StoreValues::readLong(back, QStringLiteral("s"), 5), 5);

        // A failed load, of garbage or of bytes missing their last three, leaves the six values
        // already loaded in place.
        QVERIFY(!back.load(QByteArray("not a store")));
        QVERIFY(!back.load(store.save().chopped(3)));
        QCOMPARE(back.names().size(), 6);
    }

    // Damaged or hostile bytes from a saved document: refused at once, without setting
    // aside memory for what the bytes only claim, and the store keeps its values.
    void propertyStoreRefusesDamagedBytes_data()
    {
        // Each row is a complete store layout: a magic word, a count, the entries and a closing
        // word, so each row fails only on its one damaged part.
        QTest::addColumn<QByteArray>("bytes");
        const auto store = [](quint32 magic, qint32 count,
                              const std::function<void(QDataStream &)> &values) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The stream version is fixed so that the bytes built here match what the store
            // expects whatever the running Qt.
            out.setVersion(QDataStream::Qt_6_0);
            out << magic << count;
            values(out);
            out << quint32(0x4B535045);
            return bytes;
        };
        const quint32 current = 0x4B535032;
        // Claims about two thousand million entries but holds one: the reader has to stop when the
        // bytes run out instead of reserving for the count.
        QTest::newRow("count beyond the bytes") << store(current, 0x7FFFFFFF, [](QDataStream &out) {
            out << QStringLiteral("Caption") << quint8(4) << QStringLiteral("x");
        });
        QTest::newRow("text longer than the bytes") << store(current, 1, [](QDataStream &out) {
            // The quint32 in the place of the text's length claims nearly 2 GB with only four
            // bytes following.
            out << QStringLiteral("Caption") << quint8(4) << quint32(0x7FFFFFF0) << quint32(0);
        });
        // 9 is not one of the kinds the store knows.
        QTest::newRow("unknown kind") << store(current, 1, [](QDataStream &out) {
            out << QStringLiteral("Caption") << quint8(9) << quint32(0);
        });
        QTest::newRow("font description that is no font")
            << store(current, 1, [](QDataStream &out) {
                   out << QStringLiteral("Font") << quint8(5) << QString();
               });
        QTest::newRow("picture that is no PNG") << store(current, 1, [](QDataStream &out) {
            out << QStringLiteral("Picture") << quint8(6) << QByteArray("GIF89a\x01\x00\x01\x00");
        });
        // A well-formed PNG header whose claimed 60000 × 60000 size the reader has to refuse
        // rather than allocate for.
        QTest::newRow("picture beyond any sane size") << store(current, 1, [](QDataStream &out) {
            out << QStringLiteral("Picture") << quint8(6) << hugePng();
        });
        // The first form of the store kept any QVariant: a list that claims two thousand
        // million strings made the host set aside tens of gigabytes.
        QTest::newRow("list of the first form") << store(0x4B535031, 1, [](QDataStream &out) {
            out << QStringLiteral("Caption") << quint32(QMetaType::QStringList) << qint8(0)
                << quint32(0x7FFFFFFF);
        });
    }
    // Each damaged input must make load() return false and leave save() producing the same bytes
    // as before.
    void propertyStoreRefusesDamagedBytes()
    {
        QFETCH(QByteArray, bytes);
        Kestrel::PropertyStore store;
        store.set(QStringLiteral("Caption"), QStringLiteral("kept"));
        const QByteArray before = store.save();
        QVERIFY(!store.load(bytes));
        QCOMPARE(store.save(), before);
    }

    void colours_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<QColor>("expected");
        // An OLE colour keeps red in its low byte: 0x38220C splits into 0x0C = 12 red, 0x22 = 34
        // green and 0x38 = 56 blue.
        QTest::newRow("red") << 0x0000FFu << QColor(255, 0, 0);
        QTest::newRow("RGB(12,34,56)") << 0x38220Cu << QColor(12, 34, 56);
        // Values with the high bit set are system colours, taken from the palette passed in. Each
        // role gets a distinct grey below so the role chosen can be seen.
        QTest::newRow("button face") << 0x8000000Fu << QColor(1, 1, 1);
        QTest::newRow("button text") << 0x80000012u << QColor(2, 2, 2);
        QTest::newRow("button highlight") << 0x80000014u << QColor(3, 3, 3);
        QTest::newRow("selection highlight") << 0x8000000Du << QColor(4, 4, 4);
        QTest::newRow("window background") << 0x80000005u << QColor(5, 5, 5);
        QTest::newRow("window text") << 0x80000008u << QColor(6, 6, 6);
        // An index with no mapping gives black.
        QTest::newRow("unknown system colour") << 0x80000099u << QColor(Qt::black);
        // Bits set between the high flag and the index make the value malformed, which also gives
        // black.
        QTest::newRow("malformed system colour") << 0x80010005u << QColor(Qt::black);
    }
    void colours()
    {
        QFETCH(uint, value);
        QFETCH(QColor, expected);
        QPalette p;
        p.setColor(QPalette::Button, QColor(1, 1, 1));
        p.setColor(QPalette::ButtonText, QColor(2, 2, 2));
        p.setColor(QPalette::Light, QColor(3, 3, 3));
        p.setColor(QPalette::Highlight, QColor(4, 4, 4));
        p.setColor(QPalette::Base, QColor(5, 5, 5));
        p.setColor(QPalette::Text, QColor(6, 6, 6));
        QCOMPARE(OleColors::toQColor(value, p), expected);
    }

    // In run mode the design-time-only member fails with 393 on reading and 382 on writing, with
    // those descriptions, and sends no notice. In design mode it works and notifies.
    // KillFileOnUnload refuses with 387 in design mode and accepts in run mode.
    void designTimeOnlyProperties()
    {
        RecordingSite site;
        auto *c = new StandInControl(&site);
        const auto rate = StandInControl::idBarTimerRate;

        site.runMode = true; // a finished program
        Kestrel::CallResult r = c->getProperty(rate);
        QCOMPARE(r.error, 393);
        QCOMPARE(r.description, QStringLiteral("Reading not supported at run time"));
        r = c->setProperty(rate, 3);
        QCOMPARE(r.error, 382);
        QCOMPARE(r.description, QStringLiteral("Setting not supported at run time"));
        QVERIFY(site.notices.isEmpty());

        site.runMode = false;                              // a design surface
        // 1 is the initial m_rate: the refused write never reached the setter.
        QCOMPARE(c->getProperty(rate).value, QVariant(1)); // unchanged by the failed write
        QVERIFY(c->setProperty(rate, 3).ok());
        QCOMPARE(c->getProperty(rate).value, QVariant(3));
        QCOMPARE(site.notices, QStringList{QStringLiteral("BarTimerRate")});

        // Set only while the host runs: 387 on a design surface.
        r = c->setProperty(StandInControl::idKillFileOnUnload, true);
        QCOMPARE(r.error, 387);
        QCOMPARE(r.description, QStringLiteral("Setting not permitted"));
        QCOMPARE(c->getProperty(StandInControl::idKillFileOnUnload).value, QVariant(false));
        // The user-mode check in the setter reads the site each time, so the same call succeeds
        // once runMode is true.
        site.runMode = true;
        QVERIFY(c->setProperty(StandInControl::idKillFileOnUnload, true).ok());
        QCOMPARE(c->getProperty(StandInControl::idKillFileOnUnload).value, QVariant(true));
        c->Release();
    }

    // A picture property accepts a QImage, rejects a string with TypeMismatch, and takes an empty
    // QVariant as no picture.
    void pictureProperty()
    {
        // A null site is accepted; ControlBase then answers with a site of its own.
        auto *c = new StandInControl(nullptr);
        QImage picture(5, 5, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(c->setProperty(StandInControl::idPicture, picture).ok());
        QCOMPARE(c->getProperty(StandInControl::idPicture).value.value<QImage>(), picture);
        QCOMPARE(c->setProperty(StandInControl::idPicture, QStringLiteral("x")).error,
                 Kestrel::Error::TypeMismatch);
        QVERIFY(c->setProperty(StandInControl::idPicture, QVariant()).ok()); // no picture
        QVERIFY(c->getProperty(StandInControl::idPicture).value.value<QImage>().isNull());
        // The first member is the one added by addShowAbout, carrying the text passed to it as its
        // description.
        QCOMPARE(c->members().first().description, QStringLiteral("Show About"));
        c->Release();
    }

    // liveInstances counts controls that are built and not yet released. Compared with the count
    // at entry, it rises by two and falls by one with each Release, which also runs Terminate.
    void releaseTerminatesAndCounts()
    {
        const int before = ControlBase::liveInstances();
        bool terminated = false;
        auto *a = new StandInControl(nullptr, &terminated);
        auto *b = new StandInControl(nullptr);
        QCOMPARE(ControlBase::liveInstances(), before + 2);
        QVERIFY(a->site().userMode()); // the stand-in site of a host that gave none
        // Release both runs Terminate and lowers the count.
        a->Release();
        QVERIFY(terminated);
        QCOMPARE(ControlBase::liveInstances(), before + 1);
        b->Release();
        QCOMPARE(ControlBase::liveInstances(), before);
    }

    // ShowAbout runs a modal dialog and does not return until it closes, so a timer firing every
    // 20 ms inside that modal loop inspects and closes whatever modal dialog is active.
    void showAboutBuildsAFreshModalDialogEachTime()
    {
        Kestrel::BasicSite site;
        auto *c = new StandInControl(&site);
        QList<QPointer<QDialog>> shown;
        QStringList problems;
        QTimer closer;
        // Problems are gathered in a list rather than checked with QVERIFY here, because a failure
        // inside the slot would not stop the test. They are reported once both calls have
        // returned.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            shown << d;
            if (d->windowTitle() != QLatin1String("About Kestrel"))
                problems << d->windowTitle();
            if (!d->isModal() || !d->findChildren<QAbstractButton *>().isEmpty())
                problems << QStringLiteral("not a modal box without buttons");
            const auto labels = d->findChildren<QLabel *>();
            QString text;
            bool icon = false;
            for (const QLabel *l : labels) {
                text += l->text();
                // The icon counts as present when some label holds a 32 × 32 pixmap.
                icon = icon || l->pixmap().size() == QSize(32, 32);
            }
            if (!icon || !text.contains(QLatin1String("Kestrel")) ||
                !text.contains(QLatin1String("Version 1.0")))
                problems << QStringLiteral("icon or text missing: ") + text;
            // Closing ends the modal loop and lets call() return. When the timer fires with no
            // modal dialog active, it does nothing.
            d->close();
        });
        closer.start(20);
        QVERIFY(c->call(Kestrel::MemberShowAbout).ok());
        QCOMPARE(shown.size(), 1);
        // The QPointer is null once the dialog is closed, so each call builds a new dialog instead
        // of reusing one.
        QVERIFY(shown[0].isNull()); // unloaded when closed
        QVERIFY(c->call(Kestrel::MemberShowAbout).ok());
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[1].isNull());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        c->Release();

        const QImage icon = dlgAboutKestrel::libraryIcon().toImage();
        QCOMPARE(icon.size(), QSize(32, 32));
        QSet<QRgb> colours;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                colours.insert(icon.pixel(x, y));
        // Collects the distinct pixel values of the library icon; there must be no more than
        // sixteen.
        QVERIFY(colours.size() <= 16);
    }
};

QTEST_MAIN(tst_ComponentLayer)
#include "tst_componentlayer.moc"
