/*
 * Decodes an HTTP/1 answer incrementally as a state machine, whatever way the bytes are split
 * between calls. feed() loops over its input: line states go through takeLine to the reader for
 * that state, while body states copy bytes straight to the caller. startBody picks the framing
 * once the headers end, and m_left then counts down the body or the current chunk. fail() is
 * final, and closed() has to be called when the connection ends, to settle whether the answer was
 * complete.
 */
#include "http/http_response_parser.h"

#include <algorithm>
#include <cstring>

namespace {

// Space is not a token character, so a name with a blank before its colon, such as "Content-Length
// :", is rejected.
bool isTokenChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
           || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// Digits only, and within range: "+5", " 5", "0x5" and 20 digits are not
// lengths.
bool parseLength(const QByteArray &text, qint64 &length)
{
    // Eighteen digits stay below the qint64 maximum of about 9.2e18, so the loop below cannot
    // overflow.
    if (text.isEmpty() || text.size() > 18)
        return false;
    length = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        length = length * 10 + (c - '0');
    }
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QByteArray HttpResponseParser::header(const QByteArray &name) const
{
    // Stored names are lower case, so lowering the argument makes the lookup case-insensitive.
    // Repeated headers are joined: "a" and "b" give "a, b". A missing header and an empty one both
    // return an empty value.
    const QByteArray lower = name.toLower();
    QByteArray value;
    for (const auto &[key, text] : m_headers) {
        if (key != lower)
            continue;
        if (!value.isEmpty())
            value += ", ";
        value += text;
    }
    return value;
}

// Returns false so that callers can fail and return in one statement.
bool HttpResponseParser::fail(const QString &reason)
{
    m_state = State::failed;
    m_error = reason;
    return false;
}

bool HttpResponseParser::takeLine(QByteArray &line, bool &complete)
{
    // A line may arrive in pieces: "HTTP/1.1 2" stays in m_pending with complete false, and "00
    // OK" with its line end completes it in a later feed.
    const char *end = static_cast<const char *>(std::memchr(m_data, '\n', size_t(m_size)));
    const qsizetype take = end ? qsizetype(end - m_data) + 1 : m_size;
    // Checked before appending, so m_pending stays bounded even if no line end ever comes. The two
    // extra bytes leave room for CR LF.
    if (m_pending.size() + take > kMaxLineBytes + 2)
        return fail(QStringLiteral("the answer has a line longer than %1 bytes").arg(kMaxLineBytes));
    m_pending.append(m_data, take);
    m_data += take;
    m_size -= take;
    complete = end != nullptr;
    if (!complete)
        return true;
    // Lines end in CR LF; a bare LF is taken as well, as browsers do.
    line = std::move(m_pending);
    m_pending.clear();
    line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    // A CR or NUL left inside the line could make other readers split or end it elsewhere, so it
    // is refused.
    if (line.contains('\r') || line.contains('\0'))
        return fail(QStringLiteral("the answer has a malformed line"));
    return true;
}

bool HttpResponseParser::readStatusLine(const QByteArray &line)
{
    // HTTP/1.x SP 3DIGIT [SP reason]
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || line[8] != ' ' || (line.size() > 12 && line[12] != ' '))
        return fail(QStringLiteral("the answer does not begin with an HTTP/1 status line"));
    // In "HTTP/1.1 200 OK" the digits sit at indexes 9 to 11 and build up as 2, 20, 200. A value
    // such as "099" is refused below.
    int status = 0;
    for (int i = 9; i < 12; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return fail(QStringLiteral("the answer's status is not a number"));
        status = status * 10 + (line[i] - '0');
    }
    if (status < 100)
        return fail(QStringLiteral("the answer's status is not a number"));
    m_status = status;
    // Drops the headers of an interim answer, so only those of the final one remain.
    m_headers.clear();
    m_state = State::headers;
    return true;
}

bool HttpResponseParser::readHeaderLine(const QByteArray &line)
{
    // The total is not reset between answers, so headers of interim answers count towards the same
    // limit.
    m_headerBytes += line.size();
    if (m_headerBytes > kMaxHeaderBytes)
        return fail(QStringLiteral("the answer's headers are larger than %1 bytes").arg(kMaxHeaderBytes));
    if (line.isEmpty()) {
        // 101 is left out because the connection leaves HTTP after it and no further answer
        // follows; startBody ends it without a body.
        if (m_status >= 100 && m_status < 200 && m_status != 101) {
            // An interim answer: the real one follows.
            m_state = State::statusLine;
            return true;
        }
        return startBody();
    }
    // A folded line continues the one before: no longer allowed, and a way
    // to smuggle a header past a reader that does not know it.
    if (line[0] == ' ' || line[0] == '\t')
        return fail(QStringLiteral("the answer has a folded header line"));
    const qsizetype colon = line.indexOf(':');
    // Catches both a missing colon (-1) and an empty name (0).
    if (colon <= 0)
        return fail(QStringLiteral("the answer has a malformed header line"));
    for (qsizetype i = 0; i < colon; ++i)
        if (!isTokenChar(line[i]))
            return fail(QStringLiteral("the answer has a malformed header name"));
    m_headers.append({line.left(colon).toLower(), line.mid(colon + 1).trimmed()});
    return true;
}

