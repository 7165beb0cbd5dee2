/*
 * Copies a name without its direction controls. Each control is a single UTF-16 unit outside the
 * surrogate range, so characters stored as pairs pass through whole.
 */
#include "utils/shown_name.h"

namespace {

bool isDirectionControl(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString withoutDirectionControls(const QString &name)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        if (!isDirectionControl(c.unicode()))
            shown += c;
    }
    return shown;
}
