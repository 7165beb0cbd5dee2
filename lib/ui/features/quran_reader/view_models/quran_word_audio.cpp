/*
 * Builds the address of one word's recording from a host, a verse key and the word's position. The
 * host is checked first, then the key and the numbers, and the path is put together last; a failed
 * check returns no address.
 */
#include "ui/features/quran_reader/view_models/quran_word_audio.h"

#include <QStringList>

#include "http/http_client.h"

namespace quran_word_audio_detail {

// Pads with zeros to at least three digits and never cuts: 7 becomes "007", 1234 stays "1234".
QString wordAudioNumber(qint64 number) { return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')); }

} // namespace quran_word_audio_detail

std::optional<QUrl> wordAudioUrl(const QUrl &host, const QString &verseKey, qint64 position, bool allowLoopbackHttp)
{
    using quran_word_audio_detail::wordAudioNumber;
    if (!host.isValid() || host.host().isEmpty() || !HttpClient::isPermitted(host, allowLoopbackHttp))
        return std::nullopt;
    const QStringList parts = verseKey.split(QLatin1Char(':'));
    // Exactly one colon is required: "2" and "2:255:3" are both refused.
    if (parts.size() != 2)
        return std::nullopt;
    bool chapterOk = false;
    bool ayahOk = false;
    const qint64 chapter = parts[0].toLongLong(&chapterOk);
    const qint64 ayah = parts[1].toLongLong(&ayahOk);
    // Only non-negative whole numbers reach the path, so it cannot be steered elsewhere.
    if (!chapterOk || !ayahOk || chapter < 0 || ayah < 0 || position < 0)
        return std::nullopt;
    QUrl url = host;
    QString base = host.path();
    // Drops a trailing slash so that joining "/wbw/" does not double it.
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // With a host path of "/audio/", key "2:255" and position 3, the path is
    // "/audio/wbw/002_255_003.mp3".
    url.setPath(base + QStringLiteral("/wbw/") + wordAudioNumber(chapter) + QLatin1Char('_') + wordAudioNumber(ayah) +
                QLatin1Char('_') + wordAudioNumber(position) + QStringLiteral(".mp3"));
    // The copy of the host may carry a query or fragment, which must not end up on the file's
    // address.
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}
