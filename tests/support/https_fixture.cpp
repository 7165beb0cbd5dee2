/*
 * Runs a TLS server on a loopback port and plays back one scripted answer per connection. Each
 * connection collects decrypted bytes in its own buffer until record() finds a whole request, logs
 * it and passes its path to answer(). The request log, the counts and the scripts are shared by
 * all connections, so a script has to be set before its request arrives; a path without one gets a
 * 404.
 */
#include "https_fixture.h"
#include "checkout_path.h"

#include <QFile>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>

#include <sys/socket.h>

namespace {

// A file that cannot be opened gives empty bytes, and the key or certificate made from them is
// then null.
QByteArray readFile(const char *path)
{
    QFile file(checkoutPath(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
    }
}

} // namespace

HttpsFixture::HttpsFixture()
{
    // The key has to belong to the certificate that certificate() reads, or the handshake fails.
    m_key = QSslKey(readFile(MIQVERA_TEST_KEY_PEM), QSsl::Rsa);
    // Port 0 lets the system pick a free port, which url() reads back through serverPort().
    listen(QHostAddress::LocalHost, 0);
}

QSslCertificate HttpsFixture::certificate() { return QSslCertificate(readFile(MIQVERA_TEST_CERT_PEM)); }

QUrl HttpsFixture::url(const QString &path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void HttpsFixture::incomingConnection(qintptr handle)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(certificate());
    socket->setPrivateKey(m_key);
    // Shared with the handler below, so a request split over several reads accumulates and the
    // bytes go when the socket does.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer]() {
        buffer->append(socket->readAll());
        record(socket, buffer);
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // Started after the certificate, key and handlers are in place, since the handshake needs the
    // first two.
    socket->startServerEncryption();
}

QByteArray HttpsFixture::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Answers once the head and the body it declares have arrived.
void HttpsFixture::record(QSslSocket *socket, std::shared_ptr<QByteArray> buffer)
{
    const qsizetype end = buffer->indexOf("\r\n\r\n");
    if (end < 0)
        return;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    // "GET /a.ics HTTP/1.1" gives the method "GET" and the path "/a.ics"; missing parts become
    // empty.
    const QList<QByteArray> lines = buffer->left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.path = QString::fromUtf8(requestLine.value(1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    // Without the header this is 0, so the request is complete once its head is. With the blank
    // line at 100 and a length of 20, it waits for 124 bytes.
    const qint64 length = request.header("Content-Length").toLongLong();
    if (buffer->size() - (end + 4) < length)
        return;
    request.body = buffer->mid(end + 4, length);
    buffer->clear();
    m_received.append(request);
    answer(socket, request.path);
}

void HttpsFixture::answer(QSslSocket *socket, const QString &path)
{
    // Counted before the lookup, so paths without a script count too.
    m_requests[path] += 1;
    const Answer answer = m_answers.value(path, Answer{404, "text/plain", "not found"});
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
    head += "Content-Type: " + answer.contentType + "\r\n";
    if (!answer.contentEncoding.isEmpty())
        head += "Content-Encoding: " + answer.contentEncoding + "\r\n";
    if (!answer.location.isEmpty())
        head += "Location: " + answer.location + "\r\n";
    switch (answer.framing) {
    case Framing::contentLength:
        // A declared length of 0 or more replaces the real size; -1 keeps the real one.
        head += "Content-Length: "
                + QByteArray::number(answer.declaredLength >= 0 ? answer.declaredLength : answer.body.size()) + "\r\n";
        break;
    case Framing::chunked:
        head += "Transfer-Encoding: chunked\r\n";
        break;
    case Framing::closeDelimited:
        break;
    }
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    QByteArray payload;
    if (answer.framing == Framing::chunked) {
        // Each piece follows its size in hexadecimal: a body of 70,000 bytes goes out as 65,536
        // ("10000") and 4,464 ("1170"), then the zero chunk that ends it.
        constexpr qsizetype kChunk = 64 * 1024;
        for (qsizetype at = 0; at < answer.body.size(); at += kChunk) {
            const QByteArray piece = answer.body.mid(at, kChunk);
            payload += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        }
        payload += "0\r\n\r\n";
    } else {
        payload = answer.body;
    }
    // Takes precedence over the two endings below. With chunked framing the count includes the
    // size lines, and 0 sends the head alone.
    if (answer.holdAfter >= 0) {
        socket->write(payload.left(answer.holdAfter));
        return;
    }
    if (answer.withoutTlsClose) {
        // Once the last encrypted byte is out, the connection itself ends.
        socket->write(payload);
        // disconnectFromHost() would send TLS's close message, so the descriptor is shut down
        // directly, and only when neither plain nor encrypted bytes are still waiting.
        connect(socket, &QSslSocket::encryptedBytesWritten, socket, [socket]() {
            if (socket->bytesToWrite() == 0 && socket->encryptedBytesToWrite() == 0)
                ::shutdown(int(socket->socketDescriptor()), SHUT_RDWR);
        });
        return;
    }
    if (answer.trickleMs <= 0) {
        socket->write(payload);
        // Closes only after the pending bytes are written, so the body is not cut.
        socket->disconnectFromHost();
        return;
    }
    // Owned by the socket, so a client that leaves early ends the trickle too. Three bytes at 100
    // ms go out at about 100, 200 and 300 ms, and the close follows at 400.
    auto *timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, payload, sent]() {
        if (*sent >= payload.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(payload.mid((*sent)++, 1));
    });
    timer->start(answer.trickleMs);
}
