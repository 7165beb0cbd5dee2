#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QList>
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

namespace test_pdfs_detail {

inline void appendBigEndian(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

// zlib data as a FlateDecode stream holds it: qCompress's without its length prefix.
inline QByteArray deflated(const QByteArray &bytes) { return qCompress(bytes).mid(4); }

} // namespace test_pdfs_detail

// A PDF of the given objects, numbered from 1 (the first is the catalog),
// with its cross-reference table.
inline QByteArray makePdfOf(const QList<QByteArray> &objects)
{
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype table = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(table) + "\n%%EOF\n";
    return out;
}

// pages blank pages of side by side points, in a few hundred bytes.
inline QByteArray makeLargePagePdf(int side, int pages = 1)
{
    QByteArray kids;
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {}};
    for (int page = 0; page < pages; ++page) {
        kids += QByteArray::number(page + 3) + " 0 R ";
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(side) + ' '
                       + QByteArray::number(side) + "] >>";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    return makePdfOf(objects);
}

// A page tree whose only kid is the tree itself.
inline QByteArray makeSelfContainingPdf()
{
    return makePdfOf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"});
}

// pages pages (a multiple of 1,000), in branches of 1,000 under a chain of
// depth nodes of one kid each. All but the catalog lie in one compressed
// object stream with a compressed cross-reference stream, so 200,000 pages
// take about 2 MB.
inline QByteArray makeDeepPageTreePdf(int pages, int depth)
{
    using namespace test_pdfs_detail;
    constexpr int kPerBranch = 1000;
    const int branches = pages / kPerBranch;
    const int top = 1 + depth;
    const int firstBranch = top + 1;
    const int firstPage = firstBranch + branches;
    const auto ref = [](int object) { return QByteArray::number(object) + " 0 R"; };
    QList<QByteArray> bodies; // object i + 2
    for (int node = 2; node < top; ++node)
        bodies << "<</Type/Pages" + (node > 2 ? "/Parent " + ref(node - 1) : QByteArray()) + "/Kids[" + ref(node + 1)
                      + "]/Count " + QByteArray::number(pages) + ">>";
    QByteArray kids;
    for (int branch = 0; branch < branches; ++branch)
        kids += ref(firstBranch + branch) + ' ';
    bodies << "<</Type/Pages" + (top > 2 ? "/Parent " + ref(top - 1) : QByteArray()) + "/Kids[" + kids + "]/Count "
                  + QByteArray::number(pages) + ">>";
    for (int branch = 0; branch < branches; ++branch) {
        QByteArray leaves;
        for (int page = 0; page < kPerBranch; ++page)
            leaves += ref(firstPage + branch * kPerBranch + page) + ' ';
        bodies << "<</Type/Pages/Parent " + ref(top) + "/Kids[" + leaves + "]/Count " + QByteArray::number(kPerBranch)
                      + ">>";
    }
    for (int page = 0; page < pages; ++page)
        bodies << "<</Type/Page/Parent " + ref(firstBranch + page / kPerBranch) + ">>";

    QByteArray header;
    QByteArray body;
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        header += QByteArray::number(i + 2) + ' ' + QByteArray::number(body.size()) + ' ';
        body += bodies.at(i) + '\n';
    }
    header += '\n';
    const QByteArray packed = deflated(header + body);
    const int stream = firstPage + pages;
    const int table = stream + 1;

    QByteArray out = "%PDF-1.5\n";
    const qsizetype catalogAt = out.size();
    out += "1 0 obj\n<</Type/Catalog/Pages 2 0 R>>\nendobj\n";
    const qsizetype streamAt = out.size();
    out += QByteArray::number(stream) + " 0 obj\n<</Type/ObjStm/N " + QByteArray::number(bodies.size()) + "/First "
        + QByteArray::number(header.size()) + "/Filter/FlateDecode/Length " + QByteArray::number(packed.size())
        + ">>\nstream\n" + packed + "\nendstream\nendobj\n";
    const qsizetype tableAt = out.size();
    QByteArray rows;
    const auto row = [&rows](int type, quint32 second, quint32 third) {
        rows.append(char(type));
        appendBigEndian(rows, second);
        appendBigEndian(rows, third);
    };
    row(0, 0, 65535);
    row(1, quint32(catalogAt), 0);
    for (int object = 2; object < stream; ++object)
        row(2, quint32(stream), quint32(object - 2));
    row(1, quint32(streamAt), 0);
    row(1, quint32(tableAt), 0);
    const QByteArray packedRows = deflated(rows);
    out += QByteArray::number(table) + " 0 obj\n<</Type/XRef/Size " + QByteArray::number(table + 1)
        + "/W[1 4 4]/Root 1 0 R/Filter/FlateDecode/Length " + QByteArray::number(packedRows.size())
        + ">>\nstream\n" + packedRows + "\nendstream\nendobj\nstartxref\n" + QByteArray::number(tableAt)
        + "\n%%EOF\n";
    return out;
}
