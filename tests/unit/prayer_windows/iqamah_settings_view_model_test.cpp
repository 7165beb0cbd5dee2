/*
 * Drives the view model of the iqamah settings screen over a real repository, and over one whose
 * writes fail. Edits change the view model's own configuration and reach the repository only with
 * a save. The tests read the offsets through the list model's roles, as a view does, and follow
 * hasChanges before and after saving.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "qt_printers.h"

#include "data/repositories/iqamah_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "iqamah_test_support.h"
#include "task_wait.h"
#include "ui/features/iqamah/view_models/iqamah_settings_view_model.h"

namespace {

// One row of the offsets card as the screen shows it.
struct Row {
    QString prayer;
    bool on;
    QString minutes;
    // Both step flags are false while the prayer is switched off; otherwise one of them goes false
    // at its end of the range.
    bool canDecrease;
    bool canIncrease;
    friend bool operator==(const Row &, const Row &) = default;
};

// Used by GoogleTest to print a mismatch, as in "Asr off 10 min". It has to be in the namespace of
// Row to be found.
std::ostream &operator<<(std::ostream &out, const Row &row)
{
    return out << row.prayer.toStdString() << (row.on ? " on " : " off ") << row.minutes.toStdString()
               << (row.canDecrease ? " -" : "") << (row.canIncrease ? " +" : "");
}

class IqamahSettingsViewModelTest : public testing::Test {
protected:
    IqamahBoxes boxes;
    std::shared_ptr<IqamahRepository> repository =
        std::make_shared<IqamahRepository>(std::make_shared<IqamahLocalStorage>());

    // The row number is the prayer's position in IqamahConfig::prayers(), so the list model must
    // keep that order. Pass only names from that list: for another one indexOf gives -1, which is
    // no row.
    static Row row(const IqamahSettingsViewModel &model, const QString &prayer)
    {
        const IqamahOffsetListModel *rows = model.offsets();
        const QModelIndex index = rows->index(int(IqamahConfig::prayers().indexOf(prayer)));
        return {rows->data(index, IqamahOffsetListModel::PrayerRole).toString(),
                rows->data(index, IqamahOffsetListModel::PrayerEnabledRole).toBool(),
                rows->data(index, IqamahOffsetListModel::MinutesTextRole).toString(),
                rows->data(index, IqamahOffsetListModel::CanDecreaseRole).toBool(),
                rows->data(index, IqamahOffsetListModel::CanIncreaseRole).toBool()};
    }
    static QList<Row> rows(const IqamahSettingsViewModel &model)
    {
        QList<Row> all;
        for (const QString &prayer : IqamahConfig::prayers())
            all.append(row(model, prayer));
        return all;
    }
};

const QList<Row> kDefaultRows = {{"Fajr", true, "20 min", true, true},
                                 {"Dhuhr", true, "10 min", true, true},
                                 {"Asr", true, "10 min", true, true},
                                 {"Maghrib", true, "5 min", true, true},
                                 {"Isha", true, "15 min", true, true}};

} // namespace

TEST_F(IqamahSettingsViewModelTest, AFreshInstallShowsTheDefaultsAndEditsMarkChanges)
{
    IqamahSettingsViewModel model(repository);
    // Stays attached to the list for the whole test and aborts it if an edit breaks the rules of
    // an item model.
    QAbstractItemModelTester tester(model.offsets(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &IqamahSettingsViewModel::changed);
    EXPECT_FALSE(model.enabled());
    EXPECT_FALSE(model.hasChanges());

    model.setEnabled(true);
    EXPECT_TRUE(model.hasChanges());
    EXPECT_FALSE(model.notificationEnabled());
    EXPECT_TRUE(model.liveActivityEnabled());
    EXPECT_EQ(rows(model), kDefaultRows);

    model.setPrayerEnabled("Asr", false);
    // Switching a prayer off closes both steps but keeps its minutes.
    EXPECT_EQ(row(model, "Asr"), (Row{"Asr", false, "10 min", false, false}));
    // Sunrise is not among the five prayers, so both calls must be ignored: no sixth switch
    // appears, and the signal count stays at two, one for the main switch and one for Asr.
    model.setPrayerEnabled("Sunrise", false);
    model.adjustOffset("Sunrise", 5);
    EXPECT_EQ(model.config().prayerEnabled().size(), 5);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(IqamahSettingsViewModelTest, TheStepperStaysWithinOneAndOneHundredTwenty)
{
    IqamahSettingsViewModel model(repository);
    // The cases share one model and run in order, each starting where the last one left that
    // prayer. Maghrib goes from 5 to 1, stays at 1, then goes to 2. Isha goes from 15 to 120,
    // stays there, then falls to 1 with a single step of -500.
    const struct {
        const char *prayer;
        int step;
        int times;
        Row after;
    } cases[] = {
        {"Maghrib", -1, 4, {"Maghrib", true, "1 min", false, true}},
        {"Maghrib", -1, 1, {"Maghrib", true, "1 min", false, true}},
        {"Maghrib", +1, 1, {"Maghrib", true, "2 min", true, true}},
        {"Isha", +1, 105, {"Isha", true, "120 min", true, false}},
        {"Isha", +1, 1, {"Isha", true, "120 min", true, false}},
        {"Isha", -500, 1, {"Isha", true, "1 min", false, true}},
        {"Fajr", 2147483647, 1, {"Fajr", true, "120 min", true, false}},
    };
    // The last case steps by the largest int. Added to Fajr's 20 it would overflow a plain int
    // sum, so the limit has to take effect before the value can wrap.
    for (const auto &c : cases) {
        for (int i = 0; i < c.times; ++i)
            model.adjustOffset(c.prayer, c.step);
        EXPECT_EQ(row(model, c.prayer), c.after) << c.prayer << " by " << c.step << " x" << c.times;
    }
}

TEST_F(IqamahSettingsViewModelTest, ResetRestoresTheMinutesAndKeepsTheSwitches)
{
    IqamahSettingsViewModel model(repository);
    model.setEnabled(true);
    model.adjustOffset("Fajr", 10);
    model.setPrayerEnabled("Dhuhr", false);

    model.resetOffsetsToDefaults();

    // Fajr is back from 30 to 20 minutes, so only the row of Dhuhr, the second prayer, differs
    // from the defaults.
    QList<Row> expected = kDefaultRows;
    expected[1] = {"Dhuhr", false, "10 min", false, false};
    EXPECT_EQ(rows(model), expected);
    // The minutes match the stored record again, but the main switch and Dhuhr's switch still
    // differ from it.
    EXPECT_TRUE(model.hasChanges());
}

TEST_F(IqamahSettingsViewModelTest, SavingStoresHiddenSettingsAndAFailedSaveKeepsTheChanges)
{
    {
        // The inner block destroys this view model before the next one is built, so only the
        // repository can carry settings over.
        IqamahSettingsViewModel model(repository);
        model.setEnabled(true);
        model.setNotificationEnabled(true);
        model.adjustOffset("Isha", 5);
        model.setEnabled(false); // hides the rows; their values stay
        runTask(model.save());
        EXPECT_FALSE(model.hasChanges());

        // Unsaved edits are dropped when the screen closes.
        model.setEnabled(true);
    }
    IqamahSettingsViewModel reopened(repository);
    // The stored main switch is off, because switching it on after the save was never saved. The
    // notification switch and Isha's 15 + 5 minutes were saved while the main switch was off.
    EXPECT_FALSE(reopened.enabled());
    EXPECT_TRUE(reopened.notificationEnabled());
    EXPECT_EQ(row(reopened, "Isha").minutes, "20 min");

    // Reads the same box, where the main switch is stored as off, so switching it on below is a
    // real change.
    auto failing = std::make_shared<IqamahRepository>(std::make_shared<FailingIqamahStorage>());
    IqamahSettingsViewModel model(failing);
    model.setEnabled(true);
    EXPECT_THROW(runTask(model.save()), std::runtime_error);
    EXPECT_TRUE(model.hasChanges());
}

TEST_F(IqamahSettingsViewModelTest, TheScreensSaveConfirmsOnlyWhatWasSaved)
{
    SnackBarService &snackBar = SnackBarService::instance();
    // The snack bar is one instance for the whole process. It is cleared here and at the end, so
    // that no message passes from one test to another.
    snackBar.remove();
    auto failing = std::make_shared<IqamahRepository>(std::make_shared<FailingIqamahStorage>());
    IqamahSettingsViewModel unsaved(failing);
    unsaved.setEnabled(true);
    // Unlike save(), this gives the caller no exception. A failure shows only in the changes that
    // remain and the message that does not appear.
    unsaved.saveFromScreen();
    EXPECT_TRUE(unsaved.hasChanges());
    EXPECT_FALSE(snackBar.isVisible());

    IqamahSettingsViewModel model(repository);
    model.setEnabled(true);
    // The checks follow at once, so they rely on the save being finished when this call returns.
    model.saveFromScreen();
    EXPECT_FALSE(model.hasChanges());
    EXPECT_TRUE(snackBar.isVisible());
    EXPECT_EQ(snackBar.message(), "Iqamah settings saved");
    snackBar.remove();
}
