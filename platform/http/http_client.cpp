/*
 * Sends HTTP requests and streams downloads to disk as coroutines, following redirects itself.
 * Each pass of the loops in send() and download() runs one HttpExchange on the current address.
 * The exchange's callbacks judge the answer head, pass body pieces through a ContentDecoder and
 * return false to stop early, leaving the cause in local flags. Once the exchange has ended, the
 * coroutine reads those flags in a fixed order, then throws, goes on to the next address or
 * returns. Every address, first or redirected, passes checkPermitted() before an exchange is made
 * for it.
 */
#include "http/http_client.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTimer>

#include <QCoroSignal>

#include <memory>
#include <optional>

#include "http/content_decoder.h"
#include "http/http_exchange.h"

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

std::string text(const QString &value) { return value.toStdString(); }

bool syncToDisk(QFile &file)
{
    // QFile keeps written bytes in a buffer of its own, so they must reach the system first; the
    // sync call below covers only what the system already holds.
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

} // namespace

HttpClient::HttpClient() : HttpClient(Options()) {}

HttpClient::HttpClient(Options options) : m_options(options) {}

HttpClient::~HttpClient() = default;

bool HttpClient::isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

bool HttpClient::isPermitted(const QUrl &url, bool allowLoopbackHttp)
{
    // QUrl keeps schemes in lower case, so the exact comparisons below also cover an address
    // written with "HTTPS".
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return allowLoopbackHttp && url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

void HttpClient::checkPermitted(const QUrl &url) const
{
    if (isPermitted(url, m_options.allowLoopbackHttp))
        return;
    // Credentials in an address go to whoever it names, and into every log
    // line that prints it.
    if (!url.userInfo().isEmpty())
        throw HttpError("refused to connect: the address carries a user name or password");
    // Only the scheme and host are named, which keeps the path and query out of the error text.
    throw HttpError("refused to connect: only https addresses are allowed (" + text(url.scheme()) + "://"
                    + text(url.host()) + ")");
}

namespace {

// Hops 0 to 19 may follow a redirect, so one call makes at most 21 exchanges; a redirect answer to
// the last one is treated as an ordinary answer.
constexpr int kMaxRedirects = 20;

bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// Awaits the exchange's end (it may have ended while it started).
QCoro::Task<void> finishOf(HttpExchange &exchange)
{
    // The signal is emitted once, so waiting for it after the end would suspend the caller for
    // good.
    if (!exchange.isFinished())
        co_await qCoro(&exchange, &HttpExchange::finished);
}

} // namespace

std::optional<QUrl> HttpClient::redirectTarget(const QUrl &from, const HttpResponseParser &answer) const
{
    // An empty result means the answer is final, not that it failed: with redirects off, or
    // without a Location, the 3xx answer itself goes to the caller.
    if (!m_options.followRedirects || !isRedirect(answer.status()))
        return std::nullopt;
    const QByteArray location = answer.header("location");
    if (location.isEmpty())
        return std::nullopt;
    // Location may be relative: "z" in an answer to path "/x/y" leads to "/x/z" on the same host.
    const QUrl next = from.resolved(QUrl::fromEncoded(location));
    // Never to a less safe address: from https only to https.
    if (from.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https"))
        throw HttpError("refused to follow a redirect away from https");
    if (!next.userInfo().isEmpty())
        throw HttpError("refused to follow a redirect to an address that carries a user name or password");
    checkPermitted(next);
    return next;
}

bool HttpClient::takeRedirect(int hop, const QUrl &url, const HttpResponseParser &answer, Redirect &redirect) const
{
    try {
        // The assignment is part of the test: the result is true only if a target was found. At
        // the hop limit redirectTarget() is not called, so redirect stays empty.
        return hop < kMaxRedirects && (redirect.next = redirectTarget(url, answer));
    } catch (...) {
        // The exception is kept here and rethrown by the coroutine once the exchange is over, so
        // it does not unwind through the exchange that runs the callback.
        redirect.refused = std::current_exception();
        return true;
    }
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    checkPermitted(request.url);
    QUrl url = request.url;
    QByteArray method = request.method;
    QByteArray requestBody = request.body;
    const qint64 cap = request.maxResponseBytes;
    // Started once, outside the loop, so all redirects share one time budget instead of each hop
    // getting a new one.
    QTimer deadline;
    deadline.setSingleShot(true);
    auto pastDeadline = std::make_shared<bool>(false);
    if (request.deadline.count() > 0)
        deadline.start(request.deadline);
    for (int hop = 0;; ++hop) {
        // Each hop sends the caller's headers again, whichever host it goes to; requests with
        // credentials therefore depend on followRedirects being off.
        HttpExchange exchange({method, url, request.headers, requestBody}, m_options.extraCaCertificates,
                              {m_options.stallTimeout, {}});
        QByteArray body;
        std::optional<ContentDecoder> decoder;
        bool tooLarge = false;
        bool undecodable = false;
        Redirect redirect;
        exchange.onHeaders = [&](const HttpResponseParser &answer) {
            if (takeRedirect(hop, url, answer, redirect))
                return false;
            decoder = ContentDecoder::forEncoding(answer.header("content-encoding"));
            if (!decoder)
                undecodable = true;
            // Content-Length counts the bytes as sent, so this only refuses early. The decoder
            // applies the same cap to the decoded bytes, which catches a small compressed body
            // that grows past it.
            tooLarge = answer.contentLength() > cap;
            return decoder && !tooLarge;
        };
        exchange.onBody = [&](const QByteArray &piece) {
            const ContentDecoder::Result result = decoder->feed(piece, body, cap);
            tooLarge = result == ContentDecoder::Result::tooLarge;
            undecodable = result == ContentDecoder::Result::broken;
            return result == ContentDecoder::Result::ok;
        };
        // Each hop has a new exchange, so the timer is connected anew. The lambda refers to this
        // pass's exchange and must not outlive it.
        const QMetaObject::Connection onDeadline = QObject::connect(&deadline, &QTimer::timeout, &exchange, [&]() {
            *pastDeadline = true;
            exchange.abort();
        });
        exchange.start();
        co_await finishOf(exchange);
        QObject::disconnect(onDeadline);
        // The causes noted in flags are tested before the exchange's own failure, because a
        // stopped exchange cannot say by itself why it was stopped.
        if (*pastDeadline)
            throw HttpError("the server did not answer in time");
        if (redirect.refused)
            std::rethrow_exception(redirect.refused);
        if (redirect.next) {
            // A POST turns into a GET without a body on 301, 302 and 303 and is repeated unchanged
            // on 307 and 308; other methods change only on 303. The test uses the original method,
            // but a change lasts: a POST answered with 302 and then 307 remains a GET.
            if (request.method == "POST" ? (exchange.response().status() != 307 && exchange.response().status() != 308)
                                         : exchange.response().status() == 303) {
                method = "GET";
                requestBody.clear();
            }
            url = *redirect.next;
            continue;
        }
        const int status = exchange.response().status();
        if (tooLarge)
            throw HttpSizeError(status, "the answer is larger than " + std::to_string(cap) + " bytes");
        if (undecodable)
            throw HttpError("the answer's content encoding cannot be read");
        if (exchange.failure() != HttpExchange::Failure::none)
            throw HttpError(text(exchange.errorText()));
        // The decoder is unset if no answer head was accepted. An answer that carries no body is
        // not asked for an end of stream, even if it names an encoding.
        if (!decoder || (exchange.response().carriesBody() && !decoder->finished()))
            throw HttpError("the answer's content encoding was cut short");

        HttpResponse response;
        response.status = status;
        response.body = std::move(body);
        // Repeated headers are joined in order: values "a" and "b" under one name become "a, b".
        for (const auto &[name, value] : exchange.response().headers()) {
            QByteArray &kept = response.headers[name];
            kept = kept.isEmpty() ? value : kept + ", " + value;
        }
        co_return response;
    }
}

void HttpCancelToken::cancel(const QString &reason)
{
    if (m_cancelled)
        return;
    // Set before the abort, so a download that resumes because of it already finds the token
    // cancelled. The first call's reason stands, since later calls return early.
    m_cancelled = true;
    m_reason = reason;
    if (m_abort)
        m_abort();
}

QCoro::Task<qint64> HttpClient::download(QUrl url, QString filePath, qint64 maxBytes)
{
    DownloadOptions options;
    options.maxBytes = maxBytes;
    QCoro::Task<qint64> downloading = download(std::move(url), std::move(filePath), std::move(options));
    const qint64 written = co_await std::move(downloading);
    co_return written;
}

QCoro::Task<qint64> HttpClient::download(QUrl url, QString filePath, DownloadOptions options)
{
    // Both checks come before the file is opened, because opening truncates: a refused address or
    // a cancelled token leaves an existing file untouched.
    checkPermitted(url);
    const std::shared_ptr<HttpCancelToken> token = options.cancel;
    if (token && token->isCancelled())
        throw HttpCancelledError("the download was cancelled");
    auto file = std::make_shared<QFile>(filePath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw HttpFileError("cannot write " + text(filePath) + ": " + text(file->errorString()));
    const auto remove = [&]() {
        file->close();
        file->remove();
    };

    const qint64 maxBytes = options.maxBytes;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool pastDeadline = false;
    if (options.deadline.count() > 0)
        deadline.start(options.deadline);
    // The file stays open across hops without being truncated again. That works because a
    // redirect's body goes unread, so nothing is written before the final answer.
    for (int hop = 0;; ++hop) {
        HttpExchange exchange({"GET", url, {}, {}}, m_options.extraCaCertificates,
                              {m_options.stallTimeout, options.connectTimeout});
        std::optional<ContentDecoder> decoder;
        qint64 written = 0;
        qint64 declared = -1;
        bool tooLarge = false;
        bool undecodable = false;
        bool writeFailed = false;
        bool errorStatus = false;
        Redirect redirect;
        exchange.onHeaders = [&](const HttpResponseParser &answer) {
            // Redirects must be recognised before the status test, which would count any 3xx as an
            // error. One that is not followed does end there, as an HttpStatusError.
            if (takeRedirect(hop, url, answer, redirect))
                return false;
            // An error page is not part of the file: its body is left unread.
            errorStatus = answer.status() < 200 || answer.status() > 299;
            if (errorStatus)
                return false;
            declared = answer.contentLength();
            decoder = ContentDecoder::forEncoding(answer.header("content-encoding"));
            undecodable = !decoder;
            tooLarge = declared > maxBytes;
            return decoder && !tooLarge;
        };
        exchange.onBody = [&](const QByteArray &piece) {
            QByteArray decoded;
            const ContentDecoder::Result result = decoder->feed(piece, decoded, maxBytes);
            if (result != ContentDecoder::Result::ok) {
                tooLarge = result == ContentDecoder::Result::tooLarge;
                undecodable = result == ContentDecoder::Result::broken;
                return false;
            }
            // A piece may decode to nothing yet, for instance when it holds only part of a gzip
            // header; progress is then not reported.
            if (decoded.isEmpty())
                return true;
            if (file->write(decoded) != decoded.size()) {
                writeFailed = true;
                return false;
            }
            written += decoded.size();
            // The first number counts decoded bytes and the second is the declared length as sent,
            // so for a compressed answer the two need not meet.
            if (options.progress)
                options.progress(written, declared);
            return true;
        };
        if (token) {
            // The token can outlive the exchange; the guarded pointer turns null when the exchange
            // is destroyed, and a late cancel then does nothing. The token has room for one abort
            // function, so it serves one running download at a time.
            const QPointer<HttpExchange> guarded(&exchange);
            token->m_abort = [guarded]() {
                if (guarded)
                    guarded->abort();
            };
        }
        const QMetaObject::Connection onDeadline = QObject::connect(&deadline, &QTimer::timeout, &exchange, [&]() {
            pastDeadline = true;
            exchange.abort();
        });
        exchange.start();
        co_await finishOf(exchange);
        QObject::disconnect(onDeadline);
        if (token)
            token->m_abort = nullptr;

        const HttpExchange::Failure failure = exchange.failure();
        const int status = exchange.response().status();
        // Cancelling wins over every other outcome, even a transfer that had just completed: the
        // file is removed all the same.
        if (token && token->isCancelled()) {
            remove();
            throw HttpCancelledError("the download was cancelled");
        }
        if (pastDeadline) {
            remove();
            throw HttpError("the download did not finish in time");
        }
        if (redirect.refused) {
            remove();
            std::rethrow_exception(redirect.refused);
        }
        if (redirect.next) {
            url = *redirect.next;
            continue;
        }
        if (failure == HttpExchange::Failure::connectTimeout) {
            remove();
            throw HttpConnectTimeoutError("no connection was made in time");
        }
        if (tooLarge) {
            remove();
            throw HttpError("the download is larger than " + std::to_string(maxBytes) + " bytes");
        }
        if (writeFailed) {
            // The reason is copied first because closing and removing the file resets its error.
            const std::string reason = text(file->errorString());
            remove();
            throw HttpFileError("cannot write " + text(filePath) + ": " + reason);
        }
        if (errorStatus) {
            remove();
            throw HttpStatusError(status, "the download failed with HTTP status " + std::to_string(status));
        }
        if (failure == HttpExchange::Failure::refused || failure == HttpExchange::Failure::unreachable) {
            remove();
            throw HttpConnectionError(text(exchange.errorText()));
        }
        if (undecodable) {
            remove();
            throw HttpError("the download's content encoding cannot be read");
        }
        if (failure != HttpExchange::Failure::none) {
            remove();
            throw HttpError(text(exchange.errorText()));
        }
        if (!decoder || (exchange.response().carriesBody() && !decoder->finished())) {
            remove();
            throw HttpError("the download's content encoding was cut short");
        }
        // Writes can succeed into the buffer and fail only here, for example on a full disk, so
        // the byte count is returned only after the sync.
        if (!syncToDisk(*file)) {
            const std::string reason = text(file->errorString());
            remove();
            throw HttpFileError("cannot write " + text(filePath) + ": " + reason);
        }
        file->close();
        co_return written;
    }
}
