#include "runner_instance.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "checkout_path.h"
#include "socket_trust.h"

namespace {

constexpr int kInstanceWaitMs = 20000;
constexpr char kLink[] = "miqvera://auth-callback?code=5f2b";

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A later runner in a thread of its own, so this one's event loop can answer.
std::future<RunnerInstance::Handover> forwardInTheBackground(const QString &name, uid_t user = ::getuid())
{
    return std::async(std::launch::async, [name, user]() {
        return RunnerInstance::forward(name, QString::fromLatin1(kLink), kInstanceWaitMs, user);
    });
}

RunnerInstance::Handover waitFor(std::future<RunnerInstance::Handover> &handover)
{
    (void)QTest::qWaitFor(
        [&] { return handover.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, kInstanceWaitMs * 2);
    return handover.get();
}

// An open connection that sends nothing.
std::unique_ptr<QLocalSocket> idleConnection(const QString &name)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(name);
    return socket->waitForConnected(kInstanceWaitMs) ? std::move(socket) : nullptr;
}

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
    second.start(checkoutPath(MIQVERA_RUNNER), {link});
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, kInstanceWaitMs));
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
    EXPECT_EQ(RunnerInstance::forward(name, QStringLiteral("miqvera://auth-callback?code=x"), 1000),
              RunnerInstance::Handover::NoRunner);

    RunnerInstance first(name);
    ASSERT_TRUE(first.listen());
    QLocalSocket probe;
    probe.connectToServer(name);
    EXPECT_TRUE(probe.waitForConnected(kInstanceWaitMs)) << "the new first runner listens";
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
        if (!socket.waitForConnected(kInstanceWaitMs))
            return false;
        socket.write(bytes);
        socket.flush();
        // Dropped: the first runner closes without the one-byte answer.
        return QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, kInstanceWaitMs)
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

TEST(RunnerInstance, TheSocketIsPlacedOnlyInAFolderOfThisUsersOwn)
{
    QTemporaryDir runtime;
    QTemporaryDir home;
    const uid_t user = ::getuid();
    const QString data = home.filePath(QStringLiteral("share/Miqvera"));
    const QString dataSocket = data + QStringLiteral("/miqvera-runner");
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);

    // The session's runtime folder, when it is private.
    EXPECT_EQ(runnerSocketPlace(QFile::encodeName(runtime.path()), data, user).path,
              runtime.filePath(QStringLiteral("miqvera-runner")));

    // Without one (or with one open to others, or not absolute): the user's
    // own data folder, made 0700, which nobody else can make first. (A
    // folder squatted in the temporary folder has no say.)
    EXPECT_EQ(runnerSocketPlace({}, data, user).path, dataSocket);
    EXPECT_EQ(modeOf(data), mode_t(0700));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0755), 0);
    EXPECT_EQ(runnerSocketPlace(QFile::encodeName(runtime.path()), data, user).path, dataSocket);
    EXPECT_EQ(runnerSocketPlace("relative/folder", data, user).path, dataSocket);

    // A data folder that others could enter is closed first.
    const QByteArray native = QFile::encodeName(data);
    ASSERT_EQ(::chmod(native.constData(), 0755), 0);
    EXPECT_EQ(runnerSocketPlace({}, data, user).path, dataSocket);
    EXPECT_EQ(modeOf(data), mode_t(0700));

    // One that is not this user's private folder is never used: a link, or
    // another user's.
    ASSERT_EQ(::rmdir(native.constData()), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(runtime.path()).constData(), native.constData()), 0);
    RunnerSocketPlace place = runnerSocketPlace({}, data, user);
    EXPECT_TRUE(place.path.isEmpty()) << "a link to a private folder is still a link";
    EXPECT_FALSE(place.problem.isEmpty());

    if (user == 0) {
        ASSERT_EQ(::unlink(native.constData()), 0);
        ASSERT_EQ(::mkdir(native.constData(), 0700), 0);
        ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
        place = runnerSocketPlace({}, data, user);
        EXPECT_TRUE(place.path.isEmpty());
        EXPECT_TRUE(place.problem.contains(QStringLiteral("another user"))) << qPrintable(place.problem);
    }
}

