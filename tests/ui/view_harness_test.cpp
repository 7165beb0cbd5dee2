// How a view is tested: load it with its model, find items by objectName,
// click, and see the model (and the view bound to it) change.

#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include "checkout_path.h"
#include "quick_view_harness.h"

namespace {

class CounterModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    int count() const { return m_count; }
    Q_INVOKABLE void increment()
    {
        ++m_count;
        emit countChanged();
    }

signals:
    void countChanged();

private:
    int m_count = 0;
};

} // namespace

TEST(ViewHarness, ClickReachesTheModelAndTheViewFollows)
{
    CounterModel model;
    QuickViewHarness harness;
    ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/ClickProbe.qml")),
                             {{"model", QVariant::fromValue<QObject *>(&model)}}))
        << harness.errors().join('\n').toStdString();

    QQuickItem *button = harness.find("button");
    QQuickItem *label = harness.find("label");
    ASSERT_TRUE(button && label);

    harness.click(button);
    harness.click(button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.count() == 2; }));
    EXPECT_EQ(label->property("text").toString(), "Count 2");
}

#include "view_harness_test.moc"
