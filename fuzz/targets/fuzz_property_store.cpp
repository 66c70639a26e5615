// The property store a host keeps in its saved document (Kestrel::PropertyStore) on any
// bytes: a store it takes is saved and loaded again unchanged; bytes it refuses leave
// the store as it was.
#include "FuzzCheck.h"
#include "Kestrel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Kestrel::PropertyStore store;
    store.set(QStringLiteral("Caption"), QStringLiteral("before"));
    const QByteArray before = store.save();
    if (!store.load(bytes)) {
        FUZZ_CHECK(store.save() == before);
        return 0;
    }
    const QByteArray saved = store.save();
    Kestrel::PropertyStore again;
    FUZZ_CHECK(again.load(saved));
    FUZZ_CHECK(again.names() == store.names());
    FUZZ_CHECK(again.save() == saved);
    return 0;
}
