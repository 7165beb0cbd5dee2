/*
 * Sends text commands to an AutomationDriver and checks both its answers and what they did to a
 * small QML view. An answer is "ok " followed by a JSON array, empty when there is nothing to
 * report, or starts with "error ". The fixture writes the view to a temporary file, loads it and
 * hands its window to the driver before each test. The sensor test also uses the shared service
 * locator, which it must empty again.
 */
#include "automation_driver.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/services/sensors/qt_sensor_sources.h"
#include "quick_view_harness.h"
#include "utils/service_locator.h"

namespace {

// A small window with what the end-to-end tests meet: a button, a text
// field, a hidden twin of a shown item, and the same name in two places.
constexpr char kView[] = R"(
import QtQuick
Item {
    width: 400; height: 300
    property int clicks: 0
    property string accepted: ""
    property int edits: 0
    Rectangle {
        objectName: "button"; x: 10; y: 10; width: 80; height: 30
        MouseArea { anchors.fill: parent; onClicked: parent.parent.clicks++ }
    }
    Rectangle {
        objectName: "fieldBox"; x: 10; y: 60; width: 200; height: 30
        TextInput {
            objectName: "field"; anchors.fill: parent
            onAccepted: parent.parent.accepted = text
            onTextEdited: parent.parent.edits++
        }
    }
    Item { objectName: "label"; visible: false; property string text: "hidden" }
    Item { objectName: "ghost"; visible: false; width: 10; height: 10 }
    Item {
        objectName: "card1"; y: 100; width: 100; height: 40
        Item { objectName: "label"; property string text: "first card" }
    }
    Item {
        objectName: "card2"; y: 150; width: 100; height: 40
        Item { objectName: "label"; property string text: "second card" }
    }
    Flickable {
        objectName: "scroller"; x: 250; y: 0; width: 100; height: 100
        contentHeight: 1000
        Item { objectName: "far"; y: 900; width: 100; height: 40 }
    }
    property int backs: 0
    Keys.onBackPressed: backs++
}
)";

// GoogleTest builds a new fixture for each test, so click counts, the scroll position and the
// typed text start afresh.
class AutomationDriverTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on a loaded
    // window.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("View.qml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kView);
        // Closing flushes the buffered text to disk; the harness opens the file by its path and
        // could otherwise read an incomplete view.
        file.close();
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(file.fileName()))) << qPrintable(harness.errors().join('\n'));
        driver.setWindow(harness.window());
    }

    // The answer's value, or a null value when it is not "ok".
    QJsonValue value(const QString &command)
    {
        const QString answer = driver.handle(command);
        if (!answer.startsWith(QLatin1String("ok ")))
            return QJsonValue();
        // The first three characters are "ok ". For an empty array, at(0) gives an undefined
        // value, so commands that answer "ok []" are compared as whole strings instead.
        return QJsonDocument::fromJson(answer.mid(3).toUtf8()).array().at(0);
    }

    // Members are destroyed in reverse order: the driver goes first, while its window still
    // exists, and the folder with the view's file goes last.
    QTemporaryDir dir;
    QuickViewHarness harness;
    AutomationDriver driver;
};

} // namespace

TEST_F(AutomationDriverTest, FindsItemsByPathPreferringShownOnes)
{
    // The first label in the view is hidden, so the answer must come from the next one, in card1.
    // A path such as card2/label narrows the search to what lies inside card2.
    EXPECT_EQ(value(QStringLiteral("get label text")).toString(), QStringLiteral("first card"));
    EXPECT_EQ(value(QStringLiteral("get card2/label text")).toString(), QStringLiteral("second card"));

    const QJsonObject card = value(QStringLiteral("find card2")).toObject();
    EXPECT_TRUE(card.value(QStringLiteral("visible")).toBool());
    EXPECT_EQ(card.value(QStringLiteral("y")).toDouble(), 150);
    EXPECT_EQ(card.value(QStringLiteral("height")).toDouble(), 40);

    // The button exists, but not inside card1; the double slash leaves an empty path step. The
    // others name an unknown item, property, command or key.
    for (const char *command : {"find nothing", "find card1/button", "find card1//label", "get card1 nothing",
                                "get nothing text", "jump button", "key Home"})
        EXPECT_TRUE(driver.handle(QString::fromLatin1(command)).startsWith(QLatin1String("error "))) << command;
}

