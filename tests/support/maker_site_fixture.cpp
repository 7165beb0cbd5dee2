/*
 * Answers each request with the JSON scripted for its target, or a 404 if there is none, and
 * records how often the target was asked for and with which headers. The base class delivers the
 * parsed head.
 */
#include "maker_site_fixture.h"

#include <QTcpSocket>

MakerSiteFixture::MakerSiteFixture() : LoopbackHttpServer("the maker-site fixture") {}

QUrl MakerSiteFixture::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(serverPort());
    return url;
}

void MakerSiteFixture::serve(QTcpSocket *socket, const RequestHead &request)
{
    const QString &path = request.target;
    m_requests[path] += 1;
    // Holds the latest request's headers only, while the count above adds up.
    m_headers[path] = request.headers;

    const Answer answer = m_answers.value(path, Answer{404, "not found", Framing::contentLength});
    if (answer.framing == Framing::silent) {
        // Nothing is written or closed, so the client is left waiting.
        m_held.append(socket);
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    out += "Content-Type: application/json\r\nConnection: close\r\n";
    if (answer.framing == Framing::chunked) {
        out += "Transfer-Encoding: chunked\r\n\r\n";
        // Chunks of 1,000 bytes, so a cap is met in the middle of the body.
        for (qsizetype at = 0; at < answer.body.size(); at += 1000) {
            // A body of 2,500 bytes becomes chunks of "3e8", "3e8" and "1f4" bytes in hexadecimal.
            const QByteArray chunk = answer.body.mid(at, 1000);
            out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
        }
        out += "0\r\n\r\n";
    } else {
        out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body;
    }
    socket->write(out);
    socket->disconnectFromHost();
}
