/*
 * Fetches the release manifest, validates it, compares it with the installed version and remembers
 * it in the preferences. A check inside the cache window reads the stored manifest instead of the
 * network, but passes it through the same validation and comparison. The stored text and the time
 * of the check belong together and are written only after a manifest has passed validation.
 * Opening the installer is a separate call that takes the release a check returned.
 */
#include "windows_update_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <simdjson.h>

#include "data/services/url_launcher.h"
#include "http/http_client.h"
#include "preferences/preferences.h"
#include "utils/shared_stores.h"

const QString WindowsUpdateService::kLastCheckKey = QStringLiteral("windows_update_last_check_ms");
const QString WindowsUpdateService::kCachedReleaseKey = QStringLiteral("windows_update_cached_release");
const QString WindowsUpdateService::kManifestPath = QStringLiteral("/updates/windows/stable.json");

namespace {

const char *const kInvalid = "Invalid Windows release information.";
const char *const kTooLarge = "Windows release information is too large.";

// A run of ASCII digits as a number; nothing when it is empty, holds anything
// else or does not fit.
std::optional<qint64> strictNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // The pattern sets no length limit, so the conversion has to catch overflow:
    // 9223372036854775808 is all digits but one too large for qint64.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// An installed version part: surrounding spaces and a sign are tolerated, as
// the platform's version texts may carry them; anything else is missing.
std::optional<qint64> lenientNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Whether every "build" of the manifest is written as a whole number that
// fits a signed 64-bit integer. Qt's reader turns 12.0 into 12, so the
// written form is read with a reader that keeps it.
bool buildIsWrittenAsInteger(const QByteArray &bytes)
{
    try {
        // The parser owns the memory that the parsed object points into, so it must outlive the
        // loop below.
        simdjson::dom::parser parser;
        simdjson::dom::object object;
        if (parser.parse(bytes.constData(), size_t(bytes.size())).get_object().get(object))
            return false;
        bool seen = false;
        // The loop goes on after the first match, so with a repeated "build" key each occurrence
        // has to pass. For example, 12 is INT64, while 12.0 is a double and 9223372036854775808 is
        // unsigned; both of these are refused.
        for (const auto field : object) {
            if (field.key != "build")
                continue;
            seen = true;
            if (field.value.type() != simdjson::dom::element_type::INT64)
                return false;
        }
        // A manifest without "build" counts as malformed too.
        return seen;
    } catch (...) {
        return false;
    }
}

// Accepts only a JSON object at the top level; an array or a syntax error throws the same error as
// a bad field.
QJsonObject decodeObject(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw WindowsUpdateError(kInvalid);
    return document.object();
}

} // namespace

// The clock is kept by reference, so it must outlive the service; the client and the launcher are
// shared.
WindowsUpdateService::WindowsUpdateService(std::shared_ptr<HttpClient> client, std::shared_ptr<UrlLauncher> launcher,
                                           const Clock &clock, Options options)
    : m_client(std::move(client)), m_launcher(std::move(launcher)), m_clock(clock), m_options(std::move(options))
{
}

WindowsUpdateService &WindowsUpdateService::instance()
{
    // Built on first use and kept until the process ends.
    static WindowsUpdateService service(std::make_shared<HttpClient>(), std::make_shared<DesktopUrlLauncher>(),
                                        SystemClock::instance(), Options());
    return service;
}

InstalledVersion WindowsUpdateService::buildVersion()
{
    return {parseBuildNumber(QStringLiteral(MIQVERA_BUILD_NUMBER)), QStringLiteral(MIQVERA_VERSION)};
}

qint64 WindowsUpdateService::parseBuildNumber(const QString &text)
{
    // With 0 as the fallback, a release of the same version with any build above 0 counts as
    // newer.
    return lenientNumber(text).value_or(0);
}

QCoro::Task<std::optional<WindowsRelease>> WindowsUpdateService::checkForUpdate(bool force)
{
    Preferences &preferences = sharedPreferences();
    // Taken before the request and stored after it, so the cache window runs from the start of the
    // check and not from the answer.
    const qint64 now = m_clock.now().toMSecsSinceEpoch();

    const std::optional<qint64> lastCheck = preferences.getInt(kLastCheckKey);
    // A clock set back before the last check asks the site again.
    if (!force && lastCheck && now >= *lastCheck && now - *lastCheck < kCacheWindowMs) {
        const std::optional<QString> cached = preferences.getString(kCachedReleaseKey);
        if (!cached)
            co_return std::nullopt;
        // The comparison is repeated on each cached answer, so once the release is installed the
        // stored manifest stops being offered. A stored text that no longer validates throws, just
        // as a fresh one would.
        co_return newerOrNothing(releaseFrom(cached->toUtf8()));
    }

    HttpRequest request;
    request.url = m_options.site.url(kManifestPath);
    request.headers.append(std::make_pair(QByteArray("Accept"), QByteArray("application/json")));
    request.maxResponseBytes = kMaxManifestBytes;
    request.deadline = m_options.timeout;
    // The client is shared with the caller's context; keep it alive.
    const std::shared_ptr<HttpClient> client = m_client;
    HttpResponse response;
    bool tooLarge = false;
    try {
        auto sending = client->send(std::move(request));
        response = co_await sending;
    } catch (const HttpSizeError &error) {
        // The status decides first: a large error page is still that error.
        response.status = error.status();
        tooLarge = true;
    }

    // Returns before anything is stored, so the next check asks the site again instead of waiting
    // out the window. The throws below leave the stored values alone in the same way.
    if (response.status == 404)
        co_return std::nullopt;
    if (response.status != 200)
        throw WindowsUpdateError("Update information is unavailable (" + std::to_string(response.status) + ").");
    // The size is tested again on the received body, before any of it is parsed.
    if (tooLarge || response.body.size() > kMaxManifestBytes)
        throw WindowsUpdateError(kTooLarge);

    // Validation comes before storing: a malformed manifest throws here and the previously cached
    // one survives.
    const WindowsRelease release = releaseFrom(response.body);
    // The whole object is stored, not just the fields read here, so that a cached check can run it
    // through releaseFrom again.
    const QString encoded =
        QString::fromUtf8(QJsonDocument(decodeObject(response.body)).toJson(QJsonDocument::Compact));
    // The manifest goes first and the time second. If the first write fails, the time is not
    // touched, so no new window starts without its manifest.
    if (!preferences.setString(kCachedReleaseKey, encoded) || !preferences.setInt(kLastCheckKey, now))
        throw std::runtime_error("the release information could not be stored");
    co_return newerOrNothing(release);
}

