#pragma once

#include <QImage>
#include <QSignalSpy>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "checkout_path.h"
#include "data/services/phone/haptics.h"
#include "desktop_view_assets.h"
#include "next_frame.h"
#include "preferences/preferences.h"
#include "providers/desktop_theme_provider.h"
#include "phone_modals.h"
#include "phone_text_sweep.h"
#include "phone_theme_shots.h"
#include "quick_view_harness.h"
#include "still_frame.h"
#include "ui/core/kit_text_scale.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/root_providers.h"
#include "ui/features/quran/kit/quran_kit.h"
#include "utils/edition.h"
#include "utils/service_locator.h"
#include "navigator_detach.h"

// A phone screen in the phone's navigator at the phone's size, over a
// preferences store of its own, with the haptics recorded.
class PhoneScreenTest : public testing::Test {
protected:
    // The screen's own services, put in the locator before the navigator loads.
    virtual void registerServices() {}

    void SetUp() override
    {
        Preferences::setShared(&preferences);
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
        sl.reset();
        sl.registerLazySingleton<Haptics>([this]() { return haptics; });
        registerServices();
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/NavigatorHost.qml")), {}, {390, 844}))
            << harness.errors().join('\n').toStdString();
    }
    void TearDown() override
    {
        detachPhoneNavigator();
        KitTextScale::instance().follow(nullptr);
        QuranKit::instance().follow(nullptr);
        sl.reset();
        RootProviders::setCurrent(nullptr);
        Preferences::setShared(nullptr);
    }

