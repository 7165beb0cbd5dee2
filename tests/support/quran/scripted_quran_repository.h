#pragma once

#include <QSet>
#include <QStringList>

#include <stdexcept>

#include "data/repositories/quran/quran_repository.h"
#include "yield_to_event_loop.h"

// The pack's content with reciters and recitations the test scripts: a
// list (or a failing one), and per chapter a timed file that is held while
// its chapter is listed, or fails; every recitation asked for is logged.
class ScriptedQuranRepository : public QuranRepository {
public:
    using QuranRepository::QuranRepository;

    QCoro::Task<QList<Reciter>> fetchReciters() override
    {
        if (failReciters)
            throw std::runtime_error("the reciters cannot be read");
        // A copy: GCC 12 moves a member named by co_return out of the object.
        const QList<Reciter> offered = reciters;
        co_return offered;
    }
    QCoro::Task<ChapterAudioFile> fetchAudioTimings(qint64 reciterId, int chapter) override
    {
        audioRequests << QStringLiteral("%1/%2").arg(reciterId).arg(chapter);
        while (heldChapters.contains(chapter))
            co_await YieldToEventLoop{};
        if (failAudio)
            throw QuranAudioError("no audio for the chapter");
        co_return timedFile(reciterId, chapter, timedAyahs);
    }

    // It answers for every reciter itself, whatever hosts it was given,
    // unless a test says it was built without them.
    bool servesRecitationOf(const Reciter &) const override { return servesRecitation; }

    // Ayah n of the chapter from (n-1) s for 900 ms, in two words.
    static ChapterAudioFile timedFile(qint64 reciterId, int chapter, int ayahs)
    {
        ChapterAudioFile file;
        file.id = chapter;
        file.audioUrl = QStringLiteral("https://audio.test/%1/%2.mp3").arg(reciterId).arg(chapter);
        for (int ayah = 1; ayah <= ayahs; ++ayah) {
            const qint64 start = (ayah - 1) * 1000;
            VerseTimings timing{QStringLiteral("%1:%2").arg(chapter).arg(ayah), start, start + 900, {}};
            timing.segments = {AudioSegment{1, start, start + 400}, AudioSegment{2, start + 400, start + 900}};
            file.verseTimings << timing;
        }
        return file;
    }

    static Reciter reciter(qint64 id, const QString &name)
    {
        Reciter made;
        made.id = id;
        made.name = name;
        return made;
    }

    QList<Reciter> reciters{reciter(7, QStringLiteral("Mishary Alafasy")), reciter(9, QStringLiteral("Abdul Basit"))};
    bool failReciters = false;
    bool failAudio = false;
    bool servesRecitation = true;
    // Timed ayahs of each file, from ayah 1.
    int timedAyahs = 7;
    QSet<int> heldChapters;
    QStringList audioRequests;
};