QCoro::Task<bool> WindowsUpdateService::openInstaller(WindowsRelease release)
{
    // The release is taken by value, so the coroutine owns the address it opens.
    co_return m_launcher->openExternal(release.installerUrl);
}

std::optional<WindowsRelease> WindowsUpdateService::newerOrNothing(const WindowsRelease &release) const
{
    // Asked at each comparison, so a replaced version function takes effect without a new service.
    const InstalledVersion installed = m_options.installedVersion();
    if (isNewer(release.version, release.build, installed.version, installed.build))
        return release;
    return std::nullopt;
}

// Fills a release field by field and throws at the first bad one, so a caller never gets a partly
// filled release.
WindowsRelease WindowsUpdateService::releaseFrom(const QByteArray &json) const
{
    const QJsonObject manifest = decodeObject(json);
    WindowsRelease release;

    const QJsonValue version = manifest.value(QStringLiteral("version"));
    // A value that is not a string reads as empty text here and splits into one part, which the
    // check below refuses.
    const QStringList parts = version.toString().split(QLatin1Char('.'));
    if (!version.isString() || parts.size() != 3)
        throw WindowsUpdateError(kInvalid);
    for (const QString &part : parts) {
        // A part too large for its integer cannot be compared.
        if (!strictNumber(part))
            throw WindowsUpdateError(kInvalid);
    }
    release.version = version.toString();

    // Whole numbers keep their integer form through the JSON reader; 12.0 or
    // a number too large for an integer arrives as a double.
    const QVariant build = manifest.value(QStringLiteral("build")).toVariant();
    // Both readers must agree: the first judges how the number is written, the second that Qt kept
    // it as an integer. Zero is allowed, negative builds are not.
    if (!buildIsWrittenAsInteger(json) || build.typeId() != QMetaType::LongLong || build.toLongLong() < 0)
        throw WindowsUpdateError(kInvalid);
    release.build = build.toLongLong();

    const QJsonValue installer = manifest.value(QStringLiteral("installer_url"));
    // A missing or null address becomes empty text, which is not a valid URL and is refused below
    // with the rest.
    const QString installerText = installer.isUndefined() || installer.isNull() ? QString()
                                  : installer.isString() ? installer.toString()
                                                         : installer.toVariant().toString();
    const QUrl installerUrl(installerText, QUrl::StrictMode);
    // The address is later handed to the browser, so it must use https and a host that the
    // configured site recognises as its own.
    if (!installerUrl.isValid() || installerUrl.scheme() != QLatin1String("https")
        || !m_options.site.isSiteHost(installerUrl.host()))
        throw WindowsUpdateError(kInvalid);
    release.installerUrl = installerUrl;

    // Notes are optional: missing or null leaves them empty, while any other type that is not text
    // rejects the whole manifest.
    const QJsonValue notes = manifest.value(QStringLiteral("notes"));
    if (notes.isString())
        release.notes = notes.toString().trimmed();
    else if (!notes.isUndefined() && !notes.isNull())
        throw WindowsUpdateError(kInvalid);
    return release;
}

// Compares numerically, part by part, with the build as the tie-breaker: 1.10.0 is newer than
// 1.9.9 because 10 > 9, and 2.0.0 build 15 is newer than 2.0.0 build 14.
bool WindowsUpdateService::isNewer(const QString &version, qint64 build, const QString &installedVersion,
                                   qint64 installedBuild)
{
    const QStringList releaseParts = version.split(QLatin1Char('.'));
    const QStringList installedParts = installedVersion.split(QLatin1Char('.'));
    // Versions that cannot be compared count as not newer, so no update is offered for them.
    if (releaseParts.size() != 3 || installedParts.size() != 3)
        return false;
    qint64 release[3];
    qint64 installed[3];
    // All three parts are read before any is compared, so an unreadable last part gives false even
    // when the first parts already differ.
    for (int i = 0; i < 3; ++i) {
        const std::optional<qint64> releasePart = strictNumber(releaseParts[i]);
        // An installed part that is not a number, or overflows, is missing.
        const std::optional<qint64> installedPart = lenientNumber(installedParts[i]);
        if (!releasePart || !installedPart)
            return false;
        release[i] = *releasePart;
        installed[i] = *installedPart;
    }
    // The first differing part decides; later parts and the build no longer matter.
    for (int i = 0; i < 3; ++i) {
        if (release[i] != installed[i])
            return release[i] > installed[i];
    }
    return build > installedBuild;
}
