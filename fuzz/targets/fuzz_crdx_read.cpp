// The track card file reader (*.crdx) on any bytes: it never crashes, every number it
// takes lies in its range, and it says where it stopped.
#include "CrdxFormat.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Crdx::ReadResult r = Crdx::read(bytes);
    const TableListDocument &d = r.document;
    using D = TableListDocument;
    FUZZ_CHECK(d.fontSize >= D::MinFontSize && d.fontSize <= D::MaxFontSize);
    FUZZ_CHECK(d.leftOffset >= D::MinLeftOffset && d.leftOffset <= D::MaxLeftOffset);
    FUZZ_CHECK(d.verticalSpacing >= D::MinSpacing && d.verticalSpacing <= D::MaxSpacing);
    FUZZ_CHECK(d.fontColor >= 0 && d.fontColor <= D::MaxColor);
    FUZZ_CHECK(d.backgroundColor >= 0 && d.backgroundColor <= D::MaxColor);
    FUZZ_CHECK(r.complete == (r.failedRecord == 0));
    FUZZ_CHECK(r.complete || r.recordsRead < r.failedRecord);
    if (r.complete)
        FUZZ_CHECK(r.recordsRead == Crdx::BackgroundColorRecord + d.items.size());
    return 0;
}
