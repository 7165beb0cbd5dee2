// The runner's lookup of a loopback connection's owner in the kernel's
// connection table, the way it goes where the kernel's socket diagnostics
// cannot be asked: one whole read of the table per connection. The table
// is written as the kernel writes it, with as many rows as the argument,
// and the connection looked up is not among them (the dearest lookup: every
// row read). At 65,536 rows the read stops, whatever follows.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>

#include "socket_trust.h"

namespace {

void BM_ConnectionTableLookup(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tcp"));
    {
        QFile table(path);
        if (!table.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the table");
            return;
        }
        table.write("  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
                    "inode\n");
        for (int row = 0; row < state.range(0); ++row) {
            table.write(QByteArray::number(row).rightJustified(4) + ": 0100007F:"
                        + QByteArray::number(1024 + row % 60000, 16).toUpper().rightJustified(4, '0')
                        + " 0100007F:1388 01 00000000:00000000 00:00000000 00000000  1000        0 5000 1 "
                          "0000000000000000 20 4 30 10 -1\n");
        }
    }
    const quint32 loopback = QHostAddress(QHostAddress::LocalHost).toIPv4Address();
    for (auto _ : state)
        benchmark::DoNotOptimize(tcpPeerOwner(loopback, 65535, loopback, 5000, path));
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_ConnectionTableLookup)->Arg(1400)->Arg(6700)->Arg(65536)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
