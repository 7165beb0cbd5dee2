// Which share sheet the running edition uses: kept apart from the sheets
// themselves, which know nothing of each other's editions.

#include "data/services/sharing/phone_share_sheet.h"
#include "data/services/sharing/share_sheet.h"
#include "utils/edition.h"

namespace {
ShareSheet *&overridden()
{
    static ShareSheet *sheet = nullptr;
    return sheet;
}
} // namespace

ShareSheet &ShareSheet::platform()
{
    static ClipboardShareSheet clipboard;
    static PhoneShareSheet phone;
    if (overridden())
        return *overridden();
    if (isDesktopEdition())
        return clipboard;
    return phone;
}

void ShareSheet::setPlatformForTests(ShareSheet *sheet) { overridden() = sheet; }
