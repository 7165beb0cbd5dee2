#pragma once

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "data/repositories/quran/quran_repository.h"
#include "quran/quran_fixture_pack.h"
#include "quran_reading_fixture.h"
#include "task_wait.h"
#include "ui/features/quran/view_models/quran_home_navigator.h"

// Where the home led: pages pushed, the snack bars, and the answers the
// dialog and the chooser give.
class RecordingQuranHomeNavigator : public QuranHomeNavigator {
public:
    struct Push {
        QString route;
        QVariantMap args;
    };

    void push(QString route, QVariantMap args) override { pushes.push_back({std::move(route), std::move(args)}); }
    void leave() override { ++leaves; }
    QCoro::Task<std::optional<int>> askGoal(int current) override
    {
        askedWith = current;
        co_return goalAnswer;
    }
    QCoro::Task<std::optional<int>> chooseSurah(QList<QuranSurahRow> rows) override
    {
        chooserRows = rows;
        co_return chooserAnswer;
    }
    void showSnackBar(QString message) override { snackBars.append(message); }

    // The reader's place of the last push: {chapter, ayah}.
    std::pair<int, int> lastPlace() const
    {
        if (pushes.empty())
            return {0, 0};
        const QVariantMap &args = pushes.back().args;
        return {args.value(QStringLiteral("chapter")).toInt(), args.value(QStringLiteral("ayah")).toInt()};
    }

    std::vector<Push> pushes;
    int leaves = 0;
    std::optional<int> askedWith;
    std::optional<int> goalAnswer;
    QList<QuranSurahRow> chooserRows;
    std::optional<int> chooserAnswer;
    QStringList snackBars;
};

// The fixture pack and a reading record of their own, on a clock and timers
// the test moves.
class QuranHomeTest : public ReadingStoreTest {
protected:
    explicit QuranHomeTest(QDateTime start = QDateTime(QDate(2026, 3, 10), QTime(9, 0))) : time(std::move(start)) {}

    // Runs what the event loop holds, and what that posts in turn.
    static void settle()
    {
        for (int round = 0; round < 4; ++round)
            QCoreApplication::processEvents();
    }

    InstalledQuranFixture fixture;
    std::shared_ptr<QuranRepository> quran = std::make_shared<QuranRepository>(fixture.pack);
    FakeTime time;
    std::shared_ptr<ScriptedReadingStorage> storage = std::make_shared<ScriptedReadingStorage>();
    std::shared_ptr<FlakyReadingRepository> reading = std::make_shared<FlakyReadingRepository>(storage, time);
};
