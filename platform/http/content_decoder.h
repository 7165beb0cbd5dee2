#pragma once

#include <QByteArray>

#include <memory>
#include <optional>

// Undoes an answer's content encoding as its bytes arrive. "identity" (or
// none) passes the bytes on; "gzip" and "deflate" are inflated, and their
// stream must reach its end marker: an encoded answer cut short is not
// whole, whatever its framing said.
class ContentDecoder {
public:
    enum class Result { ok, broken, tooLarge };

    // None for an encoding this client does not read (it asks only for
    // gzip and deflate).
    static std::optional<ContentDecoder> forEncoding(const QByteArray &contentEncoding);

    ContentDecoder(ContentDecoder &&) noexcept;
    ContentDecoder &operator=(ContentDecoder &&) noexcept;
    ~ContentDecoder();

    // Appends what the bytes decode to; more than limit bytes decoded in all
    // is tooLarge, bytes that cannot be decoded (or any after the stream's
    // end) broken.
    Result feed(const QByteArray &bytes, QByteArray &decoded, qint64 limit);
    // After the last bytes: whether the encoding ended where it must (an
    // encoded body of no bytes never does).
    bool finished() const;

private:
    struct Inflater;
    explicit ContentDecoder(std::unique_ptr<Inflater> inflater);

    std::unique_ptr<Inflater> m_inflater; // none: identity
    qint64 m_decoded = 0;
};
