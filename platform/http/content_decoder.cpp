#include "http/content_decoder.h"

#include <zlib.h>

namespace {

// Inflated a piece at a time, so the limit is checked before a small
// compressed answer can swell into a large allocation.
constexpr uInt kOutputPiece = 64 * 1024;

} // namespace

struct ContentDecoder::Inflater {
    z_stream stream{};
    bool gzip = false;
    bool started = false;
    bool ended = false;

    ~Inflater()
    {
        if (started)
            inflateEnd(&stream);
    }

    // deflate is a zlib stream by the standard; some servers send the bare
    // deflate data without the zlib wrapper, which its first byte tells.
    bool start(const QByteArray &first)
    {
        int windowBits = 15 + 16; // gzip only, its trailer checked
        if (!gzip) {
            const auto b0 = quint8(first.at(0));
            const bool zlibHeader = (b0 & 0x0F) == 8 && first.size() >= 2
                                    && ((b0 << 8) | quint8(first.at(1))) % 31 == 0;
            windowBits = zlibHeader || first.size() < 2 ? 15 : -15;
        }
        started = inflateInit2(&stream, windowBits) == Z_OK;
        return started;
    }
};

std::optional<ContentDecoder> ContentDecoder::forEncoding(const QByteArray &contentEncoding)
{
    const QByteArray name = contentEncoding.trimmed().toLower();
    if (name.isEmpty() || name == "identity")
        return ContentDecoder(nullptr);
    if (name != "gzip" && name != "x-gzip" && name != "deflate")
        return std::nullopt;
    auto inflater = std::make_unique<Inflater>();
    inflater->gzip = name != "deflate";
    return ContentDecoder(std::move(inflater));
}

ContentDecoder::ContentDecoder(std::unique_ptr<Inflater> inflater) : m_inflater(std::move(inflater)) {}
ContentDecoder::ContentDecoder(ContentDecoder &&) noexcept = default;
ContentDecoder &ContentDecoder::operator=(ContentDecoder &&) noexcept = default;
ContentDecoder::~ContentDecoder() = default;

ContentDecoder::Result ContentDecoder::feed(const QByteArray &bytes, QByteArray &decoded, qint64 limit)
{
    if (bytes.isEmpty())
        return Result::ok;
    if (!m_inflater) {
        m_decoded += bytes.size();
        if (m_decoded > limit)
            return Result::tooLarge;
        decoded += bytes;
        return Result::ok;
    }
    Inflater &inflater = *m_inflater;
    if (inflater.ended)
        return Result::broken;
    if (!inflater.started && !inflater.start(bytes))
        return Result::broken;
    z_stream &stream = inflater.stream;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    while (stream.avail_in > 0) {
        char piece[kOutputPiece];
        stream.next_out = reinterpret_cast<Bytef *>(piece);
        stream.avail_out = kOutputPiece;
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            return Result::broken;
        const qint64 produced = qint64(kOutputPiece - stream.avail_out);
        m_decoded += produced;
        if (m_decoded > limit)
            return Result::tooLarge;
        decoded.append(piece, produced);
        if (status == Z_STREAM_END) {
            inflater.ended = true;
            // Nothing may follow the stream: bytes after its end are not
            // part of any answer.
            return stream.avail_in == 0 ? Result::ok : Result::broken;
        }
        if (status == Z_BUF_ERROR && produced == 0)
            return Result::broken;
    }
    return Result::ok;
}

// An encoded body that never started is no stream either: an empty body is
// not what an empty text compresses to.
bool ContentDecoder::finished() const { return !m_inflater || m_inflater->ended; }