bool HttpResponseParser::startBody()
{
    QList<QByteArray> lengths;
    bool chunked = false;
    bool hasTransferEncoding = false;
    for (const auto &[name, value] : std::as_const(m_headers)) {
        // Repeated headers and comma lists are checked alike: "5, 5" counts as 5, while "5, 6"
        // fails in the loop below.
        if (name == "content-length") {
            for (const QByteArray &piece : value.split(','))
                lengths.append(piece.trimmed());
        } else if (name == "transfer-encoding") {
            hasTransferEncoding = true;
            // Only chunked is read, and it must be the last coding.
            const QList<QByteArray> codings = value.split(',');
            chunked = codings.last().trimmed().toLower() == "chunked" && codings.size() == 1;
        }
    }
    for (const QByteArray &length : std::as_const(lengths)) {
        qint64 value = 0;
        if (!parseLength(length, value))
            return fail(QStringLiteral("the answer's Content-Length is not a number"));
        if (m_length >= 0 && value != m_length)
            return fail(QStringLiteral("the answer declares two different lengths"));
        m_length = value;
    }
    // Comes after the length check, so a bad Content-Length fails even here, and a valid one stays
    // readable through contentLength() although no body is awaited.
    const bool noBody = m_headRequest || m_status == 204 || m_status == 304 || (m_status >= 100 && m_status < 200);
    if (noBody) {
        m_noBody = true;
        m_state = State::done;
        return true;
    }
    if (hasTransferEncoding) {
        if (!chunked)
            return fail(QStringLiteral("the answer's transfer encoding is not chunked"));
        if (m_length >= 0)
            return fail(QStringLiteral("the answer declares both a length and chunks"));
        m_state = State::chunkSize;
        return true;
    }
    if (m_length >= 0) {
        m_left = m_length;
        // A zero length is done at once: the body state only advances when bytes arrive, and none
        // would.
        m_state = m_length == 0 ? State::done : State::body;
        return true;
    }
    m_state = State::untilClose;
    return true;
}

bool HttpResponseParser::readChunkSize(const QByteArray &line)
{
    // 1*HEXDIG [ ";" extension ]: the extension is ignored, nothing else is.
    const qsizetype semicolon = line.indexOf(';');
    const QByteArray digits = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
    // Fifteen hex digits are at most 2^60 - 1, which fits qint64. For "1a;x=1" the digits are
    // "1a", giving 1 * 16 + 10 = 26.
    if (digits.isEmpty() || digits.size() > 15)
        return fail(QStringLiteral("the answer has a malformed chunk size"));
    qint64 size = 0;
    for (const char c : digits) {
        const int value = hexValue(c);
        if (value < 0)
            return fail(QStringLiteral("the answer has a malformed chunk size"));
        size = size * 16 + value;
    }
    m_left = size;
    // A size of zero marks the last chunk; trailer lines up to an empty one still have to come
    // before the answer is whole.
    m_state = size == 0 ? State::trailers : State::chunkData;
    return true;
}

bool HttpResponseParser::feed(const char *data, qsizetype size, QByteArray &body)
{
    m_data = data;
    m_size = size;
    while (m_size > 0) {
        QByteArray line;
        bool complete = false;
        switch (m_state) {
        case State::failed:
            return false;
        case State::done:
            // Bytes after a whole answer belong to no answer that was asked
            // for; the connection is closed after each answer anyway.
            m_size = 0;
            return true;
        case State::statusLine:
        case State::headers:
        case State::chunkSize:
        case State::chunkEnd:
        case State::trailers:
            if (!takeLine(line, complete))
                return false;
            // An unfinished line has used up all the input, so there is nothing left to loop over.
            if (!complete)
                return true;
            if (m_state == State::statusLine) {
                if (!readStatusLine(line))
                    return false;
            } else if (m_state == State::headers) {
                if (!readHeaderLine(line))
                    return false;
            } else if (m_state == State::chunkSize) {
                if (!readChunkSize(line))
                    return false;
            } else if (m_state == State::chunkEnd) {
                // The chunk's data must be followed directly by a line end; other bytes here mean
                // the declared size was wrong.
                if (!line.isEmpty())
                    return fail(QStringLiteral("the answer has a chunk longer than its size"));
                m_state = State::chunkSize;
            } else {
                // Trailers are counted on top of the header bytes and then discarded; they never
                // appear in headers().
                m_headerBytes += line.size();
                if (m_headerBytes > kMaxHeaderBytes)
                    return fail(QStringLiteral("the answer's trailers are too large"));
                if (line.isEmpty())
                    m_state = State::done;
            }
            break;
        case State::body:
        case State::chunkData: {
            // With 5 bytes left in a chunk and 8 at hand, 5 go to body and the other 3 are read as
            // the chunk's line end and what follows.
            const qsizetype take = qsizetype(std::min<qint64>(m_left, m_size));
            body.append(m_data, take);
            m_data += take;
            m_size -= take;
            m_left -= take;
            if (m_left == 0)
                m_state = m_state == State::body ? State::done : State::chunkEnd;
            break;
        }
        case State::untilClose:
            body.append(m_data, m_size);
            m_size = 0;
            break;
        }
    }
    // Calling with no bytes skips the loop, so an earlier failure is still reported here.
    return m_state != State::failed;
}

bool HttpResponseParser::closed()
{
    // Afterwards endsAtClose() is false, so a caller that doubts such an ending must ask before
    // calling this.
    if (m_state == State::untilClose)
        m_state = State::done;
    if (m_state == State::done)
        return true;
    // An earlier error is kept. A status of 0 means no status line was ever read; after an interim
    // 100 it is 100, and the answer counts as cut short.
    if (m_state != State::failed)
        fail(m_state == State::statusLine && m_status == 0 ? QStringLiteral("the server closed the connection without an answer")
                                                           : QStringLiteral("the answer was cut short"));
    return false;
}
