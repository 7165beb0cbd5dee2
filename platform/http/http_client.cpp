#include "http/http_client.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <QCoroNetworkReply>

#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

std::string text(const QString &value) { return value.toStdString(); }

// Replies are deleted once the coroutine that owns them is done with them.
struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// The part of a failed transfer that is safe to show: never a header.
std::string describeFailure(QNetworkReply *reply)
{
    switch (reply->error()) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return "the server did not answer in time";
    default:
        return text(reply->errorString());
    }
}

// Qt reports an error status (4xx, 5xx) as an error of the reply too; that
// answer is still whole. Every other error means the transfer itself failed
// (cut short, undecodable, reset), even after a status line had arrived.
bool transferFailed(QNetworkReply *reply, int status)
{
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError)
        return false;
    if (status < 400)
        return true;
    const bool reportsStatus = (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError
                                && error != QNetworkReply::ContentReSendError)
                               || (error >= QNetworkReply::InternalServerError
                                   && error <= QNetworkReply::UnknownServerError)
                               || error == QNetworkReply::ProtocolInvalidOperationError
                               || error == QNetworkReply::ProxyAuthenticationRequiredError;
    return !reportsStatus;
}

// The host refused the connection or could not be reached at all.
bool unreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

qint64 declaredLength(QNetworkReply *reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

bool syncToDisk(QFile &file)
{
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

HttpClient::~HttpClient()
{
    // The code an answer resumes runs inside the reply's finished signal
    // (an abort at the deadline emits it from within abort() itself), and it
    // may drop its client there. The manager owns its replies: deleting it
    // then would delete that reply while it is still emitting, so it goes
    // once control is back in the event loop.
    if (QNetworkAccessManager *manager = m_manager.data()) {
        if (QCoreApplication::instance())
            manager->deleteLater();
        else
            delete manager;
    }
}

bool HttpClient::isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

bool HttpClient::isPermitted(const QUrl &url, bool allowLoopbackHttp)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return allowLoopbackHttp && url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

void HttpClient::checkPermitted(const QUrl &url) const
{
    if (!isPermitted(url, m_options.allowLoopbackHttp))
        throw HttpError("refused to connect: only https addresses are allowed (" + text(url.scheme()) + "://"
                        + text(url.host()) + ")");
}

void HttpClient::applyTrust(QNetworkRequest &request) const
{
    if (m_options.extraCaCertificates.isEmpty())
        return;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(m_options.extraCaCertificates);
    request.setSslConfiguration(ssl);
}

QNetworkAccessManager *HttpClient::manager()
{
    if (!m_manager) {
        auto *manager = new QNetworkAccessManager();
        manager->setAutoDeleteReplies(false);
        // The process-wide clients outlive the application object; their
        // connections go with it.
        if (auto *app = QCoreApplication::instance())
            QObject::connect(app, &QObject::destroyed, manager, [manager]() { delete manager; });
        m_manager = manager;
    }
    return m_manager;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    checkPermitted(request.url);
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    networkRequest.setTransferTimeout(int(m_options.stallTimeout.count()));
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                m_options.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                          : QNetworkRequest::ManualRedirectPolicy);

    applyTrust(networkRequest);

    ReplyPtr reply(manager()->sendCustomRequest(networkRequest, request.method, request.body));
    const qint64 cap = request.maxResponseBytes;
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    QNetworkReply *raw = reply.get();
    const auto take = [raw, body, tooLarge, cap]() {
        if (*tooLarge)
            return;
        const qint64 length = declaredLength(raw);
        if (length > cap || body->size() + raw->bytesAvailable() > cap) {
            *tooLarge = true;
            raw->abort();
            return;
        }
        body->append(raw->readAll());
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, take);
    QObject::connect(raw, &QNetworkReply::readyRead, raw, take);
    auto pastDeadline = std::make_shared<bool>(false);
    if (request.deadline.count() > 0) {
        auto *timer = new QTimer(raw);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, raw, [raw, pastDeadline]() {
            *pastDeadline = true;
            raw->abort();
        });
        timer->start(request.deadline);
    }

    co_await raw;
    if (*pastDeadline)
        throw HttpError("the server did not answer in time");
    take();
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (*tooLarge)
        throw HttpSizeError(status.toInt(), "the answer is larger than " + std::to_string(cap) + " bytes");
    if (!status.isValid() || transferFailed(raw, status.toInt()))
        throw HttpError(describeFailure(raw));

    HttpResponse response;
    response.status = status.toInt();
    response.body = std::move(*body);
    for (const auto &[name, value] : raw->rawHeaderPairs())
        response.headers.insert(name.toLower(), value);
    co_return response;
}

