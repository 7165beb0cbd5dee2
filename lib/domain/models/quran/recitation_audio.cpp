/*
 * Builds a chapter's audio description from parsed JSON, from the file through its verse timings
 * down to the word segments. Each level checks the kind of its elements before handing them down,
 * and one wrong element throws and fails the whole file. Words without timing are kept as segments
 * with start and end -1, and validSegments filters them out when asked.
 */
#include "domain/models/quran/recitation_audio.h"

#include "domain/models/quran/quran_record_errors.h"

namespace {

qint64 truncatedNumber(const QVariant &value)
{
    // Fractions are cut, not refused, unlike in the integer fields of the same JSON: 1200.7
    // becomes 1200.
    if (const std::optional<qint64> number = quran_fields::wholeNumber(value, quran_fields::Fraction::Truncate))
        return *number;
    throw QuranRecordTypeError("an audio segment holds something other than a number");
}

QVariantMap mapElement(const QVariant &value, const char *what)
{
    if (value.metaType().id() != QMetaType::QVariantMap)
        throw QuranRecordTypeError(std::string(what) + " is not a map");
    return value.toMap();
}

} // namespace

AudioSegment AudioSegment::fromList(const QVariantList &list)
{
    QList<qint64> numbers;
    numbers.reserve(list.size());
    // Every element is converted before the length is looked at, so a text throws even in a list
    // that is too short or beyond the third place.
    for (const QVariant &element : list)
        numbers << truncatedNumber(element);
    // [3, 1200, 1850, 7] gives position 3, start 1200 and end 1850; the rest is ignored.
    if (numbers.size() >= 3)
        return {numbers[0], numbers[1], numbers[2]};
    // A start without an end is dropped: [3, 1200] gives position 3 with -1 for both times, which
    // validSegments leaves out.
    return {numbers.isEmpty() ? 0 : numbers[0], -1, -1};
}

QList<AudioSegment> VerseTimings::validSegments() const
{
    QList<AudioSegment> valid;
    for (const AudioSegment &segment : segments) {
        if (segment.start >= 0 && segment.end >= 0)
            valid << segment;
    }
    return valid;
}

VerseTimings VerseTimings::fromJson(const QVariantMap &json)
{
    using namespace quran_fields;
    VerseTimings timings;
    timings.verseKey = text(json, QStringLiteral("verse_key"), QString());
    timings.timestampFrom = integer(json, QStringLiteral("timestamp_from"), 0);
    timings.timestampTo = integer(json, QStringLiteral("timestamp_to"), 0);
    // The result is dropped on purpose of the check alone: a duration of the wrong kind still
    // throws, a missing one passes.
    integer(json, QStringLiteral("duration"), 0);
    for (const QVariant &segment : list(json, QStringLiteral("segments"))) {
        if (segment.metaType().id() != QMetaType::QVariantList)
            throw QuranRecordTypeError("an audio segment is not a list");
        timings.segments << AudioSegment::fromList(segment.toList());
    }
    return timings;
}

ChapterAudioFile ChapterAudioFile::fromJson(const QVariantMap &json)
{
    using namespace quran_fields;
    ChapterAudioFile file;
    file.id = integer(json, QStringLiteral("id"), 0);
    // These two values are not kept either; reading them makes a wrong kind fail the file.
    integer(json, QStringLiteral("chapter_id"), 0);
    integer(json, QStringLiteral("duration"), 0);
    file.audioUrl = text(json, QStringLiteral("audio_url"), QString());
    // Timings are appended in the order of the JSON list; nothing here sorts them or compares
    // their keys.
    for (const QVariant &timing : list(json, QStringLiteral("verse_timings")))
        file.verseTimings << VerseTimings::fromJson(mapElement(timing, "a verse timing"));
    for (const QVariant &url : list(json, QStringLiteral("verse_audio_urls"))) {
        // Even a null entry throws. Skipping it would shift the later addresses, and a playlist's
        // place in the list tells the ayah.
        if (url.metaType().id() != QMetaType::QString)
            throw QuranRecordTypeError("a verse audio address is not a text");
        file.verseAudioUrls << url.toString();
    }
    return file;
}
