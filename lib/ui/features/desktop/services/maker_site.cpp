#include "maker_site.h"

MakerSite MakerSite::fromBuild()
{
    QUrl base;
    base.setScheme(QStringLiteral("https"));
    base.setHost(QStringLiteral(MIQVERA_MAKER_SITE_HOST));
    return MakerSite(base);
}

MakerSite::MakerSite(QUrl base) : m_base(std::move(base)) {}

QUrl MakerSite::url(const QString &path) const
{
    QUrl url = m_base;
    url.setPath(path);
    return url;
}

bool MakerSite::isSiteHost(const QString &host) const
{
    const QString site = m_base.host().toLower();
    const QString candidate = host.toLower();
    return !site.isEmpty() && (candidate == site || candidate == QStringLiteral("www.") + site);
}
