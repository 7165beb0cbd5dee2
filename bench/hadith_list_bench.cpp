// A large collection reaching the reader: eight pages of 1,000 rows of about
// 1.5 KB each, as the backend answers them, parsed, read as hadith and put
// into the reader's list model. Budget: 150 ms of CPU for the eight pages;
// the network is left out.
#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "hadith_fixture.h"
#include "ui/features/content/services/hadith_reads.h"
#include "ui/features/content/view_models/hadith_reader_model.h"

namespace {

constexpr int kPages = 8;
constexpr int kRowsPerPage = 1000;

QList<QByteArray> answeredPages()
{
    QList<QByteArray> pages;
    for (int page = 0; page < kPages; ++page) {
        QJsonArray rows;
        for (int i = 0; i < kRowsPerPage; ++i) {
            const int number = page * kRowsPerPage + i + 1;
            rows.append(hadith_fixture::generatedRow(number, QStringLiteral("sahih bukhari"), number,
                                                     QStringLiteral("Chapter %1").arg(number % 97)));
        }
        pages.append(QJsonDocument(rows).toJson(QJsonDocument::Compact));
    }
    return pages;
}

void BM_HadithPagesIntoTheReader(benchmark::State &state)
{
    const QList<QByteArray> pages = answeredPages();
    qint64 bytes = 0;
    for (const QByteArray &page : pages)
        bytes += page.size();
    HadithReaderModel reader(ReaderServices{}, HadithReads());
    reader.setCollection(QStringLiteral("sahih bukhari"));
    for (auto _ : state) {
        QList<Hadith> hadiths;
        int skipped = 0;
        for (const QByteArray &page : pages)
            hadiths.append(HadithReads::readRows(QJsonDocument::fromJson(page).array(), skipped));
        QList<ReaderEntry> entries;
        entries.reserve(hadiths.size());
        for (const Hadith &hadith : hadiths)
            entries.append(HadithReaderModel::entryOf(hadith, QStringLiteral("Sahih bukhari")));
        reader.entries()->replace(std::move(entries));
        benchmark::DoNotOptimize(reader.count());
    }
    state.counters["rows"] = double(kPages * kRowsPerPage);
    state.counters["bytes_per_row"] = double(bytes) / (kPages * kRowsPerPage);
}
BENCHMARK(BM_HadithPagesIntoTheReader)->Unit(benchmark::kMillisecond);

} // namespace
