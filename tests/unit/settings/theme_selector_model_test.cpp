/*
 * Drives a ThemeSelectorModel over a ThemeProvider whose preferences are a database file in a
 * temporary folder. A selection goes from the model to the provider as a preview and shows in the
 * roles of the two card lists; apply() stores it, while cancel() or destroying the model takes it
 * back. The model reports its end through a callback that fills closed, and its messages through
 * the shared ToastService.
 */
#include <QAbstractItemModelTester>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "data/services/messages/toast_service.h"
#include "preferences/preferences.h"
#include "providers/theme_provider.h"
#include "sqlite/sqlite_database.h"
#include "ui/features/settings/view_models/theme_selector_model.h"

namespace {

class ThemeSelectorModelTest : public testing::Test {
protected:
    // The toast service is one instance for the whole process, so a toast left by apply() would
    // otherwise still be there in the next test.
    void TearDown() override { ToastService::instance().remove(); }

    std::unique_ptr<ThemeSelectorModel> makeModel()
    {
        return std::make_unique<ThemeSelectorModel>(&theme, [this](bool applied) { closed = applied; });
    }
    static QStringList ids(const ThemeCardListModel &cards)
    {
        QStringList ids;
        for (int row = 0; row < cards.rowCount(); ++row)
            ids << cards.index(row).data(ThemeCardListModel::ThemeIdRole).toString();
        return ids;
    }
    // The ids of the cards with a role set.
    static QStringList flagged(const ThemeSelectorModel &model, int role)
    {
        QStringList found;
        // Signature cards come first in the result. A role set on two cards gives two ids, so
        // comparing with a one-element list also proves that no other card is marked.
        for (const ThemeCardListModel *cards : {model.signatureThemes(), model.otherThemes()})
            for (int row = 0; row < cards->rowCount(); ++row)
                if (cards->index(row).data(role).toBool())
                    found << cards->index(row).data(ThemeCardListModel::ThemeIdRole).toString();
        return found;
    }

    // The order of these members matters: the path needs the folder, the preferences need the path
    // and the provider needs the preferences. Destruction runs the other way, so the folder goes
    // last.
    QTemporaryDir folder;
    QString path = folder.filePath("preferences.sqlite");
    Preferences preferences{path};
    ThemeProvider theme{&preferences, [] { return false; }};
    // Empty until the model closes, so a comparison with false fails both when the callback never
    // ran and when it ran with true.
    std::optional<bool> closed;
};

} // namespace

