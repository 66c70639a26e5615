// The version statistics list: the scrambled file and its records, DisplayVersions'
// results on good and hostile paths, KillFileOnUnload, the members, events and keys.

#include "ControlFakes.h"
#include "Cp1252.h"
#include "VerstatsXControl.h"
#include "VerstatsXView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Id = VerstatsXControl::MemberId;

namespace {

// The row of a record as "version|date|stats|icontext|icon".
QString rowText(const VersionFile::Row &r)
{
    // Five fields joined by "|": iconText as parsed, then the number chosen for the icon.
    // ">a<>b<>c<>25<" gives "a|b|c|25|3".
    return QStringList{r.version, r.date, r.stats, r.iconText, QString::number(r.icon)}.join('|');
}

QStringList rowTexts(const QList<VersionFile::Row> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << rowText(r);
    return out;
}

// A field as the file holds it: the record scrambled with the built-in key.
QByteArray scrambled(const QString &record)
{
    // scramble gives no value for text it cannot take. The marker bytes then make the comparison
    // fail without dereferencing an empty optional.
    const auto s = VersionFile::scramble(record);
    return s ? Cp1252::encode(*s) : QByteArray("<cannot scramble>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opens and every byte is written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One control on a RecordingSite, released on destruction. runMode true is user mode, which
// KillFileOnUnload needs.
struct Hosted
{
    RecordingSite site;
    VerstatsXControl *control = nullptr;

    explicit Hosted(bool runMode = true)
    {
        site.runMode = runMode;
        site.name = QStringLiteral("VerstatsX1");
        control = new VerstatsXControl(&site);
        // Pins today's date so a fallback record always reads 03/04/2026.
        control->list().today = [] { return QDate(2026, 3, 4); };
        control->InitProperties();
    }
    ~Hosted()
    {
        if (control)
            control->Release();
    }
    // DisplayVersions' code: 0 when the file was read, 1 when it is missing, 2 when it cannot be
    // read, 3 for an empty path.
    qint32 display(const QString &path)
    {
        return control->call(Id::idDisplayVersions, {path}).value.toInt();
    }
};

} // namespace

class tst_Verstats : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // The key is KSTRL: each code moves up by the key character's code, past 255 round to
    // 11 and up; reading takes it back for every code from 11 to 255.
    void scrambling()
    {
        QCOMPARE(VersionFile::builtInKey(), QStringLiteral("KSTRL"));
        // Four characters scramble to four bytes: the length is kept.
        QCOMPARE(scrambled(QStringLiteral(">1<>")), QByteArray("\x89\x84\x90\x90", 4));
        QCOMPARE(scrambled(QStringLiteral("\xFF")), QByteArray("\x55")); // 255 + 75 - 245
        QByteArray every;
        // Every code from 11 to 255 is decoded as Windows-1252 and must survive a scramble and
        // unscramble round trip.
        for (int c = 11; c <= 255; ++c)
            every += char(c);
        const QString plain = Cp1252::decode(every);
        const auto s = VersionFile::scramble(plain);
        QVERIFY(s);
        QCOMPARE(VersionFile::unscramble(*s), std::optional<QString>(plain));
        // A tab is below 11, so the scramble refuses it rather than wrap it.
        QVERIFY(!VersionFile::scramble(QStringLiteral("tab\there")));
        QVERIFY(!VersionFile::scramble(QStringLiteral("\u0159"))); // no Windows-1252 byte
        // A key that has no Windows-1252 byte makes unscramble fail.
        QVERIFY(!VersionFile::unscramble(QStringLiteral("abc"), QStringLiteral("\u0159")));
        // The fallback record puts the date month first: QDate(2026, 3, 4) becomes 03/04/2026.
        QCOMPARE(VersionFile::fallbackRecord(QDate(2026, 3, 4)),
                 QStringLiteral(">1.0.000<>03/04/2026<>Internal Errors Loading Information<>1<"));
    }

    // An empty row column means parseRecord returns no value.
    void records_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("row"); // empty: no row
        QTest::newRow("four fields") << ">2.1.004<>03/15/2000<>Added printing<>5<"
                                     << "2.1.004|03/15/2000|Added printing|5|5";
        // The icon text is kept as written. Only the number changes: 22 stays, while 0, 25, 70000
        // and "abc" all become 3.
        QTest::newRow("icon 22") << ">a<>b<>c<>22<"
                                 << "a|b|c|22|22";
        QTest::newRow("icon 25 is 3") << ">a<>b<>c<>25<"
                                      << "a|b|c|25|3";
        QTest::newRow("icon abc is 3") << ">a<>b<>c<>abc<"
                                       << "a|b|c|abc|3";
        QTest::newRow("icon 0 is 3") << ">a<>b<>c<>0<"
                                     << "a|b|c|0|3";
        QTest::newRow("icon 70000 is 3") << ">a<>b<>c<>70000<"
                                         << "a|b|c|70000|3";
        // Blanks around the number are kept in the text but ignored for the icon, so " 7 " gives
        // 7.
        QTest::newRow("icon with blanks") << ">a<>b<>c<> 7 <"
                                          << "a|b|c| 7 |7";
        QTest::newRow("fallback row") << VersionFile::fallbackRecord(QDate(2026, 3, 4))
                                      << "1.0.000|03/04/2026|Internal Errors Loading "
                                         "Information|1|1";
        // Two records in one text: the first one's row, the second one's icon.
        QTest::newRow("two records") << ">1.0<>d1<>s1<>4<>2.0<>d2<>s2<>9<"
                                     << "1.0|d1|s1|4|9";
        // Missing fields come back empty, and a missing icon becomes 3.
        QTest::newRow("fewer fields") << ">1.0<>d1<"
                                      << "1.0|d1|||3";
        QTest::newRow("no >") << "just text"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
        // A ">" with no "<" after it ends the record there.
        QTest::newRow("> without <") << ">1.0<>never closed"
                                     << "1.0||||3";
        QTest::newRow("only > at all") << ">x"
                                       << "";
        // A "<>" before any ">" starts the fields at once, leaving the version empty.
        QTest::newRow("< before >") << "<>a<>b<"
                                    << "|a|b||3";
    }
    void records()
    {
        QFETCH(QString, record);
        QFETCH(QString, row);
        const auto parsed = VersionFile::parseRecord(record);
        // No value is compared as an empty string, which matches the empty row cases.
        QCOMPARE(parsed ? rowText(*parsed) : QString(), row);
    }

