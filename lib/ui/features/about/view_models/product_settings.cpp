/*
 * Gathers strings the build defines as macros into one shared, read-only settings object, and
 * reduces a site's URL to the host for display.
 */
#include "ui/features/about/view_models/product_settings.h"

#include <QStringList>

#include "ui/features/desktop/services/maker_site.h"

namespace {

// "initials|name|profile address".
ProductSettings::Maker makerFrom(const char *setting)
{
    // value() gives an empty string for a missing field, so a short setting leaves blanks and
    // cannot read out of range.
    const QStringList parts = QString::fromUtf8(setting).split(QLatin1Char('|'));
    return {parts.value(0), parts.value(1), QUrl(parts.value(2))};
}

} // namespace

const ProductSettings &ProductSettings::fromBuild()
{
    // Built on the first call. The values follow the order of the struct's fields, so both must
    // change together.
    static const ProductSettings settings{
        QStringLiteral(MIQVERA_SUPPORT_EMAIL),
        MakerSite::fromBuild().base(),
        QStringLiteral(MIQVERA_MAKERS_NAME),
        QUrl(QStringLiteral(MIQVERA_MAKERS_CODE_PAGE)),
        QStringLiteral(MIQVERA_CREDITS_NAME),
        QUrl(QStringLiteral(MIQVERA_CREDITS_SITE)),
        QStringLiteral(MIQVERA_ICON_VENDOR_NAME),
        QUrl(QStringLiteral(MIQVERA_ICON_VENDOR_SITE)),
        {makerFrom(MIQVERA_MAKER_ONE), makerFrom(MIQVERA_MAKER_TWO)},
    };
    return settings;
}

QString ProductSettings::bareDomain(const QUrl &site)
{
    // Empty for a URL without a scheme, and then the result is empty too.
    QString host = site.host();
    if (host.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        host.remove(0, 4);
    return host;
}
