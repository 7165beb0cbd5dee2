/*
 * Builds the closing lines of a share text around one process-wide listing address, trimmed when
 * set, so that blanks alone count as no listing.
 */
#include "data/services/sharing/share_signature.h"

namespace {

QString &listing()
{
    static QString url;
    return url;
}

} // namespace

void ShareSignature::setStoreListingUrl(const QString &url) { listing() = url.trimmed(); }

QString ShareSignature::storeListingUrl() { return listing(); }

QString ShareSignature::text()
{
    QString text = QStringLiteral("From Miqvera - your companion for prayer, du'a, and dhikr.\n");
    if (!listing().isEmpty())
        text += QStringLiteral("Get it here: ") + listing() + QLatin1Char('\n');
    return text;
}