// The scroll steps build on each other, so their order matters: reveal leaves contentY at 870,
// -300 makes it 570, +1000 stops at the end, 1000 - 100 = 900, and -2000 stops at 0.
TEST_F(AutomationDriverTest, ClicksTypesAndPressesKeysAsAUserDoes)
{
    EXPECT_EQ(driver.handle(QStringLiteral("click button")), QStringLiteral("ok []"));
    EXPECT_EQ(driver.handle(QStringLiteral("click button")), QStringLiteral("ok []"));
    EXPECT_EQ(harness.rootItem()->property("clicks").toInt(), 2);
    // The ghost has a size, so it is refused for being invisible, not for being empty.
    EXPECT_TRUE(driver.handle(QStringLiteral("click ghost")).startsWith(QLatin1String("error ")));
    EXPECT_TRUE(driver.handle(QStringLiteral("click far")).startsWith(QLatin1String("error "))) << "below the window";
    EXPECT_EQ(driver.handle(QStringLiteral("reveal far")), QStringLiteral("ok []"));
    // The item's middle is at 900 + 20 = 920, and half the scroller's height is 50: 920 - 50 =
    // 870.
    EXPECT_EQ(value(QStringLiteral("get scroller contentY")).toDouble(), 870) << "its middle in the middle";
    // The position is reported in the window, not in the scrolled content: 900 - 870 = 30.
    EXPECT_EQ(value(QStringLiteral("find far")).toObject().value(QStringLiteral("y")).toDouble(), 30);
    // A swipe moves the view around an item as far as it goes, either way.
    for (const auto &[command, contentY] : {std::pair{"scroll far -300", 570}, std::pair{"scroll scroller 1000", 900},
                                            std::pair{"scroll far -2000", 0}})
        EXPECT_EQ(value(QString::fromLatin1(command)).toDouble(), contentY) << command;
    // The button has no scrollable view around it, "down" is not a number, and the last item
    // doesn't exist.
    for (const char *command : {"scroll button 10", "scroll far down", "scroll nothing 10"})
        EXPECT_TRUE(driver.handle(QString::fromLatin1(command)).startsWith(QLatin1String("error "))) << command;

    // Keys go to the item with active focus, and the field doesn't take it by itself.
    harness.find(QStringLiteral("field"))->forceActiveFocus();
    EXPECT_EQ(driver.handle(QStringLiteral("type London 1")), QStringLiteral("ok []"));
    EXPECT_EQ(driver.handle(QStringLiteral("key Return")), QStringLiteral("ok []"));
    EXPECT_EQ(harness.rootItem()->property("accepted").toString(), QStringLiteral("London 1"));
    // "London 1" has eight characters with its space, and textEdited fires once for each typed
    // one; assigning the text property would not fire it.
    EXPECT_EQ(harness.rootItem()->property("edits").toInt(), 8) << "typed, not set";
    // The system back travels up from the focused field to whoever takes it.
    EXPECT_EQ(driver.handle(QStringLiteral("back")), QStringLiteral("ok []"));
    EXPECT_EQ(harness.rootItem()->property("backs").toInt(), 1);
}

TEST_F(AutomationDriverTest, WritesTheWindowAsAPicture)
{
    const QString path = dir.filePath(QStringLiteral("shot.png"));
    EXPECT_EQ(driver.handle(QStringLiteral("screenshot ") + path), QStringLiteral("ok []"));
    EXPECT_FALSE(QImage(path).isNull());
}

TEST_F(AutomationDriverTest, TurnsAndTiltsTheStandInSensorsByName)
{
    // Sensors that no backend answers stand in, as on a desktop.
    const auto heading = std::make_shared<QtHeadingSource>("no.such.compass");
    const auto tilt = std::make_shared<QtTiltSource>("no.such.accelerometer");
    // The factories return the very objects held here, so what the driver changes through the
    // locator can be read directly below.
    sl.registerLazySingleton<HeadingSource>([heading]() { return heading; });
    sl.registerLazySingleton<TiltSource>([tilt]() { return tilt; });

    EXPECT_EQ(driver.handle(QStringLiteral("sensor headingSource 271.5")), QStringLiteral("ok []"));
    EXPECT_EQ(driver.handle(QStringLiteral("sensor tiltSource 30")), QStringLiteral("ok []"));
    EXPECT_EQ(heading->standInHeading(), 271.5);
    EXPECT_EQ(tilt->standInTilt(), 30);
    for (const char *command : {"sensor compass 10", "sensor headingSource north", "sensor tiltSource nan"})
        EXPECT_TRUE(driver.handle(QString::fromLatin1(command)).startsWith(QLatin1String("error "))) << command;
    // The refused "north" must leave the earlier heading in place.
    EXPECT_EQ(heading->standInHeading(), 271.5);
    // The locator outlives this test; without the reset later tests would find these sensors.
    sl.reset();
}
