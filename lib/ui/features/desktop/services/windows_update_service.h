#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "maker_site.h"
#include "utils/clock.h"

class HttpClient;
class Preferences;
class UrlLauncher;

// The release information could not be used: the site answered with an
// unexpected status, or the manifest is too large or malformed. The message
// is the sentence to show.
class WindowsUpdateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A published Windows build, as the release manifest describes it.
struct WindowsRelease {
    QString version;
    qint64 build = 0;
    QUrl installerUrl;
    QString notes;
};

// The version of this installation: its version text and build number.
struct InstalledVersion {
    qint64 build = 0;
    QString version;
};

// Looks for a newer Windows build in the release manifest on the maker's web
// site, at most once a day unless forced, and opens its installer's download
// in the browser. It never downloads or runs anything itself.
class WindowsUpdateService {
public:
    static const QString kLastCheckKey;
    static const QString kCachedReleaseKey;
    static const QString kManifestPath;
    static constexpr qint64 kMaxManifestBytes = 16384;
    static constexpr qint64 kCacheWindowMs = 86400000;

    struct Options {
        MakerSite site = MakerSite::fromBuild();
        std::function<InstalledVersion()> installedVersion = &WindowsUpdateService::buildVersion;
        std::chrono::milliseconds timeout{8000};
    };

    WindowsUpdateService(std::shared_ptr<HttpClient> client, std::shared_ptr<UrlLauncher> launcher,
                         const Clock &clock, Options options);
    virtual ~WindowsUpdateService() = default;

    // The process's service (the build's site, the system clock, the
    // desktop's browser).
    static WindowsUpdateService &instance();

    // The newer release, or nothing when this build is current, the site
    // publishes no manifest, or the cached manifest is not newer. Throws
    // WindowsUpdateError, or HttpError when the site cannot be reached.
    QCoro::Task<std::optional<WindowsRelease>> checkForUpdate(bool force = false);
    // Opens the installer's address in the browser; the launcher's answer.
    QCoro::Task<bool> openInstaller(WindowsRelease release);

    static bool isNewer(const QString &version, qint64 build, const QString &installedVersion, qint64 installedBuild);
    // The release of a manifest's JSON text; throws WindowsUpdateError.
    WindowsRelease releaseFrom(const QByteArray &json) const;
    // This build's version from the build's constants.
    static InstalledVersion buildVersion();
    // A build-number text as a number; 0 when it is not one.
    static qint64 parseBuildNumber(const QString &text);

    const MakerSite &site() const { return m_options.site; }

private:
    std::optional<WindowsRelease> newerOrNothing(const WindowsRelease &release) const;

    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<UrlLauncher> m_launcher;
    const Clock &m_clock;
    Options m_options;
};
