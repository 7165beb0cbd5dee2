// Budget: the ayah and the word at a position in the last ayah of a 286-ayah
// chapter (25 timed words each) ≤ 10 µs median, each. The screens that
// follow a recitation ask both on every position report of the player.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_application.h"
#include "data/services/quran/quran_audio_player.h"
#include "quran/fake_audio_backend.h"
#include "task_wait.h"

namespace {

constexpr int kAyahs = 286;
constexpr int kWords = 25;
constexpr qint64 kWordMs = 400;

class LongChapter {
public:
    LongChapter()
    {
        ensureApplication();
        ChapterAudioFile file;
        file.audioUrl = QStringLiteral("https://audio.example/002.mp3");
        qint64 at = 0;
        for (int ayah = 1; ayah <= kAyahs; ++ayah) {
            VerseTimings timing;
            timing.verseKey = QStringLiteral("2:%1").arg(ayah);
            timing.timestampFrom = at;
            for (int word = 1; word <= kWords; ++word, at += kWordMs)
                timing.segments << AudioSegment{word, at, at + kWordMs};
            timing.timestampTo = at;
            at += 300;
            file.verseTimings << timing;
        }
        lastWordMs = file.verseTimings.last().segments.last().start + 10;
        runTask(player.loadChapterAudio(file, 2));
    }

    QuranAudioPlayer player{std::make_shared<FakeAudioBackend>()};
    qint64 lastWordMs = 0;
};

LongChapter &chapter()
{
    static LongChapter instance;
    return instance;
}

void BM_ActiveWordAtTheLastAyah(benchmark::State &state)
{
    LongChapter &c = chapter();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.player.getActiveWordInfo(c.lastWordMs));
}
BENCHMARK(BM_ActiveWordAtTheLastAyah);

void BM_VerseKeyAtTheLastAyah(benchmark::State &state)
{
    LongChapter &c = chapter();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.player.verseKeyForPosition(c.lastWordMs));
}
BENCHMARK(BM_VerseKeyAtTheLastAyah);

} // namespace
