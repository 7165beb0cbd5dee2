// The mushaf page's costs a reader feels: a text page whose verses and font
// are already had, from its creation to its first frame (offscreen); the
// recited verse coloured in a 2 MB page drawing; and a 2 MB drawing read back
// from the gzip cache.
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <benchmark/benchmark.h>

#include <chrono>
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

// Page 2 with its verses and its own glyph font already had, and a window to
// show it in: made once, as a font registers once per process.
struct TextPageScene : MushafBenchScene {
    std::unique_ptr<QQmlComponent> component;

    TextPageScene() : MushafBenchScene({2})
    {
        if (!error.isEmpty())
            return;
        runTask(fonts->loadFontForPage(2));
        runTask(repository->fetchPage(2));

        view.setResizeMode(QQuickView::SizeRootObjectToView);
        showView(748, std::chrono::seconds(5));
        component = std::make_unique<QQmlComponent>(view.engine());
        component->setData("import QtQuick\nimport Miqvera\nMushafTextPage { page: 2 }", QUrl());
        if (component->isError())
            error = component->errorString();
    }
};

void BM_TextPageFirstFrame(benchmark::State &state)
{
    ensureOffscreenGuiApplication();
    static TextPageScene *scene = new TextPageScene;
    if (!scene->error.isEmpty()) {
        state.SkipWithError(scene->error.toStdString().c_str());
        return;
    }
    int frames = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&scene->view, &QQuickWindow::frameSwapped, &scene->view, [&frames]() { ++frames; });

    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const int before = frames;
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(scene->component->create()));
        item->setParentItem(scene->view.contentItem());
        item->setSize(QSizeF(390, 748));
        QQuickItem *lines = item->findChild<QQuickItem *>(QStringLiteral("mushafTextLines"));
        const bool drawn = spinEventsUntil([&] {
            if (lines->isVisible() && frames == before)
                scene->view.update();
            return lines->isVisible() && frames > before;
        }, std::chrono::seconds(5));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!drawn) {
            state.SkipWithError("the page never showed");
            break;
        }
        item.reset();
        QCoreApplication::processEvents();
    }
    QObject::disconnect(counting);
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
BENCHMARK(BM_HighlightTwoMegabytePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCachedTwoMegabytePage)->Unit(benchmark::kMillisecond);
