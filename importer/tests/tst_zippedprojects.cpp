// Zipped projects: archives in Import extracted through the real zip extractor, the
// projects they bring converted by their own kind, failures logged and reported.
#include "BringoverFixture.h"
#include "FolderSnapshot.h"
#include "ImporterStrings.h"
#include "ZipExtractor.h"
#include "ZipMaker.h"
#include "ZippedProjects.h"

#include <QTest>

namespace {

struct ZipView : RecordingView
{
    // Also records the empty string when the progress text is cleared.
    QStringList texts;  // picProg texts ("" for a clear)
    QStringList events; // zip bar shown / hidden, batch start / end
    // Both stay -1 until zipProgress is first called.
    qint64 lastDone = -1, lastTotal = -1;
    void showProgressText(const QString &t) override { texts << t; }
    void showZipProgress(bool shown) override { events << (shown ? "zip shown" : "zip hidden"); }
    void zipProgress(qint64 done, qint64 total) override
    {
        lastDone = done;
        lastTotal = total;
    }
    void batchStarted() override { events << "started"; }
    void batchEnded() override
    {
        events << "ended";
        // Forwards to the base class so RecordingView still does its own batch-end recording.
        RecordingView::batchEnded();
    }
};

// The three picture paths take three forms: an absolute Windows path, a bare name, and a relative
// subfolder. extractsConvertsAndDeletes checks that they end up pointing into CaseProjects.
QByteArray caseProject(const QByteArray &base)
{
    return "[CDL_FILE]\r\ncrums1=Title\r\ncrums18=C:\\x\\" + base + "_T.tlp\r\ncrums19=" + base +
           "_B.tlp\r\ncrums20=d/" + base + "_E.tlp\r\n";
}
// Template counterpart of caseProject: bare picture names with the .tlptmp extension.
QByteArray templateProject(const QByteArray &base)
{
    return "[TRAYLINE_TEMPLATE_FILE]\r\ncrums1=T\r\ncrums18=" + base +
           "_T.tlptmp\r\ncrums19=" + base + "_B.tlptmp\r\ncrums20=" + base + "_E.tlptmp\r\n";
}
// Three picture entries under a pics/ folder, whose one-letter contents are "T", "B" and "E".
QList<ZipEntry> pictures(const QByteArray &base, const QByteArray &ext)
{
    return {{"pics/" + base + "_T" + ext, "T"},
            {"pics/" + base + "_B" + ext, "B"},
            {"pics/" + base + "_E" + ext, "E"}};
}

} // namespace

class tst_ZippedProjects : public QObject
{
    Q_OBJECT

    struct Setup
    {
        BringoverFixture f;
        ZipView view;
        // Declared before zipped, which is built from it; members are constructed in declaration
        // order.
        ZipExtractor extractor;
        ZippedProjects zipped{extractor};
        Setup()
        {
            // The view and the zipped seam are attached before the zipped kind is chosen.
            f.core->setView(&view);
            f.core->setZippedSeam(&zipped);
            f.core->chooseKind(ImporterKinds::ZippedProjects);
            // Target folders for both project kinds, where the extracted files are converted to.
            QDir().mkpath(f.path("CaseProjects"));
            QDir().mkpath(f.path("Templates"));
        }
    };

private Q_SLOTS:
    // Both archives extracted flat, each project converted by its kind, the archives
    // deleted with "Delete zipped on convert", and the zipped kind chosen again.
    void extractsConvertsAndDeletes()
    {
        Setup s;
        auto &f = s.f;
        // Entries sit in subfolders, yet the checks below expect them flat in CaseProjects.
        QList<ZipEntry> first{{"proj/one.CDL", caseProject("one")}};
        first << pictures("one", ".tlp");
        // An entry path that climbs out with "..\" still ends up only in Templates.
        QList<ZipEntry> second{{"..\\tmpl\\two.QMX", templateProject("two")}};
        second << pictures("two", ".tlptmp");
        QVERIFY(makeZip(f.importPath("a.CTZ"), first));
        QVERIFY(makeZip(f.importPath("b.ctz"), second));
        f.core->AutoSave = true;
        // This flag is the "Delete zipped on convert" choice; uncheckedDeleteKeepsTheArchives runs
        // with it off.
        f.core->autoIPDZChecked = true;

        f.core->ConvertSelected(f.core->selectAll());

        // One progress text per archive, in order. The extension matches whatever its case.
        QCOMPARE(s.view.texts.mid(0, 2),
                 (QStringList{"UnZipping........a.CTZ", "UnZipping........b.ctz"}));
        QVERIFY(s.view.texts.contains(ZippedProjects::standByText()));
        // The last progress report covers the whole total.
        QCOMPARE(s.view.lastDone, s.view.lastTotal);
        QCOMPARE(s.view.events.first(), QStringLiteral("started"));
        QCOMPARE(s.view.events.last(), QStringLiteral("ended"));
        QVERIFY(s.view.events.contains("zip hidden"));
        QVERIFY(!f.exists("Import/a.CTZ"));
        QVERIFY(!f.exists("Import/b.ctz"));
        for (const char *p :
             {"CaseProjects/one.CDL", "CaseProjects/one_T.tlp", "CaseProjects/one_B.tlp",
              "CaseProjects/one_E.tlp", "Templates/two.QMX", "Templates/two_T.tlptmp",
              "Templates/two_E.tlptmp"})
            QVERIFY2(f.exists(p), p);
        // The picture references inside the converted projects are rewritten to their new folders.
        QVERIFY(f.get("CaseProjects/one.CDL").contains("/CaseProjects/one_B.tlp"));
        QVERIFY(f.get("Templates/two.QMX").contains("/Templates/two_T.tlptmp"));
        // Import is left empty, with no hidden leftovers.
        QCOMPARE(QDir(f.path("Import")).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(f.core->ProjectKind, int(ImporterKinds::ZippedProjects));
        QCOMPARE(f.core->currentRow().k, int(ImporterKinds::ZippedProjects));
        QCOMPARE(s.view.progress.last(), qMakePair(2, 2));
    }

    // The first failing archive stops the extraction: it is logged and reported, it and
    // the archives after it stay untouched, and what it wrote before the failure is
    // still converted.
    void firstFailureStops()
    {
        Setup s;
        auto &f = s.f;
        // A marker to find this entry's stored bytes in the archive.
        const QByteArray good = "GOODDATA-GOODDATA-GOODDATA";
        QList<ZipEntry> damaged{{"one.CDL", caseProject("one")}};
        damaged << pictures("one", ".tlp");
        damaged << ZipEntry{"old.tlp", good, ZipEntry::File, true};
        QVERIFY(makeZip(f.importPath("a.CTZ"), damaged));
        QByteArray bytes = readAll(f.importPath("a.CTZ"));
        // Changes one byte inside the entry's data so that its check fails on extraction.
        bytes[bytes.indexOf(good) + 2] = 'X';
        QVERIFY(writeAll(f.importPath("a.CTZ"), bytes));
        QVERIFY(makeZip(f.importPath("b.CTZ"), {{"two.CDL", caseProject("two")}}));
        // A file already in Import with the same name as the damaged entry. It keeps its "OLD"
        // content after the failure.
        f.put("Import/old.tlp", "OLD");
        f.core->AutoSave = true;
        f.core->autoIPDZChecked = true;

        f.core->ConvertSelected(f.core->selectAll());

        QCOMPARE(f.get("Import/a.CTZ"), bytes); // kept
        QVERIFY(f.exists("Import/b.CTZ"));
        // Nothing from b.CTZ was extracted, since extraction stopped at a.CTZ.
        QVERIFY(!f.exists("Import/two.CDL"));
        QCOMPARE(f.get("Import/old.tlp"), QByteArray("OLD"));
        QVERIFY(f.exists("CaseProjects/one.CDL"));
        const QStringList &report = f.core->listReport();
        const QString sep = ImporterStrings::separatorLine();
        // The report block is: separator, archive path, the message, the error code line, the
        // description, separator.
        QCOMPARE(report.at(0), sep);
        QCOMPARE(report.at(1), f.importPath("a.CTZ"));
        QCOMPARE(report.at(2), QStringLiteral("Encountered UNZIPPING file"));
        QVERIFY2(report.at(3).startsWith("ERROR: 7(3)"), qPrintable(report.at(3)));
        QCOMPARE(report.at(4), QStringLiteral("CRC error")); // the description as it stands
        QCOMPARE(report.at(5), sep);
        // The failure is also written to Errorlog.dat, together with the name of the step that
        // failed.
        QVERIFY(f.get("Errorlog.dat").contains("ExtractAddedFilesFZip"));
        QVERIFY(f.get("Errorlog.dat").contains("Encountered UNZIPPING file"));
        // No temporary ".bringover-*" files are left in Import.
        QCOMPARE(QDir(f.path("Import")).entryList({".bringover-*"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // Without "Delete zipped on convert" the archives stay in Import after a good run.
    void uncheckedDeleteKeepsTheArchives()
    {
        Setup s;
        auto &f = s.f;
        QVERIFY(makeZip(f.importPath("a.CTZ"), {{"one.CDL", caseProject("one")},
                                                {"one_T.tlp", "T"},
                                                {"one_B.tlp", "B"},
                                                {"d/one_E.tlp", "E"}}));
        const QByteArray archive = readAll(f.importPath("a.CTZ"));
        f.core->AutoSave = true;
        f.core->autoIPDZChecked = false;
        f.core->ConvertSelected(f.core->selectAll());
        QVERIFY(f.exists("CaseProjects/one.CDL"));
        QCOMPARE(f.get("Import/a.CTZ"), archive);
        // The archive is still listed as an Import entry.
        QCOMPARE(f.core->importEntries(), QStringList{"a.CTZ"});
    }

    void unzipArchiveTexts()
    {
        // UnzipArchive returns the failure text, or an empty string on success. A null view is
        // accepted.
        Setup s;
        auto &f = s.f;
        const QString missing = f.importPath("none.CTZ");
        QCOMPARE(s.zipped.UnzipArchive(f.path("Import"), missing, nullptr),
                 missing + "\nFile does not exist.");
        QVERIFY(makeZip(f.importPath("a.CTZ"), {{"x.CDL", "x"}}));
        // With the archive present but the target folder missing, the text names the folder.
        QCOMPARE(s.zipped.UnzipArchive(f.path("Nowhere"), f.importPath("a.CTZ"), nullptr),
                 f.path("Nowhere") + "\nDirectory does not exist.");
        f.put("Import/n.CTZ", "not a zip");
        QCOMPARE(s.zipped.UnzipArchive(f.path("Import"), f.importPath("n.CTZ"), nullptr),
                 f.importPath("n.CTZ") +
                     "\nEncountered UNZIPPING file\nERROR: 19(1)\nNot a zip archive");
        QCOMPARE(s.zipped.UnzipArchive(f.path("Import"), f.importPath("a.CTZ"), &s.view),
                 QString());
        QCOMPARE(f.get("Import/x.CDL"), QByteArray("x"));
    }

    // Deleting in the zipped kind: asked first, then the selected archives go unopened;
    // a folder or a link's target is never deleted.
    void deleteZipped()
    {
        Setup s;
        auto &f = s.f;
        f.put("Import/a.CTZ", "not even a zip");
        f.put("Import/b.CTZ", "kept");
        f.put("outside.txt", "outside");
        // c.CTZ is a link to a file outside Import. Deleting it must remove only the link.
        QVERIFY(QFile::link(f.path("outside.txt"), f.importPath("c.CTZ")));
        auto all = f.core->selectAll();
        QCOMPARE(all.entries, (QStringList{"a.CTZ", "b.CTZ", "c.CTZ"}));
        // Only a.CTZ and c.CTZ are selected; b.CTZ must survive.
        all.selected = {0, 2};
        // Queued answer to the delete confirmation.
        f.prompter.answers = {Prompter::Answer::Yes};
        f.core->DeleteSelected(all);
        QCOMPARE(f.prompter.asked.last().text,
                 QStringLiteral("Delete the file(s) from your Import folder?"));
        QVERIFY(!f.exists("Import/a.CTZ"));
        QVERIFY(f.exists("Import/b.CTZ"));
        QVERIFY(!f.exists("Import/c.CTZ"));
        QCOMPARE(f.get("outside.txt"), QByteArray("outside"));
    }
};

QTEST_GUILESS_MAIN(tst_ZippedProjects)
#include "tst_zippedprojects.moc"