TEST(RunnerInstance, ASecondStartSaysWhereTheLinkWent)
{
    QTemporaryDir folder;
    const RunnerSocketPlace place{folder.filePath(QStringLiteral("runner.sock")), {}};
    const QString link = QString::fromLatin1(kLink);

    InstanceStart first = startInstance(place, link);
    ASSERT_TRUE(first.instance);
    EXPECT_FALSE(first.handedOver);
    EXPECT_TRUE(first.message.isEmpty());

    // The first is busy (its event loop does not run while this one waits):
    // the link stays here, and this start says so.
    const InstanceStart kept = startInstance(place, link, 200);
    EXPECT_FALSE(kept.handedOver);
    EXPECT_FALSE(kept.instance);
    EXPECT_EQ(kept.message,
              QStringLiteral("another runner is running but did not take the link: this runner keeps it"));
    const InstanceStart plain = startInstance(place, {}, 200);
    EXPECT_FALSE(plain.instance);
    EXPECT_EQ(plain.message,
              QStringLiteral("another runner is running: links go to it, and this one opens a window of its own"));

    // Answered, the link goes; a start without a place says why it is alone.
    QSignalSpy received(first.instance.get(), &RunnerInstance::linkReceived);
    auto handover = std::async(std::launch::async, [&] { return startInstance(place, link, kInstanceWaitMs); });
    (void)QTest::qWaitFor([&] { return handover.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                          kInstanceWaitMs * 2);
    const InstanceStart handed = handover.get();
    EXPECT_TRUE(handed.handedOver);
    EXPECT_EQ(handed.message, QStringLiteral("the running runner took the link"));
    EXPECT_GE(received.count(), 1);
    EXPECT_TRUE(startInstance({{}, QStringLiteral("no folder")}, link).message.startsWith(
        QStringLiteral("single-instance protection is off: no folder")));
}

TEST(RunnerInstance, ALinkGoesOnlyToARunnerOfTheSameUser)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("runner.sock"));
    RunnerInstance first(name);
    ASSERT_TRUE(first.listen());
    QSignalSpy received(&first, &RunnerInstance::linkReceived);

    // A later runner of another user finds a socket that is not its user's
    // and sends nothing.
    QString problem;
    EXPECT_EQ(RunnerInstance::forward(name, QString::fromLatin1(kLink), 1000, ::getuid() + 1, &problem),
              RunnerInstance::Handover::Untrusted);
    EXPECT_TRUE(problem.contains(QStringLiteral("another user"))) << qPrintable(problem);
    if (::getuid() == 0) {
        // The file made out to be that user's: the listener, still root, is
        // found out by its credentials.
        ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), 65534, 65534), 0);
        EXPECT_EQ(RunnerInstance::forward(name, QString::fromLatin1(kLink), 1000, 65534),
                  RunnerInstance::Handover::Untrusted);
        ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), 0, 0), 0);
    }
    // Something that is not a socket is not a runner either.
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    EXPECT_EQ(RunnerInstance::forward(plain.fileName(), QString::fromLatin1(kLink), 1000),
              RunnerInstance::Handover::Untrusted);
    QTest::qWait(0);
    EXPECT_EQ(received.count(), 0);

    // A first runner of another user takes nothing from this one's.
    const QString otherName = folder.filePath(QStringLiteral("other.sock"));
    RunnerInstance other(otherName, {.user = ::getuid() + 1});
    ASSERT_TRUE(other.listen());
    QSignalSpy otherReceived(&other, &RunnerInstance::linkReceived);
    auto handover = std::async(std::launch::async, [&]() {
        return RunnerInstance::forward(otherName, QString::fromLatin1(kLink), 1000);
    });
    EXPECT_EQ(waitFor(handover), RunnerInstance::Handover::NoRunner);
    EXPECT_EQ(otherReceived.count(), 0);
}

TEST(RunnerInstance, ConnectionsAreBoundedAndIdleOnesClosed)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("runner.sock"));
    // No deadline passes here: the newest beyond the bound goes at once.
    RunnerInstance first(name, {.maxConnections = 2, .handoverDeadline = std::chrono::minutes(1)});
    ASSERT_TRUE(first.listen());
    const auto held1 = idleConnection(name);
    const auto held2 = idleConnection(name);
    const auto newest = idleConnection(name);
    ASSERT_TRUE(held1 && held2 && newest);
    EXPECT_TRUE(QTest::qWaitFor([&] { return newest->state() == QLocalSocket::UnconnectedState; }, kInstanceWaitMs));
    EXPECT_EQ(held1->state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(held2->state(), QLocalSocket::ConnectedState);
}

TEST(RunnerInstance, ALaterRunnerGetsInOnceIdleConnectionsHaveTimedOut)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("runner.sock"));
    RunnerInstance first(name, {.maxConnections = 2, .handoverDeadline = std::chrono::milliseconds(300)});
    ASSERT_TRUE(first.listen());
    QSignalSpy received(&first, &RunnerInstance::linkReceived);
    const auto held1 = idleConnection(name);
    const auto held2 = idleConnection(name);
    ASSERT_TRUE(held1 && held2);
    QTest::qWait(0); // both taken before the later runner comes

    auto handover = forwardInTheBackground(name);
    // Answered as taken only once it has been handed on.
    EXPECT_EQ(waitFor(handover), RunnerInstance::Handover::Taken);
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), QString::fromLatin1(kLink));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return held1->state() == QLocalSocket::UnconnectedState && held2->state() == QLocalSocket::UnconnectedState;
    }, kInstanceWaitMs));
}
