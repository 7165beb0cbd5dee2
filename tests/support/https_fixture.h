#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

#include <memory>
#include <utility>

// An https server on 127.0.0.1 with a certificate made at build time, which
// only the clients of the tests that use it trust. Each path gets a scripted
// answer: status, body, framing (Content-Length, chunked or ended by closing),
// a trickle of one byte at a time, a redirect, a body cut short of its
// declared length, a declared content encoding, a body held part-way, a
// connection that ends without TLS's close message.
class HttpsFixture : public QTcpServer {
public:
    enum class Framing { contentLength, chunked, closeDelimited };
    struct Answer {
        int status = 200;
        QByteArray contentType = "text/calendar; charset=utf-8";
        QByteArray body;
        Framing framing = Framing::contentLength;
        // Milliseconds between single bytes of the body; zero sends it at once.
        int trickleMs = 0;
        QByteArray location{};
        // Declared as the Content-Length in place of the body's own size, so
        // the connection closes before the declared body is complete.
        qint64 declaredLength = -1;
        // Sent as Content-Encoding ("gzip"); the body is sent as it is.
        QByteArray contentEncoding{};
        // Only this many bytes of the body are sent, and the connection is
        // then held open: a download that stays part-way.
        qsizetype holdAfter = -1;
        // The connection ends without TLS's close message, as a connection
        // cut on the way does.
        bool withoutTlsClose = false;
    };

    // One request as it arrived: the headers in the order they were sent,
    // and the body read to its declared Content-Length.
    struct Request {
        QByteArray method;
        QString path;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray &name) const;
    };

    HttpsFixture();

    void setAnswer(const QString &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    QUrl url(const QString &path) const;
    int requests(const QString &path) const { return m_requests.value(path); }
    const QList<Request> &received() const { return m_received; }

    // The certificate a test's client must trust.
    static QSslCertificate certificate();

protected:
    void incomingConnection(qintptr handle) override;

private:
    void answer(class QSslSocket *socket, const QString &path);
    void record(class QSslSocket *socket, std::shared_ptr<QByteArray> buffer);

    QSslKey m_key;
    QHash<QString, Answer> m_answers;
    QHash<QString, int> m_requests;
    QList<Request> m_received;
};