TEST_F(ThemeSelectorModelTest, OpenedItMarksTheAppliedThemeAndSplitsTheCatalogue)
{
    // Set before the model is made, so the model opens with this theme as the one to compare
    // selections with.
    theme.setColorTheme(AppThemes::getThemeById("ocean_blue"));
    auto model = makeModel();
    // The testers check the row, index and signal rules of both lists, and in Fatal mode a broken
    // rule ends the whole run instead of failing one test.
    QAbstractItemModelTester signatureTester(model->signatureThemes(),
                                             QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester othersTester(model->otherThemes(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(ids(*model->signatureThemes()), (QStringList{"emerald_mihrab", "midnight_kaaba", "verse_ink"}));
    const QStringList others = ids(*model->otherThemes());
    EXPECT_EQ(others.size(), 10);
    EXPECT_EQ(others.first(), "emerald_teal");
    EXPECT_EQ(others.last(), "maroon_classic");
    EXPECT_EQ(flagged(*model, ThemeCardListModel::SignatureRole),
              (QStringList{"emerald_mihrab", "midnight_kaaba", "verse_ink"}));

    EXPECT_EQ(flagged(*model, ThemeCardListModel::SelectedRole), QStringList{"ocean_blue"});
    // The "current" mark is for an applied theme that is not the selected one. Here both are
    // ocean_blue, so no card has it.
    EXPECT_TRUE(flagged(*model, ThemeCardListModel::ShowCurrentRole).isEmpty());
    EXPECT_FALSE(model->hasChanges());
    EXPECT_FALSE(model->previewing());
    EXPECT_EQ(model->headerName(), "Ocean Blue");
}

TEST_F(ThemeSelectorModelTest, ATapPreviewsAtOnceAndTappingTheOriginalDropsTheChangesButNotThePreview)
{
    auto model = makeModel();
    model->select("verse_ink");
    EXPECT_EQ(theme.colors(), AppThemes::getThemeById("verse_ink").light);
    EXPECT_EQ(flagged(*model, ThemeCardListModel::SelectedRole), QStringList{"verse_ink"});
    // Nothing was stored, so the default emerald_teal is still the applied theme and takes the
    // mark as soon as the selection moves away.
    EXPECT_EQ(flagged(*model, ThemeCardListModel::ShowCurrentRole), QStringList{"emerald_teal"});
    EXPECT_TRUE(model->previewing());
    EXPECT_TRUE(model->hasChanges());
    EXPECT_EQ(model->headerName(), "Verse Ink");
    EXPECT_EQ(model->headerDescription(), "Manuscript ink on warm paper");

    model->select("emerald_teal");
    EXPECT_FALSE(model->hasChanges());
    EXPECT_TRUE(model->previewing());
    model->select("no_such_theme");
    // An unknown id is ignored and does not fall back to another theme: the selection stays where
    // the last valid tap put it.
    EXPECT_EQ(model->selectedThemeId(), "emerald_teal");
    EXPECT_FALSE(preferences.containsKey("color_theme_id"));
}

TEST_F(ThemeSelectorModelTest, ApplyStoresToastsInTheNewPrimaryAndClosesWithTrue)
{
    auto model = makeModel();
    model->select("verse_ink");
    model->apply();
    EXPECT_EQ(preferences.getString("color_theme_id"), "verse_ink");
    EXPECT_EQ(closed, true);
    const ToastService &toast = ToastService::instance();
    EXPECT_EQ(toast.message(), "Theme applied: Verse Ink");
    EXPECT_EQ(toast.color(), AppThemes::getThemeById("verse_ink").light.primary);
    EXPECT_EQ(toast.iconText(), QString(QChar(0xE40A)));
    EXPECT_FALSE(theme.isPreviewing());
}

TEST_F(ThemeSelectorModelTest, EveryOtherWayOutRestoresTheThemeAndStoresNothing)
{
    auto model = makeModel();
    model->select("midnight_kaaba");
    model->cancel();
    EXPECT_EQ(closed, false);
    EXPECT_FALSE(theme.isPreviewing());
    EXPECT_EQ(theme.colors(), AppThemes::defaultTheme().light);

    // The system back: the screen goes without a word to the model.
    model = makeModel();
    model->select("rose_gold");
    // No callback runs on this path, so ending the preview falls to the model's destructor.
    model.reset();
    EXPECT_FALSE(theme.isPreviewing());
    EXPECT_EQ(theme.currentTheme().id, "emerald_teal");
    EXPECT_FALSE(preferences.containsKey("color_theme_id"));
}

TEST_F(ThemeSelectorModelTest, AThemeThatCannotBeStoredIsReportedAndClosesWithFalse)
{
    auto model = makeModel();
    model->select("verse_ink");
    // Dropping the table through a second connection makes the write in apply() fail, although the
    // preferences were opened without trouble.
    SqliteDatabase(path).exec("DROP TABLE preferences");
    model->apply();
    EXPECT_EQ(closed, false);
    EXPECT_EQ(ToastService::instance().message(), "Could not save the theme");
    EXPECT_EQ(ToastService::instance().color(), QColor(0xFFC62828));
    EXPECT_EQ(ToastService::instance().iconText(), QString(QChar(0xE000)));
}

TEST_F(ThemeSelectorModelTest, InDarkModeEveryCardSamplesItsDarkPalette)
{
    auto model = makeModel();
    // The mode changes after the model was built, so the cards have to follow the provider rather
    // than keep the colours they started with.
    theme.setThemeMode(ThemeProvider::Dark);
    const ThemeCardListModel &cards = *model->otherThemes();
    for (int row = 0; row < cards.rowCount(); ++row) {
        const AppTheme &sample = AppThemes::getThemeById(cards.index(row).data(ThemeCardListModel::ThemeIdRole).toString());
        EXPECT_EQ(cards.index(row).data(ThemeCardListModel::SamplePrimaryRole).value<QColor>(), sample.dark.primary);
        EXPECT_EQ(cards.index(row).data(ThemeCardListModel::SampleAccentRole).value<QColor>(), sample.dark.accent);
    }
}