    // A field of a few megabytes with ">" and no "<", or thousands of "<": parsed once.
    void hostileRecordsEndQuickly()
    {
        QString s = QStringLiteral(">1.0<>");
        // 3 MiB of ">" after the first field: a parse that rescans for each ">" would take far
        // longer than 20 s.
        s += QString(3 * 1024 * 1024, QLatin1Char('>'));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rowText(*VersionFile::parseRecord(s)), QStringLiteral("1.0||||3"));
        QString lt = QStringLiteral(">v") + QString(3 * 1024 * 1024, QLatin1Char('<')) + '>';
        QCOMPARE(rowText(*VersionFile::parseRecord(lt)), QStringLiteral("v||||3"));
        // Whole files: the same through the reader.
        const QByteArray file = '"' + scrambled(s) + "\"\r\n";
        QCOMPARE(VersionFile::parseFile(file, QDate()).size(), 1);
        // The 20 s bound covers all three parses together.
        QVERIFY2(clock.elapsed() < 20000, "the parse is linear");
    }

    void files_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rows");
        // The comma inside the stats shows that a quoted field is not split at commas.
        const QByteArray a = scrambled(QStringLiteral(">1.0<>01/02/2000<>First, with a comma<>2<"));
        const QByteArray b = scrambled(QStringLiteral(">1.1<>02/03/2001<>Fixes<>7<"));
        const QStringList ab = {"1.0|01/02/2000|First, with a comma|2|2",
                                "1.1|02/03/2001|Fixes|7|7"};
        QTest::newRow("quoted, CR LF") << ('"' + a + "\"\r\n\"" + b + "\"\r\n") << ab;
        QTest::newRow("last line without CR LF") << ('"' + a + "\"\r\n\"" + b + '"') << ab;
        QTest::newRow("two records on one line") << ('"' + a + "\",\"" + b + "\"\r\n") << ab;
        QTest::newRow("blanks before a record") << ("   \"" + a + "\"\r\n \t\"" + b + "\"\n") << ab;
        QTest::newRow("LF only, empty lines") << ("\n\"" + a + "\"\n\n\"" + b + "\"\n\n") << ab;
        const QByteArray unquoted = scrambled(QStringLiteral(">9<>x<>y<>1<"));
        // Checks the premise of the unquoted case: a comma or quote in the scrambled bytes would
        // break the field apart.
        QVERIFY(!unquoted.contains(',') && !unquoted.contains('"'));
        QTest::newRow("unquoted field") << (unquoted + "\r\n") << QStringList{"9|x|y|1|1"};
        QTest::newRow("Windows-1252 text")
            << ('"' +
                scrambled(
                    QStringLiteral(">2.0<>05/06/2002<>Caf\u00e9 \u20ac5 \u2014 na\u00efve<>3<")) +
                '"')
            << QStringList{"2.0|05/06/2002|Caf\u00e9 \u20ac5 \u2014 na\u00efve|3|3"};
        // A quote never closed takes the rest of the file as the field, so the one record still
        // parses.
        QTest::newRow("unclosed quote runs to the end") << ('"' + a) << QStringList{ab.first()};
        QTest::newRow("empty file") << QByteArray() << QStringList();
        // Readable text parses to no record and adds no row.
        QTest::newRow("plain text is no record") << QByteArray("hello, world\r\n") << QStringList();
    }
    // Each byte case goes through a fresh control. The list's rows and the LVStat view's row count
    // must both match.
    void files()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, rows);
        const QString file = path(QStringLiteral("case.dat"));
        QVERIFY(writeFile(file, bytes));
        Hosted h;
        QCOMPARE(h.display(file), 0);
        QCOMPARE(rowTexts(h.control->list().rows()), rows);
        auto *view = h.control->widget()->findChild<QAbstractItemView *>(QStringLiteral("LVStat"));
        QVERIFY(view);
        QCOMPARE(view->model()->rowCount(), rows.size());
    }

    void writerOutputReadsBack()
    {
        const QStringList records = {">3.0<>07/08/2009<>\"Quoted\" remark, commas, <>14<",
                                     ">3.1<>07/09/2009<>   leading blanks<>22<"};
        // fileBytes quotes each scrambled record. The embedded quotes, commas and leading blanks
        // must read back unchanged.
        const VersionFile::WriteOutcome out = VersionFile::fileBytes(records);
        QVERIFY(out.ok);
        QVERIFY(out.bytes.endsWith("\r\n"));
        const auto rows = VersionFile::parseFile(out.bytes, QDate());
        QCOMPARE(rowTexts(rows), QStringList({"3.0|07/08/2009|\"Quoted\" remark, commas, |14|14",
                                              "3.1|07/09/2009|   leading blanks|22|22"}));
        // "\x01" cannot be scrambled, so the write fails and line reports the failing record,
        // counted from 1.
        const auto bad = VersionFile::fileBytes({">ok<", "bad\x01"});
        QVERIFY(!bad.ok);
        QCOMPARE(bad.line, 2);
    }

    void paths()
    {
        Hosted h;
        // An empty path is checked before any file access: code 3.
        QCOMPARE(h.display(QString()), 3);
        QCOMPARE(h.display(path(QStringLiteral("missing.dat"))), 1);
        QCOMPARE(h.display(m_dir.path()), 2); // a folder
        const QString dangling = path(QStringLiteral("dangling.dat"));
        // A link to nothing still has a directory entry but no readable file, so it gives 2 and
        // not 1.
        QVERIFY(QFile::link(path(QStringLiteral("nowhere")), dangling));
        QCOMPARE(h.display(dangling), 2); // the entry is there, the file is not
        const QString fifo = path(QStringLiteral("pipe.dat"));
        // A FIFO and /dev/zero must each fail with 2 and not hang: both together finish within 5
        // s.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(h.display(fifo), 2);
        QCOMPARE(h.display(QStringLiteral("/dev/zero")), 2);
        QVERIFY(clock.elapsed() < 5000);
        // Failed calls add no rows. lastPath still holds the last path passed, even a failing one.
        QVERIFY(h.control->list().rows().isEmpty());
        QCOMPARE(h.control->list().lastPath(), QStringLiteral("/dev/zero"));
        // Without its argument the call gives an error instead of a code.
        QCOMPARE(h.control->call(Id::idDisplayVersions, {}).error, Kestrel::Error::WrongArguments);
    }

    // Each successful call appends to the rows already shown, and a failing call clears nothing: 2
    // + 0 + 2 rows.
    void everyCallAppends()
    {
        const QString file = path(QStringLiteral("twice.dat"));
        QVERIFY(writeFile(file, VersionFile::fileBytes({">1<>d<>s<>2<", ">2<>d<>s<>3<"}).bytes));
        Hosted h;
        QCOMPARE(h.display(file), 0);
        QCOMPARE(h.display(path(QStringLiteral("none"))), 1);
        QCOMPARE(h.display(file), 0);
        QStringList versions;
        for (const auto &r : h.control->list().rows())
            versions << r.version;
        QCOMPARE(versions, QStringList({"1", "2", "1", "2"}));
        auto *view = h.control->widget()->findChild<QAbstractItemView *>(QStringLiteral("LVStat"));
        const QAbstractItemModel *model = view->model();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->columnCount(), 4);
        QStringList headers;
        for (int c = 0; c < 4; ++c)
            headers << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"Version", "Date", "Stats", "Icon Status"}));
        // Row 1 is ">2<>d<>s<>3<", so its fourth column reads "3" and its picture is status
        // picture 3.
        QCOMPARE(model->index(1, 3).data().toString(), QStringLiteral("3"));
        const auto icon = model->index(1, 0).data(Qt::DecorationRole).value<QPixmap>();
        QCOMPARE(icon.toImage().convertToFormat(QImage::Format_ARGB32),
                 VerstatsXView::statusPicture(3));
    }

    // Status pictures 1 to StatusPictures are each 16 x 16. Comparing raw bytes in a set proves
    // that no two are equal.
    void statusPicturesAllDiffer()
    {
        QSet<QByteArray> seen;
        for (int n = 1; n <= VerstatsXView::StatusPictures; ++n) {
            const QImage p = VerstatsXView::statusPicture(n);
            QCOMPARE(p.size(), QSize(16, 16));
            seen.insert(
                QByteArray(reinterpret_cast<const char *>(p.constBits()), int(p.sizeInBytes())));
        }
        QCOMPARE(seen.size(), VerstatsXView::StatusPictures);
    }

    // KillFileOnUnload deletes exactly the path last shown: a file, a link itself; never
    // a folder, a link's target or what a pattern would match.
    void killFileOnUnload_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("gone");
        QTest::newRow("file") << "file" << true;
        QTest::newRow("missing file") << "missing" << true;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("link") << "link" << true;
        QTest::newRow("pattern") << "pattern" << true;
    }
    // The control shows a path of the given kind and KillFileOnUnload is set. Destroying Hosted
    // releases it, and then the path must be gone or kept.
    void killFileOnUnload()
    {
        QFETCH(QString, kind);
        QFETCH(bool, gone);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target.dat"));
        QVERIFY(writeFile(target, VersionFile::fileBytes({">1<>d<>s<>2<"}).bytes));
        QString shown = dir.filePath(QStringLiteral("shown.dat"));
        if (kind == QLatin1String("file"))
            QVERIFY(writeFile(shown, VersionFile::fileBytes({">1<>d<>s<>2<"}).bytes));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(shown));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(target, shown));
        else if (kind == QLatin1String("pattern"))
            shown = dir.filePath(QStringLiteral("*.dat"));

        // Held in a unique_ptr so Release happens exactly at reset, before the checks.
        auto h = std::make_unique<Hosted>(true);
        h->display(shown);
        QVERIFY(h->control->setProperty(Id::idKillFileOnUnload, true).ok());
        // Setting the property raises one notice named for it.
        QCOMPARE(h->site.notices, QStringList{QStringLiteral("KillFileOnUnload")});
        h.reset(); // Release: Terminate deletes
        QFileInfo info(shown);
        // exists() follows links; isSymLink() catches the link itself, even one that dangles. Gone
        // means neither.
        QCOMPARE(!(info.exists() || info.isSymLink()), gone);
        QVERIFY(QFile::exists(target)); // never a link's target, never a pattern's match
    }

    void killFileOnUnloadNeedsUserMode()
    {
        const QString file = path(QStringLiteral("kept.dat"));
        QVERIFY(writeFile(file, "x"));
        {
            Hosted h(false);
            h.display(file);
            const auto r = h.control->setProperty(Id::idKillFileOnUnload, true);
            // Design mode refuses the set. The value stays false and no notice is raised, so the
            // file survives Release.
            QCOMPARE(r.error, Kestrel::Error::SetNotPermitted);
            QCOMPARE(h.control->getProperty(Id::idKillFileOnUnload).value, QVariant(false));
            QVERIFY(h.site.notices.isEmpty());
        }
        QVERIFY(QFile::exists(file));
        {
            Hosted h(true); // set, but nothing shown yet: nothing to delete
            QVERIFY(h.control->setProperty(Id::idKillFileOnUnload, true).ok());
        }
        QVERIFY(QFile::exists(file));
    }

    // Member names with their ids as unsigned 32-bit hex, in declaration order.
    void membersAndEvents()
    {
        Hosted h;
        QStringList ids;
        for (const auto &m : h.control->members())
            ids << QStringLiteral("%1 %2").arg(m.name, QString::number(quint32(m.id), 16));
        QCOMPARE(ids, QStringList({"ShowAbout fffffdd8",
                                   "BackColor fffffe0b",
                                   "ForeColor fffffdff",
                                   "Enabled fffffdfe",
                                   "Font fffffe00",
                                   "Refresh 60030017",
                                   "Appearance 68030010",
                                   "CausesValidation 6803000f",
                                   "FlatScrollBar 6803000e",
                                   "FullRowSelect 6803000d",
                                   "GridLines 6803000c",
                                   "HideColumnHeaders 6803000b",
                                   "HideSelection 6803000a",
                                   "HotTracking 68030009",
                                   "HoverSelection 68030008",
                                   "MouseIcon 68030007",
                                   "MousePointer 68030006",
                                   "MultiSelect 68030005",
                                   "Picture fffffdf8",
                                   "PictureAlignment 68030004",
                                   "TextBackground 68030003",
                                   "ToolTipText 68030002",
                                   "WhatsThisHelpID 68030001",
                                   "DisplayVersions 60030025",
                                   "KillFileOnUnload 68030000"}));
        // Member 23 is DisplayVersions, whose description lists the return codes.
        QVERIFY(h.control->members().at(23).description.startsWith(
            "Returns a long, 0-Success, 1-FileNotFound, 2-IntenalError, 3-PassedEmptyString"));
        QStringList events;
        for (const auto &e : h.control->events())
            events << QStringLiteral("%1 %2").arg(e.id).arg(e.name);
        // Events are numbered 1 to 9 in this order; Validate is 9.
        QCOMPARE(events, QStringList({"1 Click", "2 DblClick", "3 KeyDown", "4 KeyPress", "5 KeyUp",
                                      "6 MouseDown", "7 MouseMove", "8 MouseUp", "9 Validate"}));
    }

    void propertiesReachTheList()
    {
        Hosted h;
        auto *view = h.control->widget()->findChild<QAbstractItemView *>(QStringLiteral("LVStat"));
        // MultiSelect true maps to ExtendedSelection, and FullRowSelect false to SelectItems.
        QVERIFY(h.control->setProperty(Id::idMultiSelect, true).ok());
        QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(h.control->setProperty(Id::idFullRowSelect, false).ok());
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectItems);
        QVERIFY(h.control->setProperty(Id::idEnabled, false).ok());
        QVERIFY(!view->isEnabled());
        QCOMPARE(h.control->getProperty(Id::idGridLines).value, QVariant(true));
        // Each successful set raises one notice, in the order of the sets.
        QCOMPARE(h.site.notices, QStringList({"MultiSelect", "FullRowSelect", "Enabled"}));
        // At least 5820 x 2040 twips, the list over all of it.
        h.control->widget()->resize(100, 50);
        // At 15 twips a pixel, 5820 x 2040 twips is 388 x 136. A smaller size grows to that.
        QCOMPARE(h.control->widget()->size(), QSize(388, 136));
        h.control->widget()->resize(500, 300);
        h.control->Resize(); // a hidden window learns its size from Resize
        QCOMPARE(view->geometry(), QRect(0, 0, 500, 300));
        // The list width is kept in twips: 500 pixels times 15 is 7500.
        QCOMPARE(h.control->list().width(), 7500);
    }

    // A new list saves only its layout picture; what is set comes back.
    void keys()
    {
        Hosted h(true);
        RecordingStore store;
        h.control->WriteProperties(store);
        // Of a new list only the Picture is stored: a 469 x 25 image.
        QCOMPARE(store.names(), QStringList{QStringLiteral("Picture")});
        QCOMPARE(store.value(QStringLiteral("Picture")).value<QImage>().size(), QSize(469, 25));
        QStringList written;
        // writes records every key offered, whether or not it was stored: 22 names in a fixed
        // order.
        for (const auto &w : store.writes)
            written << w.name;
        const QStringList keys = {
            "BackColor",       "ForeColor",         "Enabled",        "Font",
            "Appearance",      "CausesValidation",  "FlatScrollBar",  "FullRowSelect",
            "GridLines",       "HideColumnHeaders", "HideSelection",  "HotTracking",
            "HoverSelection",  "MouseIcon",         "MousePointer",   "MultiSelect",
            "Picture",         "PictureAlignment",  "TextBackground", "ToolTipText",
            "WhatsThisHelpID", "KillFileOnUnload"};
        QCOMPARE(written, keys);

        QVERIFY(h.control->setProperty(Id::idGridLines, false).ok());
        QVERIFY(h.control->setProperty(Id::idBackColor, 0xFFFFFFu).ok());
        QVERIFY(h.control->setProperty(Id::idKillFileOnUnload, true).ok());
        // An empty QVariant clears the picture, so Picture is no longer stored.
        QVERIFY(h.control->setProperty(Id::idPicture, QVariant()).ok());
        Kestrel::PropertyStore saved;
        h.control->WriteProperties(saved);
        // After the changes, only the three changed values are stored.
        QCOMPARE(saved.names(), QStringList({"BackColor", "GridLines", "KillFileOnUnload"}));

        RecordingSite site;
        auto *again = new VerstatsXControl(&site);
        RecordingStore reading;
        // Save and load round trip the store before the new control reads it.
        QVERIFY(reading.load(saved.save()));
        again->ReadProperties(reading);
        // Reading asks for the same 22 keys in the same order as writing.
        QCOMPARE(reading.reads, keys);
        QVERIFY(!again->list().LVStat().gridLines);
        QVERIFY(again->list().LVStat().picture.isNull());
        QVERIFY(again->list().KillFileOnUnload());
        again->Release();
    }

    // Validate's Cancel comes back from a host that changes it; a host that knows only
    // eventRaised sees the event and cancels nothing.
    void validateCancel()
    {
        Kestrel::BasicSite site;
        QList<qint32> seen;
        // This host writes Cancel back through the by-reference argument list.
        site.onEventByReference = [&](qint32 id, const QString &, QVariantList &args) {
            seen << id;
            args[0] = true;
        };
        auto *c = new VerstatsXControl(&site);
        QVERIFY(c->list().LVStat_Validate());
        QCOMPARE(seen, QList<qint32>{9});
        c->Release();

        RecordingSite old;
        auto *d = new VerstatsXControl(&old);
        // A RecordingSite cannot hand back a change, so Validate cancels nothing and its one
        // argument stays false.
        QVERIFY(!d->list().LVStat_Validate());
        QCOMPARE(old.raised.size(), 1);
        QCOMPARE(old.raised.first().name, QStringLiteral("Validate"));
        QCOMPARE(old.raised.first().arguments, QVariantList{false});
        d->Release();
    }

    void keyCodes()
    {
        // Letters and digits keep their character codes: A is 65 and 5 is 53.
        QCOMPARE(VerstatsXView::keyCode(Qt::Key_A), qint16(65));
        QCOMPARE(VerstatsXView::keyCode(Qt::Key_5), qint16(53));
        QCOMPARE(VerstatsXView::keyCode(Qt::Key_F1), qint16(112));
        QCOMPARE(VerstatsXView::keyCode(Qt::Key_Return), qint16(13));
        QCOMPARE(VerstatsXView::keyCode(Qt::Key_Down), qint16(40));
        QCOMPARE(VerstatsXView::keyCode(Qt::Key_Shift), qint16(16));
    }

    // A key pressed in the list: KeyDown always, KeyPress (-1: none) with the character's
    // Windows-1252 code.
    void keyPress_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("keyAscii");
        QTest::newRow("a") << int(Qt::Key_A) << "a" << 97;
        QTest::newRow("Shift+B") << int(Qt::Key_B) << "B" << 66;
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << 13;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << 27;
        QTest::newRow("e acute") << int(Qt::Key_Eacute) << "\u00e9" << 0xE9;
        QTest::newRow("euro") << int(Qt::Key_E) << "\u20ac" << 128;
        QTest::newRow("em dash") << int(Qt::Key_Minus) << "\u2014" << 151;
        // Delete's "\x7f" and keys with no text give -1: no KeyPress.
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << -1;
        QTest::newRow("Down") << int(Qt::Key_Down) << "" << -1;
        QTest::newRow("F1") << int(Qt::Key_F1) << "" << -1;
        // A character with no Windows-1252 byte gives -1, as does one outside the BMP.
        QTest::newRow("a macron, not in the code page") << int(Qt::Key_A) << "\u0101" << -1;
        QTest::newRow("outside the BMP") << int(Qt::Key_unknown) << "\U0001F600" << -1;
    }

    void keyPress()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, keyAscii);
        QCOMPARE(VerstatsXView::keyAscii(text), keyAscii);

        Hosted h;
        auto *view = qobject_cast<VerstatsXView *>(h.control->widget());
        QVERIFY(view);
        // The key goes to the inner list widget, as a real keypress would.
        QTest::sendKeyEvent(QTest::Press, view->list(), Qt::Key(key), text, Qt::NoModifier);
        QStringList seen;
        for (const auto &e : h.site.raised)
            if (e.name == QStringLiteral("KeyPress"))
                seen << e.arguments.first().toString();
        // At most one KeyPress, carrying keyAscii, and none when keyAscii is -1.
        QCOMPARE(seen, keyAscii < 0 ? QStringList() : QStringList{QString::number(keyAscii)});
        QVERIFY(!h.site.raised.isEmpty());
        // KeyDown is raised before anything else, whether or not KeyPress follows.
        QCOMPARE(h.site.raised.first().name, QStringLiteral("KeyDown"));
    }
};

QTEST_MAIN(tst_Verstats)
#include "tst_verstats.moc"
