// A turn of the mushaf's pager as a reader feels it: the whole reading
// screen open on a page with its neighbours built and loaded ahead, then the
// pager turned to the next page (the test kit's, and shipped ones); timed
// from the turn to the first frame that shows that page's lines
// (offscreen), with no spinner in between.
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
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

// The reading screen over a scene's verses and fonts, a silent player, open
// on a page with its neighbours built; made once per process.
template <typename Scene>
struct PagerScene : Scene {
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
    bool neighboursShown(int page) const
    {
        return pageShown(page) && (page == 1 || pageShown(page - 1)) && (page == 604 || pageShown(page + 1));
    }

    template <typename... SceneArgs>
    PagerScene(int page, SceneArgs... sceneArgs) : Scene(sceneArgs...)
    {
        QuranKit::instance().follow(this->providers.themeProvider());
        if (!this->error.isEmpty())
            return;
        const auto drawings = std::make_shared<MushafPageDrawings>(this->sources());
        const auto reading = std::make_shared<QuranReadingRepository>(std::make_shared<QuranReadingLocalStorage>(),
                                                                      SystemClock::instance());
        sl.registerLazySingleton<MushafPageDrawings>([drawings]() { return drawings; });
        sl.registerLazySingleton<QuranReadingRepository>([reading]() { return reading; });
        sl.registerFactory<QuranAudioPlayer>(
            []() { return std::make_shared<QuranAudioPlayer>(std::make_shared<FakeAudioBackend>()); });
        session = std::make_unique<QuranReadingViewModel>(QuranReadingViewModel::Dependencies{});

        this->showView(QSize(390, 844), kSceneLimit);
        QObject::connect(&this->view, &QQuickWindow::frameSwapped, &this->view, [this]() { ++frames; });

        QQmlComponent component(this->view.engine());
        component.setData("import QtQuick\nimport Miqvera\nMushafScreen {}", QUrl());
        // Sized from the start, as the navigator sizes its pages: a pager without a width would build every page.
        const QVariantMap properties{{QStringLiteral("width"), 390},
                                     {QStringLiteral("height"), 844},
                                     {QStringLiteral("initialPage"), page},
                                     {QStringLiteral("surahName"), QStringLiteral("Al-Baqarah")},
                                     {QStringLiteral("readingModel"), QVariant::fromValue<QObject *>(session.get())}};
        screen.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
        if (!screen) {
            this->error = component.errorString();
            return;
        }
        screen->setParentItem(this->view.contentItem());
        spinEventsUntil([this, page] {
            pager = visualChild(screen.get(), QStringLiteral("mushafPager"));
            return pager && neighboursShown(page);
        }, kSceneLimit);
        if (!pager || !neighboursShown(page))
            this->error = QStringLiteral("the pager never showed page %1 with its neighbours").arg(page);
    }

    // Turns to the page at index and waits for a frame that shows it.
    bool turnTo(int index)
    {
        const int before = frames;
        QMetaObject::invokeMethod(pager, "jumpTo", Q_ARG(QVariant, index));
        return spinEventsUntil([&] {
            if (frames == before)
                this->view.update();
            return frames > before && pageShown(index + 1);
        }, kSceneLimit);
    }
    // Turns to a page and waits until its neighbours are built and loaded.
    bool settleOn(int page)
    {
        return turnTo(page - 1) && spinEventsUntil([&] { return neighboursShown(page); }, kSceneLimit);
    }
};

// Times turns from a page to the next, each back again untimed.
template <typename Scene>
void timeTurns(benchmark::State &state, Scene &scene, int page)
{
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toStdString().c_str());
        return;
    }
    if (!scene.settleOn(page)) {
        state.SkipWithError("the pager did not settle on the page");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const bool turned = scene.turnTo(page);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!turned || !scene.turnTo(page - 1)) {
            state.SkipWithError("the pager did not show the page it turned to");
            break;
        }
    }
}

// Page 2 to 3 of the test kit, in their own glyph fonts.
void BM_PagerTurnToAPrefetchedPage(benchmark::State &state)
{
    ensureOffscreenGuiApplication();
    static auto *scene = new PagerScene<KitMushafScene>(2, std::initializer_list<int>{1, 2, 3});
    timeTurns(state, *scene, 2);
}

// Shipped pages in the shipped face: 42 to 43, 313 to 314, 585 to 586.
void BM_ShippedPagerTurn(benchmark::State &state)
{
    ensureOffscreenGuiApplication();
    static auto *scene = new PagerScene<ShippedMushafScene>(42);
    timeTurns(state, *scene, int(state.range(0)));
}

} // namespace

// Read the median of a run with --benchmark_repetitions (the statistics come with it).
BENCHMARK(BM_PagerTurnToAPrefetchedPage)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedPagerTurn)->ArgName("from")->Arg(42)->Arg(313)->Arg(585)->UseManualTime()->Unit(
    benchmark::kMillisecond);
