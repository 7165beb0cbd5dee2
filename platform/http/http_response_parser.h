#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Reads one HTTP/1.1 answer from the bytes of its connection, strictly: an
// answer is whole only when its framing ends as it said it would. A chunk
// size that is not hexadecimal, a chunk not followed by its line end, two
// different Content-Length values, Content-Length beside Transfer-Encoding,
// a body cut short of its declared length or of its last chunk: each is a
// failure, never a shorter answer. Interim (1xx) answers are skipped.
class HttpResponseParser {
public:
    // The answer to a HEAD request has no body, whatever its headers say.
    explicit HttpResponseParser(bool headRequest = false) : m_headRequest(headRequest) {}

    // Takes the next bytes of the connection; the body's bytes (de-chunked,
    // still content-encoded) are appended to body. False once the bytes
    // cannot be an answer (error() says why).
    bool feed(const char *data, qsizetype size, QByteArray &body);
    // The connection has closed: whether the answer is whole (an answer
    // delimited by the close ends here).
    bool closed();

    bool headersDone() const { return m_state > State::headers; }
    // The body has no end of its own (neither a length nor chunks): only the
    // closing of the connection ends it. Nothing in the bytes then tells a
    // body cut short from a whole one.
    bool endsAtClose() const { return m_state == State::untilClose; }
    // Whether the answer has a body at all: the answer to a HEAD request,
    // 204 and 304 have none, whatever their headers say.
    bool carriesBody() const { return !m_noBody; }
    bool done() const { return m_state == State::done; }
    bool failed() const { return m_state == State::failed; }
    QString error() const { return m_error; }

    int status() const { return m_status; }
    // Header names in lower case, in the order they came.
    const QList<std::pair<QByteArray, QByteArray>> &headers() const { return m_headers; }
    QByteArray header(const QByteArray &name) const;
    // The declared body length, -1 when none was declared.
    qint64 contentLength() const { return m_length; }

    // Header lines and trailers may not be longer than this, nor all of
    // them together than the total.
    static constexpr qsizetype kMaxLineBytes = 16 * 1024;
    static constexpr qsizetype kMaxHeaderBytes = 256 * 1024;

private:
    enum class State { statusLine, headers, body, chunkSize, chunkData, chunkEnd, trailers, untilClose, done, failed };

    bool fail(const QString &reason);
    // The next line (without its line end) when a whole one has arrived.
    bool takeLine(QByteArray &line, bool &complete);
    bool readStatusLine(const QByteArray &line);
    bool readHeaderLine(const QByteArray &line);
    bool startBody();
    bool readChunkSize(const QByteArray &line);

    bool m_headRequest;
    bool m_noBody = false;
    State m_state = State::statusLine;
    QString m_error;
    QByteArray m_pending; // bytes of an unfinished line
    qsizetype m_headerBytes = 0;
    int m_status = 0;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    qint64 m_length = -1;
    qint64 m_left = 0; // of the body or of the current chunk
    // The unread bytes of the current feed.
    const char *m_data = nullptr;
    qsizetype m_size = 0;
};
