#pragma once

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "https_fixture.h"

// Map tiles for the https fixture: each a 256-pixel PNG in a pale land
// colour with a grid, so a shot shows where tiles meet.
inline QByteArray makeTilePng(int zoom, int x, int y)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor((x * 37 + y * 11 + zoom) % 2 ? 0xE8F0E0 : 0xF2EEE4));
    QPainter painter(&image);
    painter.setPen(QColor(0xC8D6E5));
    for (int line = 0; line <= 256; line += 64) {
        painter.drawLine(line, 0, line, 256);
        painter.drawLine(0, line, 256, line);
    }
    painter.setPen(QPen(QColor(0xFFFFFF), 6));
    painter.drawLine(0, 128 + (x % 3) * 20, 256, 100 + (y % 4) * 25);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Serves the tiles of one zoom within the given columns and rows.
inline void serveTiles(HttpsFixture &fixture, int zoom, int firstX, int lastX, int firstY, int lastY)
{
    for (int x = firstX; x <= lastX; ++x) {
        for (int y = firstY; y <= lastY; ++y) {
            HttpsFixture::Answer answer;
            answer.contentType = "image/png";
            answer.body = makeTilePng(zoom, x, y);
            fixture.setAnswer(QStringLiteral("/%1/%2/%3.png").arg(zoom).arg(x).arg(y), answer);
        }
    }
}
