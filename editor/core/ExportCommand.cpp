/*
 * Command-line export: runExport reads a track card file whole and parses it, and runTracks builds
 * a new document in the default theme's look from track sources. Both hand the document to
 * writeOutput, which picks the form by the output's ending: a PDF page or a PNG preview drawn by
 * the card painter, or else the track card bytes. Display options the document lacks come from the
 * stored theme. Each form ends in one whole-file write, and errors go to err as text and to the
 * caller as exit status 1 or 2.
 */
#include "ExportCommand.h"

#include "BackgroundTiles.h"
#include "CardPainter.h"
#include "CrdxFormat.h"
#include "FileLayer.h"
#include "InstallFolder.h"
#include "SuiteSettings.h"
#include "ThemeSettings.h"
#include "TrackSources.h"

#include <QBuffer>
#include <QPdfWriter>

#include <algorithm>

namespace {
// The default theme's display options that a document does not hold.
struct ThemeDisplay
{
    bool showLastItemMarker = true; // ISL8
    bool addBackground = false;     // ISL12
    QImage tile;
};

ThemeDisplay readThemeDisplay(const SuiteSettings &settings, const InstallFolder &folder)
{
    const Theme theme = readTheme(settings);
    ThemeDisplay t;
    t.showLastItemMarker = theme.showLastItemMarker;
    t.addBackground = theme.addBackground;
    // The tile is only loaded when the background is used; otherwise it stays a null image.
    if (t.addBackground) {
        // The tile the editor starts with: the default tile file when the theme names it
        // and it exists, else the built-in tile of ISL13 (also when the file is unreadable).
        t.tile = Tiles::themeTile(theme, folder).picture;
        if (t.tile.isNull())
            t.tile = Tiles::builtIn(theme.tileNumber);
    }
    return t;
}

// Records the failure for the later error message and stops drawing at the first failed step.
StepAnswer abortOnFailure(CardError &failure, const CardError &e)
{
    failure = e;
    return StepAnswer::Abort;
}

bool endsWith(const QString &path, const char *ending)
{
    return path.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}
} // namespace

