/*
 * Checks how QtPositionSource turns the signals of a Qt position source into a position, a
 * PositionError or a permission state. The factory given to its constructor supplies either null
 * or a ScriptedSource, which answers requestUpdate with the signal the test has chosen. runTask
 * waits for each returned task and passes on what it throws. In the table test the order matters:
 * the service and permission are read first, then the answer is scripted, the position is
 * requested, and the permission is read again to see what the answer changed.
 */
#include <QGeoPositionInfoSource>
#include <QTimer>
#include <gtest/gtest.h>

#include "data/services/geo/qt_position_source.h"
#include "task_wait.h"

namespace {

using namespace std::chrono_literals;

// A position plugin that answers each request as the test says: with a fix
// (at once or from the event loop) or with an error.
class ScriptedSource : public QGeoPositionInfoSource {
public:
    enum class Answer { FixAtOnce, FixLater, Error };

    explicit ScriptedSource(QObject *parent) : QGeoPositionInfoSource(parent) {}

    Answer answer = Answer::FixAtOnce;
    Error failure = NoError;
    PositioningMethods methods = AllPositioningMethods;
    // Stays −1 until a request arrives, then holds the limit of the latest one in milliseconds.
    int askedTimeout = -1;

    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return methods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return failure; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void requestUpdate(int timeout) override
    {
        askedTimeout = timeout;
        const QGeoPositionInfo fix(QGeoCoordinate(6.0535, 80.221), QDateTime::currentDateTimeUtc());
        switch (answer) {
        // Emitted before requestUpdate returns, so a caller hears this fix only if it connected
        // its handlers before asking.
        case Answer::FixAtOnce: emit positionUpdated(fix); break;
        // The fix is captured by value because the local is gone by the time the event loop runs
        // the lambda. With this as the context object, the call is dropped if the source is
        // destroyed first.
        case Answer::FixLater: QTimer::singleShot(0, this, [this, fix] { emit positionUpdated(fix); }); break;
        case Answer::Error: emit errorOccurred(failure); break;
        }
    }
};

} // namespace

TEST(QtPositionSource, WithoutAPositionPluginTheServiceIsOff)
{
    QtPositionSource none([](QObject *) -> QGeoPositionInfoSource * { return nullptr; });
    EXPECT_FALSE(runTask(none.isLocationServiceEnabled()));
    try {
        runTask(none.getCurrentPosition(LocationAccuracy::Low, 8s));
        ADD_FAILURE() << "no source, no position";
    } catch (const PositionError &error) {
        EXPECT_EQ(error.kind(), PositionError::Kind::ServiceDisabled);
    }

    // A source that exists but supports no positioning method has to read as off, just as a null
    // one does.
    QtPositionSource noMethods([](QObject *parent) {
        auto *source = new ScriptedSource(parent);
        source->methods = QGeoPositionInfoSource::NoPositioningMethods;
        return source;
    });
    EXPECT_FALSE(runTask(noMethods.isLocationServiceEnabled()));
}

TEST(QtPositionSource, AnswersTheFirstFixOrTheFailureOfOneRequest)
{
    const struct {
        const char *name;
        ScriptedSource::Answer answer;
        QGeoPositionInfoSource::Error failure;
        std::optional<PositionError::Kind> kind; // none: a fix
    } cases[] = {
        {"fix at once", ScriptedSource::Answer::FixAtOnce, QGeoPositionInfoSource::NoError, std::nullopt},
        {"fix later", ScriptedSource::Answer::FixLater, QGeoPositionInfoSource::NoError, std::nullopt},
        {"time limit", ScriptedSource::Answer::Error, QGeoPositionInfoSource::UpdateTimeoutError,
         PositionError::Kind::Timeout},
        {"service closed", ScriptedSource::Answer::Error, QGeoPositionInfoSource::ClosedError,
         PositionError::Kind::ServiceDisabled},
        {"access refused", ScriptedSource::Answer::Error, QGeoPositionInfoSource::AccessError,
         PositionError::Kind::PermissionDenied},
    };
    // Each row builds its own source, so the refusal in the last row cannot colour the permission
    // read in another.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Filled in by the factory, so it may be dereferenced only once the factory has run.
        ScriptedSource *scripted = nullptr;
        QtPositionSource source([&](QObject *parent) {
            scripted = new ScriptedSource(parent);
            return scripted;
        });
        EXPECT_TRUE(runTask(source.isLocationServiceEnabled()));
        EXPECT_EQ(runTask(source.checkPermission()), LocationPermission::WhileInUse);
        scripted->answer = c.answer;
        scripted->failure = c.failure;

        try {
            const DevicePosition position = runTask(source.getCurrentPosition(LocationAccuracy::Low, 8s));
            EXPECT_FALSE(c.kind);
            EXPECT_DOUBLE_EQ(position.latitude, 6.0535);
            EXPECT_DOUBLE_EQ(position.longitude, 80.221);
        } catch (const PositionError &error) {
            // Ends the test here if a row that expects a fix throws, because *c.kind below needs a
            // value.
            ASSERT_TRUE(c.kind);
            EXPECT_EQ(error.kind(), *c.kind);
        }
        // The 8s limit reaches the plugin as 8 × 1000 = 8000 ms, in the rows that fail as well as
        // in those that get a fix.
        EXPECT_EQ(scripted->askedTimeout, 8000);
        EXPECT_EQ(scripted->preferredPositioningMethods() & QGeoPositionInfoSource::SatellitePositioningMethods, 0)
            << "low accuracy does without satellites";
        // Once refused, the permission reads as denied.
        EXPECT_EQ(runTask(source.checkPermission()), c.failure == QGeoPositionInfoSource::AccessError
                                                        ? LocationPermission::Denied
                                                        : LocationPermission::WhileInUse);
    }
}
