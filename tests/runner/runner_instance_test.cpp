#include "runner_instance.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 20000;

// What a crashed runner leaves: a socket file that nobody listens on.
bool leaveStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    if (fd < 0 || size_t(bytes.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFile::exists(path);
}

} // namespace

TEST(RunnerInstance, ASecondRunnerHandsItsLinkOverAndExits)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("runner.sock"));
    RunnerInstance first(name);
    ASSERT_TRUE(first.listen());
    QSignalSpy received(&first, &RunnerInstance::linkReceived);

    const QString link = QStringLiteral("miqvera://auth-callback?code=5f2b-\u0645");
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIQVERA_RUNNER_SOCKET"), name);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(MIQVERA_RUNNER), {link});
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, kWaitMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), link);

    // Another would-be first runner finds this one and stays out.
    RunnerInstance another(name);
    EXPECT_FALSE(another.listen());
}

TEST(RunnerInstance, AStaleSocketDoesNotBlockTheNextFirstRunner)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("runner.sock"));
    ASSERT_TRUE(leaveStaleSocket(name));
    EXPECT_FALSE(RunnerInstance::forward(name, QStringLiteral("miqvera://auth-callback?code=x"), 1000));

    RunnerInstance first(name);
    ASSERT_TRUE(first.listen());
    QLocalSocket probe;
    probe.connectToServer(name);
    EXPECT_TRUE(probe.waitForConnected(kWaitMs)) << "the new first runner listens";
}

TEST(RunnerInstance, MalformedHandoversAreDropped)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("runner.sock"));
    RunnerInstance first(name);
    ASSERT_TRUE(first.listen());
    QSignalSpy received(&first, &RunnerInstance::linkReceived);

    auto send = [&](const QByteArray &bytes) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(kWaitMs))
            return false;
        socket.write(bytes);
        socket.flush();
        // Dropped: the first runner closes without the one-byte answer.
        return QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, kWaitMs)
            && socket.readAll().isEmpty();
    };
    auto framed = [](const QByteArray &payload, quint32 length) {
        char prefix[4];
        qToBigEndian(length, prefix);
        return QByteArray(prefix, 4) + payload;
    };
    EXPECT_TRUE(send(framed("x", 0)));
    EXPECT_TRUE(send(framed("x", 0x7fffffff))) << "a huge length is not waited for";
    EXPECT_TRUE(send(framed("\xff\xfe", 2))) << "not UTF-8";
    EXPECT_TRUE(send(framed(QByteArray("a\0b", 3), 3))) << "a zero character";
    EXPECT_EQ(received.count(), 0);
}
