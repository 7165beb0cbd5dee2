#pragma once

#include <QString>
#include <QUrl>

// The maker's web site: where the release manifest, the support status and
// the support page live. Its host is a setting of the build.
class MakerSite {
public:
    // https and the build's host.
    static MakerSite fromBuild();
    // A site at another base address (tests: a loopback server).
    explicit MakerSite(QUrl base);

    const QUrl &base() const { return m_base; }
    QString host() const { return m_base.host(); }
    // The base address with the path.
    QUrl url(const QString &path) const;
    // The site's host, bare or with the www label in front (case ignored).
    bool isSiteHost(const QString &host) const;

private:
    QUrl m_base;
};
