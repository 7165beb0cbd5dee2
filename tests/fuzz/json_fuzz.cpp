// Arbitrary bytes as JSON text for the reader of stored and received JSON
// (cached rows, day maps, widget data). It must answer a value or nothing,
// never throw; whatever it reads must be written and read back the same.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <cstdlib>

#include "utils/ordered_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto value = ordered_json::readDocument(text)) {
        const QString written = ordered_json::writeValue(*value);
        const auto again = ordered_json::readDocument(written);
        if (!again || ordered_json::writeValue(*again) != written)
            std::abort();
    }
    if (const auto map = ordered_json::readObject(text)) {
        const QString written = ordered_json::write(*map);
        const auto again = ordered_json::readObject(written);
        if (!again || ordered_json::write(*again) != written)
            std::abort();
    }
    return 0;
}
