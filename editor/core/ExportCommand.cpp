#include "ExportCommand.h"

#include "CardPainter.h"
#include "CrdxFormat.h"
#include "FileLayer.h"
#include "InstallFolder.h"
#include "SuiteSettings.h"

#include <QBuffer>
#include <QPdfWriter>

namespace {
// The default theme's display options that a document does not hold.
struct ThemeDisplay
{
    bool showLastItemMarker = true; // ISL8
    bool addBackground = false;     // ISL12
    QImage tile;
};

// A theme truth value: "True"/"False" or a number from 0 to 1; anything else the default.
bool themeTruth(const SuiteSettings &settings, const QString &key, bool defaultValue)
{
    const QString text = settings.GetSuiteSetting(QStringLiteral("CColors"), key);
    if (const std::optional<qint64> n = parseWholeNumber(text))
        return (*n == 0 || *n == 1) ? *n == 1 : defaultValue;
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
}

qint64 themeNumber(const SuiteSettings &settings, const QString &key, qint64 low, qint64 high,
                   qint64 defaultValue)
{
    const std::optional<qint64> n =
        parseWholeNumber(settings.GetSuiteSetting(QStringLiteral("CColors"), key));
    return (n && *n >= low && *n <= high) ? *n : defaultValue;
}

ThemeDisplay readThemeDisplay(const SuiteSettings &settings, const InstallFolder &folder)
{
    ThemeDisplay t;
    t.showLastItemMarker = themeTruth(settings, QStringLiteral("ISL8"), true);
    t.addBackground = themeNumber(settings, QStringLiteral("ISL12"), 0, 1, 0) == 1;
    // The tile: the default tile file when the theme names it and it exists. The built-in
    // tiles are not part of the export yet; without a tile the background colour is used.
    const QString dilt = folder.entry(QStringLiteral("Pictures\\DILT.itl"));
    if (t.addBackground && themeNumber(settings, QStringLiteral("ISL14"), 0, 1, 0) == 1 &&
        FileOrFolderExists(dilt))
        t.tile = QImage(dilt);
    return t;
}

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

int runExport(const QString &input, const QString &output, QTextStream &err,
              const SuiteSettings &settings, const InstallFolder &folder)
{
    const FileLayer::ReadResult file = FileLayer::readWholeFile(input);
    if (!file.ok) {
        err << input << ": stopped reading at record 1: " << file.error << Qt::endl;
        return 2;
    }
    const Crdx::ReadResult doc = Crdx::read(file.bytes);
    if (!doc.complete) {
        err << input << ": stopped reading at record " << doc.failedRecord << ": " << doc.reason
            << Qt::endl;
        return 2;
    }

    QByteArray bytes;
    const bool pdf = endsWith(output, ".pdf");
    const bool png = endsWith(output, ".png");
    if (pdf || png) {
        const ThemeDisplay theme = readThemeDisplay(settings, folder);
        CardLook look;
        look.document = doc.document;
        look.addBackground = theme.addBackground;
        look.tile = theme.tile;
        CardError failure;
        const StepFailureHandler onFailure = [&failure](const CardError &e) {
            return abortOnFailure(failure, e);
        };
        bool drawn = false;
        if (pdf) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            preparePdfWriter(writer);
            writer.setCreator(QStringLiteral("Trkcrd"));
            drawn = printCardPage(writer, look, onFailure) == PageOutcome::Sent;
        } else {
            PreviewDrawing d = drawPreview(look, onFailure);
            drawn = d.drawn;
            if (drawn) {
                if (theme.showLastItemMarker)
                    drawLastItemMarker(d.picScalPre, markerPixel(d.Line1));
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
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
        const Crdx::WriteResult crdx = Crdx::write(doc.document);
        if (!crdx.ok) {
            err << output << ": cannot be written: "
                << (crdx.refusedFontName ? QStringLiteral("the font name")
                                         : QStringLiteral("item %1").arg(crdx.refusedItem + 1))
                << " contains a double quote" << Qt::endl;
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

int runExport(const QString &input, const QString &output, QTextStream &err)
{
    return runExport(input, output, err, SuiteSettings::userStore(),
                     InstallFolder::ofRunningProgram());
}
