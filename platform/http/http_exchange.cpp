/*
 * Carries a request over a fresh TCP or TLS socket and reduces the way it ends to one Failure
 * value. start() arms the timers and connects; the socket's signals then drive sendRequest,
 * readAnswer, connectionClosed and socketFailed, which feed the parser and hand headers and body
 * pieces to the caller's callbacks. Apart from destruction, the endings meet in finish(), where
 * m_finished makes the first outcome stick. An exchange serves one start() only, since neither the
 * parser nor m_finished is reset.
 */
#include "http/http_exchange.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

// m_parser reads m_request.method after the request was moved in, which works because the class
// declares m_request before m_parser. The match is exact: a lower-case "head" would be read as
// expecting a body.
HttpExchange::HttpExchange(Request request, QList<QSslCertificate> extraCaCertificates, Limits limits, QObject *parent)
    : QObject(parent), m_request(std::move(request)), m_extraCaCertificates(std::move(extraCaCertificates)),
      m_limits(limits), m_parser(m_request.method == "HEAD")
{
    m_stallTimer.setSingleShot(true);
    m_connectTimer.setSingleShot(true);
    connect(&m_stallTimer, &QTimer::timeout, this,
            [this]() { finish(Failure::stalled, QStringLiteral("the server did not answer in time")); });
    connect(&m_connectTimer, &QTimer::timeout, this,
            [this]() { finish(Failure::connectTimeout, QStringLiteral("no connection was made in time")); });
}

HttpExchange::~HttpExchange()
{
    // Signals are cut first so that abort() cannot call back into an object being destroyed.
    // Deleting the socket here, not through its QObject parent, does it while the members still
    // exist.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

void HttpExchange::start()
{
    const QUrl &url = m_request.url;
    const bool tls = url.scheme() == QLatin1String("https");
    const quint16 port = quint16(url.port(tls ? 443 : 80));
    if (tls) {
        auto *socket = new QSslSocket(this);
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        if (!m_extraCaCertificates.isEmpty())
            ssl.addCaCertificates(m_extraCaCertificates);
        // ALPN offers only HTTP/1.1, because the parser rejects an answer that does not begin with
        // an HTTP/1 status line.
        ssl.setAllowedNextProtocols({QByteArrayLiteral("http/1.1")});
        socket->setSslConfiguration(ssl);
        // Waiting for encrypted rather than connected keeps the request unsent until the handshake
        // is through.
        connect(socket, &QSslSocket::encrypted, this, &HttpExchange::sendRequest);
        connect(socket, &QSslSocket::alertReceived, this, [this](QSsl::AlertLevel, QSsl::AlertType type, const QString &) {
            if (type == QSsl::AlertType::CloseNotify)
                m_tlsClosed = true;
        });
        m_socket = socket;
    } else {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QTcpSocket::connected, this, &HttpExchange::sendRequest);
    }
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpExchange::readAnswer);
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this]() { m_stallTimer.start(m_limits.stall); });
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpExchange::connectionClosed);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &HttpExchange::socketFailed);
    // Armed before connecting, so with a connect limit of zero it alone bounds the name lookup and
    // handshake. Bytes written or read restart it later.
    m_stallTimer.start(m_limits.stall);
    if (m_limits.connect.count() > 0)
        m_connectTimer.start(m_limits.connect);
    if (tls)
        static_cast<QSslSocket *>(m_socket.data())->connectToHostEncrypted(url.host(), port);
    else
        m_socket->connectToHost(url.host(), port);
}

void HttpExchange::abort() { finish(Failure::aborted, QStringLiteral("the request was abandoned")); }

