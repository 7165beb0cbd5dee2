#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// One selectable recitation.
struct Reciter {
    // Above 9999: imported, served from MP3 folders; 200: the special per-ayah
    // reciter; any other id: a reciter of the word-timed audio service.
    qint64 id = 0;
    QString name;
    QString style;
    // Folder prefix of the MP3 files (imported reciters only).
    std::optional<QString> audioFolder;
    // One file per ayah rather than one per chapter.
    bool perAyahFiles = false;
    bool available = true;

    friend bool operator==(const Reciter &, const Reciter &) = default;
};

// One word inside an ayah's audio; start and end -1 when it has no timing.
struct AudioSegment {
    qint64 position = 0;
    qint64 start = -1;
    qint64 end = -1;

    // [position, start, end, ...] of numbers, reals truncated; a shorter list
    // gives (first element or 0, -1, -1). Throws QuranRecordTypeError.
    static AudioSegment fromList(const QVariantList &list);

    friend bool operator==(const AudioSegment &, const AudioSegment &) = default;
};

// One ayah inside a chapter's audio, in milliseconds from the file's start.
struct VerseTimings {
    QString verseKey;
    qint64 timestampFrom = 0;
    qint64 timestampTo = 0;
    QList<AudioSegment> segments;

    // The segments that have a timing.
    QList<AudioSegment> validSegments() const;
    static VerseTimings fromJson(const QVariantMap &json);

    friend bool operator==(const VerseTimings &, const VerseTimings &) = default;
};

// A chapter's recitation by one reciter: one file with ayah timings, or a
// playlist of one file per ayah (ayah 1 first).
struct ChapterAudioFile {
    qint64 id = 0;
    // The chapter's file, or the first ayah's of a playlist.
    QString audioUrl;
    QList<VerseTimings> verseTimings;
    QStringList verseAudioUrls;

    // One element of the audio service's "audio_files". Throws
    // QuranRecordTypeError on a value of the wrong kind.
    static ChapterAudioFile fromJson(const QVariantMap &json);

    friend bool operator==(const ChapterAudioFile &, const ChapterAudioFile &) = default;
};
