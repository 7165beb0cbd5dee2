/*
 * Packs and unpacks whole gzip streams in memory with zlib. Each call sets up its own z_stream,
 * runs it to the end and frees it before returning or throwing, so calls share no state. Failures
 * leave as GzipError.
 */
#include "utils/gzip.h"

#include <zlib.h>

#include <string>

namespace {

// windowBits 15 plus 16 asks zlib for the gzip wrapper instead of zlib's own.
constexpr int kGzipWindow = 15 + 16;

} // namespace

QByteArray gzipCompress(const QByteArray &data, int level)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw GzipError("cannot start compressing");
    QByteArray out;
    // deflateBound needs the initialised stream, as its answer depends on those settings. The
    // buffer then holds the worst case, so a single Z_FINISH call can complete.
    out.resize(qsizetype(deflateBound(&stream, uLong(data.size()))));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const qsizetype written = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw GzipError("compression did not finish");
    out.resize(written);
    return out;
}

QByteArray gzipDecompress(const QByteArray &data, qint64 maxBytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindow) != Z_OK)
        throw GzipError("cannot start unpacking");
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    QByteArray out;
    char chunk[64 * 1024];
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            // zlib may leave msg null, as when empty input gives Z_BUF_ERROR.
            const std::string reason = stream.msg ? stream.msg : "the stream is cut short";
            inflateEnd(&stream);
            throw GzipError("not a gzip stream: " + reason);
        }
        const qsizetype produced = qsizetype(sizeof chunk - stream.avail_out);
        // Checked before appending, so out never grows past maxBytes: with a limit of 100000, one
        // full chunk (65536) fits and a second (131072) throws.
        if (out.size() + produced > maxBytes) {
            inflateEnd(&stream);
            throw GzipError("unpacks to more than " + std::to_string(maxBytes) + " bytes");
        }
        out.append(chunk, produced);
        // No input left, nothing produced and no end seen: another round could not progress.
        if (result == Z_OK && produced == 0 && stream.avail_in == 0) {
            inflateEnd(&stream);
            throw GzipError("not a gzip stream: the stream is cut short");
        }
    }
    inflateEnd(&stream);
    return out;
}