    static PhoneNavigator &nav() { return PhoneNavigator::instance(); }
    // Runs take (screenshots, most often) with the phone's largest text size,
    // then goes back to the smallest.
    template <typename Take>
    void atLargestText(Take take)
    {
        const Edition before = currentEdition();
        setCurrentEdition(Edition::Phone);
        KitTextScale::instance().follow(providers.themeProvider());
        QuranKit::instance().follow(providers.themeProvider());
        providers.themeProvider()->setFontScale(ThemeProvider::kMaxFontScale);
        take();
        providers.themeProvider()->setFontScale(ThemeProvider::kMinFontScale);
        setCurrentEdition(before);
    }
    // Runs measure at each phone size, in light and in dark, with the smallest
    // and the largest text; its argument names the look for a failure.
    template <typename Measure>
    void atEveryPhoneLook(Measure measure)
    {
        for (const QSize size : {QSize(360, 640), QSize(390, 844)}) {
            resizeTo(size);
            for (const bool dark : {false, true}) {
                providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
                const std::string at = std::to_string(size.width()) + (dark ? " dark, " : " light, ");
                measure(at + "smallest text: ");
                atLargestText([&] { measure(at + "largest text: "); });
            }
        }
        resizeTo(QSize(390, 844));
    }
    // The window at that size, the page laid out in it.
    void resizeTo(QSize size) { EXPECT_TRUE(resizeAndWait(harness.window(), size)); }
    void open(const QString &route, bool asRoot = true)
    {
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            asRoot ? nav().resetTo(route, {}, PageTransitions::Instant) : nav().push(route)));
        settle();
    }
    // Waits for the page transition; then for what the page animates itself
    // to come to rest, on a page that keeps moving (a spinner) as long as
    // asked.
    void settle(int afterwardsMs = 0) const
    {
        QQuickItem *stack = harness.find(QStringLiteral("phoneStack"));
        EXPECT_TRUE(QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); }));
        if (afterwardsMs > 0)
            waitForStillFrame(harness.window(), afterwardsMs);
    }
    // On the page shown now.
    QQuickItem *item(const QString &name) const { return QuickViewHarness::itemBelow(nav().currentPage(), name); }
    QString text(const QString &name) const { return item(name)->property("text").toString(); }
    // Found, and neither it nor anything above it hidden or fully transparent.
    bool shown(const QString &name) const
    {
        QQuickItem *found = item(name);
        for (QQuickItem *at = found; at; at = at->parentItem())
            if (!at->isVisible() || at->opacity() == 0)
                return false;
        return found;
    }
    // Waits until the window has come to rest: a list laid out, an entrance
    // run; on a screen that keeps moving (a spinner), as long as the change
    // takes at most.
    void restAtMost(int ms) const { waitForStillFrame(harness.window(), ms); }
    // Every dialog and sheet come all the way in, and every closed one gone.
    bool modalsAtRest() const { return waitForPhoneModalsAtRest(harness.window()); }
    // Presses the middle of the item and holds it until its tap handler has
    // taken the press as a long one; gives the point pressed, for the release.
    QPoint pressUntilLongPress(QQuickItem *target) const
    {
        QObject *handler = nullptr;
        for (QObject *child : target->children())
            if (child->inherits("QQuickTapHandler"))
                handler = child;
        EXPECT_NE(handler, nullptr) << "no tap handler on " << target->objectName().toStdString();
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        if (!handler)
            return at;
        QSignalSpy longPressed(handler, SIGNAL(longPressed()));
        QTest::mousePress(harness.window(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(longPressed.wait(10000)) << "no long press on " << target->objectName().toStdString();
        return at;
    }
    // Scrolls the page's list so the item is in view.
    void reveal(const QString &list, const QString &name)
    {
        QQuickItem *flickable = item(list);
        QQuickItem *target = item(name);
        const QPointF at = target->mapToItem(flickable->property("contentItem").value<QQuickItem *>(), QPointF(0, 0));
        const qreal maxY = flickable->property("contentHeight").toReal() - flickable->height();
        flickable->setProperty("contentY", std::clamp(at.y() - 40, 0.0, std::max(0.0, maxY)));
        waitForRowsPlaced(harness.window());
    }
    // The page shown now (or what `scope` gives) through every text size at
    // both phone sizes: no text cut or drawn over another; shots as it goes.
    void sweep(const QString &name, std::function<QQuickItem *()> scope = {})
    {
        const PhoneTextScale phone(*providers.themeProvider());
        if (!scope)
            scope = [] { return nav().currentPage(); };
        sweepPhoneText(harness, *providers.themeProvider(), name, scope, readableTexts);
    }
    // A suite's pages, each brought up in the state it is swept in.
    struct SweptPage {
        QString name;
        std::function<void()> show;
        // What to check; the page shown now when empty.
        std::function<QQuickItem *()> scope = {};
    };
    void sweep(const std::vector<SweptPage> &pages)
    {
        for (const SweptPage &page : pages) {
            page.show();
            if (testing::Test::HasFatalFailure())
                return;
            sweep(page.name, page.scope);
        }
    }
    void shots(const QString &name) { savePhoneThemeShots(harness, providers, name); }
    // Whether the sweeps hold every text to reading on what lies under it;
    // off only for a suite whose screens still have faint texts to mend.
    bool readableTexts = true;
    // The shots, in which every text of the page shown reads on what lies under it.
    void readableShots(const QString &name)
    {
        const QStringList files = harness.saveThemeShots(
            name,
            [this](bool dark) {
                providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
            },
            [&name](bool dark, const QImage &frame) {
                const QList<ShotContrastProblem> faint = shotContrastProblems(nav().currentPage(), frame, phoneSweepSkips);
                EXPECT_TRUE(faint.isEmpty()) << name.toStdString() << (dark ? ", dark" : ", light") << ":\n"
                                             << describeShotContrastProblems(faint);
            });
        EXPECT_EQ(files.size(), 2) << name.toStdString();
    }

    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("preferences.sqlite"))};
    RootProviders providers;
    std::shared_ptr<RecordedHaptics> haptics = std::make_shared<RecordedHaptics>();
    QuickViewHarness harness;
    std::vector<std::unique_ptr<QCoro::Task<PhoneNavigator::Result>>> pending;
};
