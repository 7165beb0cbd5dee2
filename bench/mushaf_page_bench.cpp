// The mushaf page's costs a reader feels: a text page whose verses and font
// are already had, from its creation to its first frame (offscreen), in the
// test kit's glyph font and on shipped pages in the shipped face; the
// recited verse coloured in a 2 MB page drawing; and a 2 MB drawing read back
// from the gzip cache.
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <memory>

#include "data/repositories/quran/quran_repository.h"
#include "mushaf_bench_scene.h"
#include "offscreen_gui.h"
#include "quran/quran_fixture_drawings.h"
#include "task_wait.h"
#include "temporary_documents.h"
#include "ui/features/mushaf/mushaf_highlight.h"

namespace {

// About 2 MB of page drawing: the real pages' structure, words enough.
QString twoMegabyteDrawing()
{
    QString drawing = quran_drawings::pageDrawing(2, 60, 4);
    for (int words = 120; drawing.size() < 2 * 1024 * 1024; words *= 2)
        drawing = quran_drawings::pageDrawing(2, words, 4);
    return drawing;
}

// A window to show text pages in, over a scene's verses and fonts; the
// pages named have their verses (and, in the kit, their glyph fonts) already
// had. Made once per scene, as a font registers once per process.
template <typename Scene>
struct TextPageScene : Scene {
    template <typename... SceneArgs>
    TextPageScene(std::initializer_list<int> pages, SceneArgs... sceneArgs) : Scene(sceneArgs...)
    {
        if (!this->error.isEmpty())
            return;
        for (const int page : pages) {
            try {
                runTask(this->fonts->loadFontForPage(page));
            } catch (const QuranFontError &) {
                // No page font host, as shipped: the page is set in the face.
            }
            runTask(this->repository->fetchPage(page));
        }
        this->showView(QSize(390, 748), std::chrono::seconds(5));
    }

    // A page of the given size, from its creation to the first frame that
    // shows its lines; the seconds it took, or a negative number when it
    // never showed.
    double firstFrame(int page, QSizeF size)
    {
        QQmlComponent component(this->view.engine());
        component.setData(QStringLiteral("import QtQuick\nimport Miqvera\nMushafTextPage { page: %1 }")
                              .arg(page)
                              .toUtf8(),
                          QUrl());
        if (component.isError()) {
            this->error = component.errorString();
            return -1;
        }
        int frames = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&this->view, &QQuickWindow::frameSwapped, &this->view, [&frames]() { ++frames; });
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        item->setParentItem(this->view.contentItem());
        item->setSize(size);
        QQuickItem *lines = item->findChild<QQuickItem *>(QStringLiteral("mushafTextLines"));
        const bool drawn = spinEventsUntil([&] {
            if (lines->isVisible() && frames == 0)
                this->view.update();
            return lines->isVisible() && frames > 0;
        }, std::chrono::seconds(5));
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        QObject::disconnect(counting);
        item.reset();
        QCoreApplication::processEvents();
        return drawn ? seconds : -1;
    }
};

// Times the first frame of a page in a scene made once per process.
template <typename Scene>
void timeFirstFrames(benchmark::State &state, Scene &scene, int page, QSizeF size)
{
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        const double seconds = scene.firstFrame(page, size);
        if (seconds < 0) {
            state.SkipWithError("the page never showed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// Page 2 of the test kit, drawn in its own glyph font.
void BM_TextPageFirstFrame(benchmark::State &state)
{
    ensureOffscreenGuiApplication();
    static auto *scene = new TextPageScene<KitMushafScene>({2}, std::initializer_list<int>{2});
    timeFirstFrames(state, *scene, 2, QSizeF(390, 748));
}

// Shipped pages in the shipped face, as the pager of a phone 360 or 390
// wide gives them (the bars shown): a long page (42), one whose lines differ
// most in width (313) and one of the short surahs' (585).
void BM_ShippedPageFirstFrame(benchmark::State &state)
{
    ensureOffscreenGuiApplication();
    static auto *scene = new TextPageScene<ShippedMushafScene>({42, 313, 585});
    const int width = int(state.range(1));
    // The pager's page on a 360x640 and a 390x844 phone with the bars shown.
    timeFirstFrames(state, *scene, int(state.range(0)), QSizeF(width, width == 360 ? 320 : 524));
}

void BM_HighlightTwoMegabytePage(benchmark::State &state)
{
    const QString drawing = twoMegabyteDrawing();
    int verse = 1;
    for (auto _ : state) {
        const QString coloured = mushaf_highlight::applyHighlight(drawing, QStringLiteral("2:%1").arg(verse));
        benchmark::DoNotOptimize(coloured.constData());
        verse = verse % 30 + 1;
    }
    state.SetBytesProcessed(state.iterations() * drawing.size() * qint64(sizeof(QChar)));
}

void BM_ReadCachedTwoMegabytePage(benchmark::State &state)
{
    TemporaryDocuments documents;
    QuranRepository::writeCachedSvgPage(7, twoMegabyteDrawing());
    for (auto _ : state) {
        const QString svg = QuranRepository::readCachedSvgPage(7);
        if (svg.isEmpty()) {
            state.SkipWithError("the cached page did not read back");
            break;
        }
        benchmark::DoNotOptimize(svg.constData());
    }
}

} // namespace

BENCHMARK(BM_TextPageFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedPageFirstFrame)
    ->ArgNames({"page", "width"})
    ->ArgsProduct({{42, 313, 585}, {360, 390}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightTwoMegabytePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCachedTwoMegabytePage)->Unit(benchmark::kMillisecond);
