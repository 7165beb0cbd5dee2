// Arbitrary bytes as the stream a loopback peer sends: cut into pieces of a
// size the first byte picks, fed to a record reader that is drained after
// every piece, as both ends of the link do. Refusals come only as
// CodecError; every record read must encode and read back the same. The
// same bytes as the opening of a connection: only the exact hello of the
// secret may open it.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/standard_codec.h"
#include "loopback_wire.h"

namespace {

void checkRecord(const loopback::Record &record)
{
    loopback::RecordReader again;
    again.Append(loopback::EncodeRecord(record));
    const auto read = again.Next();
    if (!read || !(*read == record))
        std::abort();
}

void checkHello(std::span<const uint8_t> bytes)
{
    loopback::Secret secret;
    secret.fill(0xA5);
    loopback::HelloCheck check(secret);
    const auto opening = bytes.first(std::min(bytes.size(), check.BytesWanted()));
    if (check.Feed(opening) == loopback::HelloCheck::Verdict::Accepted &&
        !std::ranges::equal(opening, loopback::EncodeHello(secret)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0] % 97;
    const std::span<const uint8_t> stream(data + 1, size - 1);
    loopback::RecordReader reader;
    try {
        for (size_t at = 0; at < stream.size(); at += piece) {
            reader.Append(stream.subspan(at, std::min(piece, stream.size() - at)));
            while (auto record = reader.Next())
                checkRecord(*record);
        }
    } catch (const engine::CodecError &) {
    }
    checkHello(stream);
    return 0;
}
