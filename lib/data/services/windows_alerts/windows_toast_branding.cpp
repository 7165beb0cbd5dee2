#include "data/services/windows_alerts/windows_toast_branding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

std::optional<QString> WindowsToastBranding::logoPath()
{
    return logoPathIn(QCoreApplication::applicationDirPath());
}

std::optional<QString> WindowsToastBranding::logoPathIn(const QString &executableDir)
{
    // The asset folder the host loads the application's assets from.
    const QStringList parts{QDir::toNativeSeparators(executableDir),
                            QStringLiteral("data"),
                            QStringLiteral("app_assets"),
                            QStringLiteral("assets"),
                            QStringLiteral("logo"),
                            QStringLiteral("toast_logo.png")};
    const QString path = parts.join(QDir::separator());
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

QString WindowsToastBranding::logoUri(const QString &path)
{
    QString slashed = path;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A drive path ("C:/...") gets the slash that starts an absolute URI path.
    if (!slashed.startsWith(QLatin1Char('/')))
        slashed.prepend(QLatin1Char('/'));
    // Besides the unreserved characters a path segment may hold the
    // sub-delimiters, ":" and "@"; everything else is encoded.
    const QByteArray encoded = QUrl::toPercentEncoding(slashed, QByteArrayLiteral("/:@!$&'()*+,;="));
    return QStringLiteral("file://") + QString::fromLatin1(encoded);
}
