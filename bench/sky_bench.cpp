// The painted sky: the first paint of the Today hero's sky (gradient,
// clouds through the blur, orb and silhouette) and a paint whose inputs did
// not change, which only shows the kept picture.
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "ui/features/desktop/views/sky/sky_picture_cache.h"

namespace {

LivingSkyPainter todayHero(const char *prayer)
{
    LivingSkyPainter painter;
    painter.scene = skySceneFor(QString::fromLatin1(prayer));
    painter.orbReserve = 340;
    return painter;
}

void BM_LivingSkyFirstPaint(benchmark::State &state, const char *prayer)
{
    const LivingSkyPainter painter = todayHero(prayer);
    for (auto _ : state) {
        QImage image = SkyRenderer::livingSky(painter, QSize(1200, 520), 1.0, 28);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_LivingSkyCachedPaint(benchmark::State &state)
{
    const LivingSkyPainter painter = todayHero("Dhuhr");
    LivingSkyPicture picture;
    QImage target(1200, 520, QImage::Format_ARGB32_Premultiplied);
    picture.image(painter, QSize(1200, 520), 1.0, 28);
    for (auto _ : state) {
        // What the item's paint does: look the picture up and draw it.
        QPainter p(&target);
        p.drawImage(QPointF(0, 0), picture.image(painter, QSize(1200, 520), 1.0, 28));
    }
}

void BM_SkyLayerFirstPaint(benchmark::State &state)
{
    SkyPainter painter;
    painter.scene = skySceneFor(QStringLiteral("Isha"));
    for (auto _ : state) {
        QImage image = SkyRenderer::skyLayer(painter, QSize(1200, 800), 1.0);
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_LivingSkyFirstPaint, Dhuhr, "Dhuhr")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LivingSkyFirstPaint, Isha, "Isha")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LivingSkyCachedPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkyLayerFirstPaint)->Unit(benchmark::kMillisecond);
