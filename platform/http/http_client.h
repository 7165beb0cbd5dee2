#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

class HttpResponseParser;

// A request that got no usable answer: the address was refused by the
// client's policy, the connection or TLS failed, the transfer stalled, the
// answer was larger than allowed, or the file could not be written.
class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An answer larger than the request allowed; the transfer was abandoned.
// status() is the answer's HTTP status, so a caller can still tell an error
// page from an oversized answer (0 when none had arrived).
class HttpSizeError : public HttpError {
public:
    HttpSizeError(int status, const std::string &message) : HttpError(message), m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

// A download that the server answered with a status other than 2xx.
class HttpStatusError : public HttpError {
public:
    HttpStatusError(int status, const std::string &message) : HttpError(message), m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

// The file of a download could not be made or written.
class HttpFileError : public HttpError {
public:
    using HttpError::HttpError;
};

// No connection was made within the download's connect time-out.
class HttpConnectTimeoutError : public HttpError {
public:
    using HttpError::HttpError;
};

// The host refused the connection or could not be reached at all.
class HttpConnectionError : public HttpError {
public:
    using HttpError::HttpError;
};

// The download was cancelled through its token.
class HttpCancelledError : public HttpError {
public:
    using HttpError::HttpError;
};

// Cancels the download it is given to. Qt ends an abort and a time-out
// alike, so the token itself remembers that it was the user's.
class HttpCancelToken {
public:
    // Aborts the running download; one started later fails at once.
    void cancel(const QString &reason = {});
    bool isCancelled() const { return m_cancelled; }
    QString reason() const { return m_reason; }

private:
    friend class HttpClient;
    bool m_cancelled = false;
    QString m_reason;
    std::function<void()> m_abort;
};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The answer's body may not be larger; a larger one fails the request
    // (checked against Content-Length first, then while it streams in).
    qint64 maxResponseBytes = 16 * 1024 * 1024;
    // The whole exchange must be over within this time (zero: no limit);
    // unlike the stall timeout, a server trickling bytes cannot stretch it.
    std::chrono::milliseconds deadline{0};
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
    // Header names in lower case.
    QHash<QByteArray, QByteArray> headers;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

// An HTTP/1.1 client: each request on a connection of its own, its answer
// read strictly (HttpResponseParser) and its content encoding undone here
// (ContentDecoder), so an answer is whole only when both its framing and its
// encoding ended properly. Addresses must be https; plain http is allowed
// only to a loopback address and only when the options say so. Every answer
// is size-capped while it streams. Request headers are never printed or put
// into an error text.
class HttpClient {
public:
    struct Options {
        // Plain http to 127.0.0.0/8, ::1 or "localhost" (test servers).
        bool allowLoopbackHttp = false;
        // Follow redirects that do not leave https (downloads). Requests that
        // carry credentials keep this off, so a redirect can never take the
        // headers to another host.
        bool followRedirects = false;
        // A transfer that moves no bytes for this long is abandoned.
        std::chrono::milliseconds stallTimeout{30000};
        // Certificate authorities trusted beside the system's (tests' own).
        QList<QSslCertificate> extraCaCertificates;
    };

    HttpClient();
    explicit HttpClient(Options options);
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    const Options &options() const { return m_options; }

    // Sends the request and collects the answer, whatever its status.
    // Throws HttpError when there is no whole answer: a transfer that fails
    // after the status line (cut short, undecodable) is no answer either.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    // Streams the body of a GET of url into filePath (created or truncated),
    // flushed to disk when it returns; returns the number of bytes. A non-2xx
    // status throws HttpStatusError, anything else HttpError; on any failure
    // the file is removed. More than maxBytes fails the download.
    QCoro::Task<qint64> download(QUrl url, QString filePath, qint64 maxBytes);

    struct DownloadOptions {
        qint64 maxBytes = 16 * 1024 * 1024;
        // Bytes written so far and the declared total, -1 when the server
        // declares none; called after each piece reaches the file.
        std::function<void(qint64 received, qint64 total)> progress;
        std::shared_ptr<HttpCancelToken> cancel;
        // Until the request has gone out over an open (TLS) connection; zero:
        // no limit beyond the stall timeout. Past it: HttpConnectTimeoutError.
        std::chrono::milliseconds connectTimeout{0};
        // The whole download, redirects included, must be over within this
        // time (zero: no limit): a server that trickles a byte now and then
        // never stalls, but it cannot hold the download for good.
        std::chrono::milliseconds deadline{0};
    };
    // As above, and: a cancelled token throws HttpCancelledError, a refused
    // or unreachable host HttpConnectionError, a file that cannot be made or
    // written HttpFileError.
    QCoro::Task<qint64> download(QUrl url, QString filePath, DownloadOptions options);

    // Whether the policy lets a request go to url.
    static bool isPermitted(const QUrl &url, bool allowLoopbackHttp);
    static bool isLoopbackHost(const QString &host);

private:
    // What one exchange's answer head said of a redirect.
    struct Redirect {
        // Where the request goes next.
        std::optional<QUrl> next;
        // Why it may not go there.
        std::exception_ptr refused;
    };

    void checkPermitted(const QUrl &url) const;
    // Where a redirect answer sends the request, when it is followed;
    // throws for a target the policy refuses.
    std::optional<QUrl> redirectTarget(const QUrl &from, const HttpResponseParser &answer) const;
    // Whether the head of the answer to url, after `hop` redirects, is one
    // to follow or to refuse (its body then goes unread); the verdict lands
    // in redirect. Never throws: it runs inside the exchange.
    bool takeRedirect(int hop, const QUrl &url, const HttpResponseParser &answer, Redirect &redirect) const;

    Options m_options;
};
