// One drag step of the home picker's map over a phone-sized view at zoom 15
// with every tile in view already cached: the camera moves and the view is
// painted again. Budget: 2 ms of CPU.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "ui/features/travel/picker/map_tile_source.h"
#include "ui/features/travel/picker/tile_map.h"

namespace {

QGuiApplication &guiApplication()
{
    static int argc = 1;
    static char name[] = "tile_map_bench";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    return application;
}

void BM_TileMapDragStep(benchmark::State &state)
{
    guiApplication();
    MapTileSource tiles(nullptr, QStringLiteral("https://tiles.invalid/{z}/{x}/{y}.png"));
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(QColor(0xF2EEE4));
    const web_mercator::TileKey centre = web_mercator::tileFor(21.3891, 39.8579, 15);
    for (int x = centre.x - 4; x <= centre.x + 4; ++x)
        for (int y = centre.y - 5; y <= centre.y + 5; ++y)
            tiles.insert({15, x, y}, tile);

    TileMap map;
    map.setSize(QSizeF(390, 844));
    map.setTileSource(&tiles);
    map.moveTo(21.3891, 39.8579, 15);
    QImage target(390, 844, QImage::Format_ARGB32_Premultiplied);
    double direction = 1;
    int steps = 0;
    for (auto _ : state) {
        // Back and forth, so the view stays over the cached tiles.
        if (++steps % 40 == 0)
            direction = -direction;
        map.dragBy(QPointF(6 * direction, 4 * direction));
        QPainter painter(&target);
        map.paint(&painter);
    }
}
BENCHMARK(BM_TileMapDragStep)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace
