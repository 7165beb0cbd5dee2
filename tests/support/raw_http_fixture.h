#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A plain http server on 127.0.0.1 that answers every request with the
// bytes it is given, exactly as they are (broken framing included), and
// then closes the connection.
class RawHttpFixture {
public:
    RawHttpFixture()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this]() {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    m_request.clear();
                    ++m_answered;
                    socket->write(m_answer);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void setAnswer(QByteArray bytes) { m_answer = std::move(bytes); }
    QUrl url(const QString &path = QStringLiteral("/feed")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    int answered() const { return m_answered; }

    // An answer's head and body as bytes; the head's lines are given whole.
    static QByteArray answer(const QByteArray &headLines, const QByteArray &body)
    {
        return "HTTP/1.1 200 OK\r\n" + headLines + "\r\n" + body;
    }
    // The body in chunks of the given size, with the last chunk.
    static QByteArray chunked(const QByteArray &body, qsizetype size)
    {
        QByteArray out;
        for (qsizetype at = 0; at < body.size(); at += size) {
            const QByteArray piece = body.mid(at, size);
            out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        }
        return out + "0\r\n\r\n";
    }

private:
    QTcpServer m_server;
    QByteArray m_answer;
    QByteArray m_request;
    int m_answered = 0;
};
