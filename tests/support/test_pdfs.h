#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

// A small PDF of the given number of pages (A6 unless another size is
// given), each with its number in large print, so a shot shows which page is
// in view.
inline QByteArray makeTestPdf(int pages, QPageSize::PageSizeId size = QPageSize::A6)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(size));
        writer.setResolution(72);
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(40);
        painter.setFont(font);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            painter.drawText(QRect(0, 0, writer.width(), writer.height()), Qt::AlignCenter,
                             QStringLiteral("Page %1").arg(page + 1));
        }
    }
    return buffer.data();
}
