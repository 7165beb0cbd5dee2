/*
 * Parses the verse lists from JSON and picks one verse per calendar day by taking the day's index
 * modulo the list's length. Bytes flow from the asset bundle through fromAssets and fromJson into
 * a set that shared() builds once and keeps for the process.
 */
#include "window_ayahs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "asset_bundle/asset_bundle.h"

namespace {

// Each list holds at most this many verses.
constexpr qsizetype kMaxPerList = 32;

QList<WindowAyah> readList(const QJsonValue &value)
{
    QList<WindowAyah> list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &item : array) {
        if (list.size() >= kMaxPerList)
            break;
        const QJsonObject object = item.toObject();
        WindowAyah ayah{object.value(QStringLiteral("arabic")).toString(),
                        object.value(QStringLiteral("english")).toString(),
                        object.value(QStringLiteral("label")).toString()};
        // One incomplete verse among those read empties its whole list, while the other lists are
        // kept.
        if (ayah.arabic.isEmpty() || ayah.english.isEmpty() || ayah.label.isEmpty())
            return {};
        list << ayah;
    }
    return list;
}

WindowAyah pick(const QList<WindowAyah> &list, int index)
{
    if (list.isEmpty())
        return {};
    // The list repeats through the year: with four verses, 1 February (index 31) gives verse 3,
    // counted from 0.
    return list[index % list.size()];
}

} // namespace

WindowAyahs WindowAyahs::fromJson(const QByteArray &json)
{
    WindowAyahs ayahs;
    if (json.size() > kMaxAssetBytes)
        return ayahs;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    // The order must follow HomeSkyState, since window() indexes the array with the state's
    // number.
    static const char *const states[] = {"fajr", "dhuhr", "asr", "maghrib", "isha"};
    const QJsonObject window = root.value(QStringLiteral("window")).toObject();
    for (int i = 0; i < 5; ++i)
        ayahs.m_window[i] = readList(window.value(QLatin1String(states[i])));
    ayahs.m_rest = readList(root.value(QStringLiteral("rest")));
    return ayahs;
}

WindowAyahs WindowAyahs::fromAssets(AssetBundle &assets)
{
    const std::optional<QByteArray> bytes = assets.loadBytes(QString::fromLatin1(kAssetPath));
    return bytes ? fromJson(*bytes) : WindowAyahs();
}

const WindowAyahs &WindowAyahs::shared()
{
    static const WindowAyahs ayahs = []() {
        AssetBundle *assets = AssetBundle::shared();
        if (assets)
            return fromAssets(*assets);
        // This bundle lives only for the read; the verses returned hold their own strings.
        AssetBundle fallback(AssetBundle::defaultRoot());
        return fromAssets(fallback);
    }();
    return ayahs;
}

int WindowAyahs::dayIndex(const QDateTime &now)
{
    // The local date counts, whatever zone now carries; 1 March gives 59, or 60 in a leap year.
    return now.toLocalTime().date().dayOfYear() - 1;
}

WindowAyah WindowAyahs::todaysWindowAyah(HomeSkyState state, const QDateTime &now) const
{
    return pick(window(state), dayIndex(now));
}

WindowAyah WindowAyahs::todaysRestAyah(const QDateTime &now) const { return pick(m_rest, dayIndex(now)); }

#include "moc_window_ayahs.cpp"
