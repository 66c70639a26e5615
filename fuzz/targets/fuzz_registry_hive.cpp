// The registry hive file reader on any bytes: a hive it takes is written back and read
// again unchanged.
#include "FuzzCheck.h"
#include "RegistryTree.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto tree = RegistryTree::fromJson(bytes, &error);
    if (!tree) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    const QByteArray json = tree->toJson();
    const auto again = RegistryTree::fromJson(json);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->toJson() == json);
    return 0;
}
