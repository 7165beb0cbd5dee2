/*
 * Turns relative asset paths into files below one root folder and reads them. loadString() goes
 * through loadBytes(), which looks in the cache first and otherwise asks filePath() for the place;
 * an empty place, like a failed open, ends as an absent result. The cache is keyed by the path as
 * given, so two spellings of one file are held apart.
 */
#include "asset_bundle/asset_bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
AssetBundle *&sharedBundle()
{
    static AssetBundle *bundle = nullptr;
    return bundle;
}
} // namespace

AssetBundle::AssetBundle(QString root) : m_root(QDir::cleanPath(std::move(root))) {}

QString AssetBundle::filePath(const QString &path) const
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return {};
    // The ".." parts are folded before the prefix is compared: under the root "/a/data",
    // "x/../../b" becomes "/a/b" and is refused. The slash in the prefix also refuses "/a/data2".
    const QString full = QDir::cleanPath(m_root + QLatin1Char('/') + path);
    // Asset names come from code, but a ".." must still never leave the folder.
    if (!full.startsWith(m_root + QLatin1Char('/')))
        return {};
    return full;
}

std::optional<QByteArray> AssetBundle::loadBytes(const QString &path)
{
    if (auto it = m_cache.constFind(path); it != m_cache.constEnd())
        return *it;
    const QString full = filePath(path);
    if (full.isEmpty())
        return std::nullopt;
    QFile file(full);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.size() <= kMaxCachedBytes)
        m_cache.insert(path, bytes);
    return bytes;
}

std::optional<QString> AssetBundle::loadString(const QString &path)
{
    auto bytes = loadBytes(path);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

QString AssetBundle::defaultRoot()
{
    const QString overridden = qEnvironmentVariable("MIQVERA_ASSETS_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/app_assets");
}

AssetBundle *AssetBundle::shared() { return sharedBundle(); }
void AssetBundle::setShared(AssetBundle *bundle) { sharedBundle() = bundle; }
