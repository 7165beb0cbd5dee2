// A turn of the mushaf's pager as a reader feels it: the whole reading
// screen open on page 2 with its neighbours built and loaded ahead, then the
// pager turned to page 3; timed from the turn to the first frame that shows
// page 3's lines (offscreen), with no spinner in between.
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "data/repositories/quran/quran_reading_local_storage.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/services/quran/mushaf_page_drawings.h"
#include "data/services/quran/quran_audio_player.h"
#include "mushaf_bench_scene.h"
#include "offscreen_gui.h"
#include "providers/desktop_theme_provider.h"
#include "quran/fake_audio_backend.h"
#include "task_wait.h"
#include "ui/features/quran/kit/quran_kit.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "utils/clock.h"
#include "utils/service_locator.h"

namespace {

// The whole screen with its fonts from a host takes longer to settle than one page.
constexpr std::chrono::milliseconds kSceneLimit = std::chrono::seconds(10);

// Delegates hang in the visual tree only, so they are looked for there.
QQuickItem *visualChild(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = visualChild(child, name))
            return found;
    }
    return nullptr;
}

// The reading screen over the test kit's pack, its page fonts served by the
// fixture host, a silent player; made once per process.
struct PagerScene : MushafBenchScene {
    std::unique_ptr<QuranReadingViewModel> session;
    std::unique_ptr<QQuickItem> screen;
    QQuickItem *pager = nullptr;
    int frames = 0;

    QQuickItem *pageLines(int page) const
    {
        QQuickItem *slot = visualChild(pager, QStringLiteral("mushafPagerPage%1").arg(page));
        return slot ? visualChild(slot, QStringLiteral("mushafTextLines")) : nullptr;
    }
    bool pageShown(int page) const
    {
        QQuickItem *lines = pageLines(page);
        return lines && lines->isVisible();
    }

    PagerScene() : MushafBenchScene({1, 2, 3})
    {
        QuranKit::instance().follow(providers.themeProvider());
        if (!error.isEmpty())
            return;
        const auto drawings = std::make_shared<MushafPageDrawings>(server.sources());
        const auto reading = std::make_shared<QuranReadingRepository>(std::make_shared<QuranReadingLocalStorage>(),
                                                                      SystemClock::instance());
        sl.registerLazySingleton<MushafPageDrawings>([drawings]() { return drawings; });
        sl.registerLazySingleton<QuranReadingRepository>([reading]() { return reading; });
        sl.registerFactory<QuranAudioPlayer>(
            []() { return std::make_shared<QuranAudioPlayer>(std::make_shared<FakeAudioBackend>()); });
        session = std::make_unique<QuranReadingViewModel>(QuranReadingViewModel::Dependencies{});

        showView(844, kSceneLimit);
        QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [this]() { ++frames; });

        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nimport Miqvera\nMushafScreen {}", QUrl());
        // Sized from the start, as the navigator sizes its pages: a pager without a width would build every page.
        const QVariantMap properties{{QStringLiteral("width"), 390},
                                     {QStringLiteral("height"), 844},
                                     {QStringLiteral("initialPage"), 2},
                                     {QStringLiteral("surahName"), QStringLiteral("Al-Baqarah")},
                                     {QStringLiteral("readingModel"), QVariant::fromValue<QObject *>(session.get())}};
        screen.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
        if (!screen) {
            error = component.errorString();
            return;
        }
        screen->setParentItem(view.contentItem());
        spinEventsUntil([this] {
            pager = visualChild(screen.get(), QStringLiteral("mushafPager"));
            return pager && pageShown(1) && pageShown(2) && pageShown(3);
        }, kSceneLimit);
        if (!pager || !pageShown(3))
            error = QStringLiteral("the pager never showed page 2 with its neighbours");
    }

    // Turns to the page at index and waits for a frame that shows it.
    bool turnTo(int index)
    {
        const int before = frames;
        QMetaObject::invokeMethod(pager, "jumpTo", Q_ARG(QVariant, index));
        return spinEventsUntil([&] {
            if (frames == before)
                view.update();
            return frames > before && pageShown(index + 1);
        }, kSceneLimit);
    }
};

void BM_PagerTurnToAPrefetchedPage(benchmark::State &state)
{
    ensureOffscreenGuiApplication();
    static PagerScene *scene = new PagerScene;
    if (!scene->error.isEmpty()) {
        state.SkipWithError(scene->error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const bool turned = scene->turnTo(2);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!turned || !scene->turnTo(1)) {
            state.SkipWithError("the pager did not show the page it turned to");
            break;
        }
    }
}

} // namespace

// Read the median of a run with --benchmark_repetitions (the statistics come with it).
BENCHMARK(BM_PagerTurnToAPrefetchedPage)->UseManualTime()->Unit(benchmark::kMillisecond);