namespace {
// Writes document to output by its ending; 0, or 1 when output cannot be written.
int writeOutput(const TableListDocument &document, const QString &output, QTextStream &err,
                const SuiteSettings &settings, const InstallFolder &folder)
{
    QByteArray bytes;
    const bool pdf = endsWith(output, ".pdf");
    const bool png = endsWith(output, ".png");
    if (pdf || png) {
        const ThemeDisplay theme = readThemeDisplay(settings, folder);
        CardLook look;
        look.document = document;
        look.addBackground = theme.addBackground;
        look.tile = theme.tile;
        CardError failure;
        // Captures failure by reference so the message below can name the failed step's error
        // number and description.
        const StepFailureHandler onFailure = [&failure](const CardError &e) {
            return abortOnFailure(failure, e);
        };
        bool drawn = false;
        if (pdf) {
            // The page is drawn into a buffer in memory, and nothing reaches the output file until
            // the final write, so a failed drawing leaves that file untouched.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            preparePdfWriter(writer);
            writer.setCreator(QStringLiteral("Trkcrd"));
            drawn = printCardPage(writer, look, onFailure) == PageOutcome::Sent;
        } else {
            // PNG draws the preview picture; the marker goes onto that picture before encoding,
            // and only when the theme shows it.
            PreviewDrawing d = drawPreview(look, onFailure);
            drawn = d.drawn;
            if (drawn) {
                if (theme.showLastItemMarker)
                    drawLastItemMarker(d.picScalPre, markerPixel(d.Line1));
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                // An encoding failure has no CardError, so it gets its own message and returns at
                // once.
                if (!d.picScalPre.save(&buffer, "PNG")) {
                    err << output << ": cannot be written: the picture cannot be encoded"
                        << Qt::endl;
                    return 1;
                }
            }
        }
        if (!drawn) {
            err << output << ": cannot be written: Error " << failure.number << ": "
                << failure.description << Qt::endl;
            return 1;
        }
    } else {
        // Any other ending writes the track card format. A refusal names the font name or the
        // 1-based item (refusedItem 2 prints "item 3"), with either a double quote or the listed
        // characters Windows-1252 lacks as the cause.
        const Crdx::WriteResult crdx = Crdx::write(document);
        if (!crdx.ok) {
            err << output << ": cannot be written: "
                << (crdx.refusedFontName ? QStringLiteral("the font name")
                                         : QStringLiteral("item %1").arg(crdx.refusedItem + 1))
                << (crdx.lackingCharacters.isEmpty()
                        ? QStringLiteral(" contains a double quote")
                        : QStringLiteral(" contains characters Windows-1252 lacks: ") +
                              crdx.lackingCharacters.join(QLatin1Char(' ')))
                << Qt::endl;
            return 1;
        }
        bytes = crdx.bytes;
    }

    const FileLayer::WriteResult w = FileLayer::writeWholeFile(output, bytes);
    if (!w.ok) {
        err << output << ": cannot be written: " << w.error << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace

int runExport(const QString &input, const QString &output, QTextStream &err,
              const SuiteSettings &settings, const InstallFolder &folder)
{
    // A failure to read the file itself is reported as record 1, so every read error names a
    // record.
    const FileLayer::ReadResult file = FileLayer::readWholeFile(input);
    if (!file.ok) {
        err << input << ": stopped reading at record 1: " << file.error << Qt::endl;
        return 2;
    }
    const Crdx::ReadResult doc = Crdx::read(file.bytes);
    // An incomplete parse exits with 2 before anything is written, even though part of the
    // document was read.
    if (!doc.complete) {
        err << input << ": stopped reading at record " << doc.failedRecord << ": " << doc.reason
            << Qt::endl;
        return 2;
    }

    return writeOutput(doc.document, output, err, settings, folder);
}

int runExport(const QString &input, const QString &output, QTextStream &err)
{
    return runExport(input, output, err, SuiteSettings::userStore(),
                     InstallFolder::ofRunningProgram());
}

int runTracks(const QStringList &sources, const QString &output, QTextStream &err,
              const SuiteSettings &settings, const InstallFolder &folder)
{
    const TrackSources::Collected tracks = TrackSources::collect(sources, cdItemLayout(settings));
    const QString message = tracks.message();
    // The collector's message is printed but does not stop the run.
    if (!message.isEmpty())
        err << message << Qt::endl;
    // Only an empty item list stops it, with exit 2 before any write, naming all the sources
    // joined by commas.
    if (tracks.items.isEmpty()) {
        err << sources.join(QStringLiteral(", ")) << ": no track found" << Qt::endl;
        return 2;
    }
    const Theme theme = readTheme(settings);
    TableListDocument d;
    d.fontName = theme.fontName;
    d.bold = theme.bold;
    d.italic = theme.italic;
    d.underline = theme.underline;
    // The theme's font size is clamped to 5 to 24 points, so a stored 30 becomes 24; the other
    // fields are taken as read.
    d.fontSize =
        std::clamp(theme.fontSize, TableListDocument::MinFontSize, TableListDocument::MaxFontSize);
    d.fontColor = theme.fontColor;
    d.backgroundColor = theme.backgroundColor;
    d.showSplitLine = theme.showSplitLine;
    d.leftOffset = theme.leftOffset;
    d.verticalSpacing = theme.verticalSpacing;
    d.items = tracks.items;
    return writeOutput(d, output, err, settings, folder);
}

int cdItemLayout(const SuiteSettings &settings)
{
    // Any whole nonzero number means layout 1, while a missing, unparsable or zero value means 0:
    // "2" gives 1 and "x" gives 0.
    const auto layout = parseWholeNumber(settings.GetSuiteSetting(
        SuiteSettings::CommonSection, QStringLiteral("ISLCDMAT"), QStringLiteral("0")));
    return layout && *layout != 0 ? 1 : 0;
}
