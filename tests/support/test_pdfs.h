#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

// A small PDF of the given number of pages, each with its number in large
// print, so a shot shows which page is in view.
inline QByteArray makeTestPdf(int pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A6));
        writer.setResolution(72);
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(40);
        painter.setFont(font);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            painter.drawText(QRect(0, 0, 290, 400), Qt::AlignCenter, QStringLiteral("Page %1").arg(page + 1));
        }
    }
    return buffer.data();
}