void HttpExchange::sendRequest()
{
    // For https this point comes after the handshake, so the connect limit covers TLS as well.
    m_connectTimer.stop();
    const QUrl &url = m_request.url;
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // QUrl gives an IPv6 host without brackets; Host needs them to tell its colons from the one
    // before the port.
    if (host.contains(':'))
        host = '[' + host + ']';
    const bool tls = url.scheme() == QLatin1String("https");
    // Only an unusual port is named: https on 8443 adds ":8443", https on 443 adds nothing.
    if (url.port() != -1 && url.port() != (tls ? 443 : 80))
        host += ':' + QByteArray::number(url.port());

    const auto has = [this](const char *name) {
        return std::any_of(m_request.headers.begin(), m_request.headers.end(),
                           [name](const auto &header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    };
    QByteArray head = m_request.method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &[name, value] : m_request.headers)
        head += name + ": " + value + "\r\n";
    // One answer per connection: its end is then never in doubt.
    head += "Connection: close\r\n";
    if (!has("accept-encoding"))
        head += "Accept-Encoding: gzip, deflate\r\n";
    if (!has("user-agent"))
        head += "User-Agent: Miqvera\r\n";
    // These methods send "Content-Length: 0" even without a body, so the server need not guess
    // whether one follows.
    if (!m_request.body.isEmpty() || m_request.method == "POST" || m_request.method == "PUT"
        || m_request.method == "PATCH")
        head += "Content-Length: " + QByteArray::number(m_request.body.size()) + "\r\n";
    head += "\r\n";
    m_socket->write(head + m_request.body);
    m_stallTimer.start(m_limits.stall);
}

void HttpExchange::readAnswer()
{
    if (m_finished || !m_socket)
        return;
    m_stallTimer.start(m_limits.stall);
    const bool hadHeaders = m_parser.headersDone();
    QByteArray body;
    const QByteArray bytes = m_socket->readAll();
    // On a framing error, body bytes decoded in this same call are dropped and never reach onBody.
    if (!m_parser.feed(bytes.constData(), bytes.size(), body)) {
        finish(Failure::malformed, m_parser.error());
        return;
    }
    // hadHeaders was taken before feeding, so onHeaders runs once, on the read that completes the
    // headers, and ahead of the body bytes from that read.
    if (!hadHeaders && m_parser.headersDone() && onHeaders && !onHeaders(m_parser)) {
        abort();
        return;
    }
    if (!body.isEmpty() && onBody && !onBody(body)) {
        abort();
        return;
    }
    if (m_parser.done())
        finish(Failure::none);
}

void HttpExchange::connectionClosed()
{
    if (m_finished)
        return;
    // The last bytes can still be buffered when the close is reported. Reading them may finish the
    // exchange, hence the second check of m_finished.
    if (m_socket && m_socket->bytesAvailable() > 0)
        readAnswer();
    if (m_finished)
        return;
    const bool hadHeaders = m_parser.headersDone();
    // Must precede closed(), which turns this state into done. Plain http never sets m_tlsClosed,
    // so an answer delimited by the close fails there too.
    if (m_parser.endsAtClose() && !m_tlsClosed) {
        finish(Failure::malformed,
               QStringLiteral("the answer may be cut short: it ended without its length, its last chunk or its TLS close"));
        return;
    }
    if (!m_parser.closed()) {
        finish(Failure::malformed, m_parser.error());
        return;
    }
    if (!hadHeaders && onHeaders && !onHeaders(m_parser)) {
        abort();
        return;
    }
    finish(Failure::none);
}

void HttpExchange::socketFailed()
{
    if (m_finished || !m_socket)
        return;
    switch (m_socket->error()) {
    // With "Connection: close" the server hanging up is a normal ending, so the parser decides
    // whether the answer was whole.
    case QAbstractSocket::RemoteHostClosedError:
        connectionClosed();
        return;
    case QAbstractSocket::ConnectionRefusedError:
        finish(Failure::refused, m_socket->errorString());
        return;
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::NetworkError:
        finish(Failure::unreachable, m_socket->errorString());
        return;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        finish(Failure::tls, m_socket->errorString());
        return;
    default:
        finish(Failure::network, m_socket->errorString());
        return;
    }
}

void HttpExchange::finish(Failure failure, const QString &error)
{
    if (m_finished)
        return;
    m_finished = true;
    m_failure = failure;
    m_error = error;
    m_stallTimer.stop();
    m_connectTimer.stop();
    if (m_socket) {
        // Disconnecting before abort() keeps its signals from re-entering this object. The socket
        // is not deleted here because finish() may be running inside one of its signals; the
        // destructor does that.
        m_socket->disconnect(this);
        m_socket->abort();
    }
    // From the event loop: whoever awaits this may delete the exchange.
    QMetaObject::invokeMethod(this, &HttpExchange::finished, Qt::QueuedConnection);
}