void HttpCancelToken::cancel(const QString &reason)
{
    if (m_cancelled)
        return;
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
    checkPermitted(url);
    const std::shared_ptr<HttpCancelToken> token = options.cancel;
    if (token && token->isCancelled())
        throw HttpCancelledError("the download was cancelled");
    auto file = std::make_shared<QFile>(filePath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw HttpFileError("cannot write " + text(filePath) + ": " + text(file->errorString()));

    QNetworkRequest networkRequest(url);
    networkRequest.setTransferTimeout(int(m_options.stallTimeout.count()));
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                m_options.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                          : QNetworkRequest::ManualRedirectPolicy);
    applyTrust(networkRequest);
    ReplyPtr reply(manager()->get(networkRequest));
    QNetworkReply *raw = reply.get();

    struct State {
        qint64 written = 0;
        bool tooLarge = false;
        bool writeFailed = false;
        bool connectTimedOut = false;
    };
    auto state = std::make_shared<State>();
    const qint64 maxBytes = options.maxBytes;
    const auto progress = options.progress;
    const auto take = [raw, file, state, maxBytes, progress]() {
        // An aborted reply is closed: nothing more to read.
        if (state->tooLarge || state->writeFailed || !raw->isOpen())
            return;
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299) {
            raw->readAll(); // an error page is not part of the file
            return;
        }
        if (declaredLength(raw) > maxBytes || state->written + raw->bytesAvailable() > maxBytes) {
            state->tooLarge = true;
            raw->abort();
            return;
        }
        const QByteArray chunk = raw->readAll();
        if (chunk.isEmpty())
            return;
        if (file->write(chunk) != chunk.size()) {
            state->writeFailed = true;
            raw->abort();
            return;
        }
        state->written += chunk.size();
        if (progress)
            progress(state->written, declaredLength(raw));
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, take);
    QObject::connect(raw, &QNetworkReply::readyRead, raw, take);
    if (options.connectTimeout.count() > 0) {
        auto *timer = new QTimer(raw);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, raw, [raw, state]() {
            state->connectTimedOut = true;
            raw->abort();
        });
        // The request goes out only once the connection (and TLS) is up.
        QObject::connect(raw, &QNetworkReply::requestSent, timer, &QTimer::stop);
        QObject::connect(raw, &QNetworkReply::metaDataChanged, timer, &QTimer::stop);
        timer->start(options.connectTimeout);
    }
    if (token) {
        const QPointer<QNetworkReply> guarded(raw);
        token->m_abort = [guarded]() {
            if (guarded)
                guarded->abort();
        };
    }

    co_await raw;
    if (token)
        token->m_abort = nullptr;
    take();

    const auto remove = [&]() {
        file->close();
        file->remove();
    };
    if (token && token->isCancelled()) {
        remove();
        throw HttpCancelledError("the download was cancelled");
    }
    if (state->connectTimedOut) {
        remove();
        throw HttpConnectTimeoutError("no connection was made in time");
    }
    if (state->tooLarge) {
        remove();
        throw HttpError("the download is larger than " + std::to_string(maxBytes) + " bytes");
    }
    if (state->writeFailed) {
        const std::string reason = text(file->errorString());
        remove();
        throw HttpFileError("cannot write " + text(filePath) + ": " + reason);
    }
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const std::string reason = describeFailure(raw);
        remove();
        if (unreachable(raw->error()))
            throw HttpConnectionError(reason);
        throw HttpError(reason);
    }
    if (status.toInt() < 200 || status.toInt() > 299) {
        remove();
        throw HttpStatusError(status.toInt(), "the download failed with HTTP status " + std::to_string(status.toInt()));
    }
    if (transferFailed(raw, status.toInt())) {
        const std::string reason = describeFailure(raw);
        remove();
        throw HttpError(reason);
    }
    if (!syncToDisk(*file)) {
        const std::string reason = text(file->errorString());
        remove();
        throw HttpFileError("cannot write " + text(filePath) + ": " + reason);
    }
    file->close();
    const qint64 written = state->written;
    co_return written;
}
