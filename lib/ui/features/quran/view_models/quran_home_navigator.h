#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>

#include <optional>

#include "ui/features/quran/view_models/quran_home_rows.h"

// Where the Quran home leads: the phone's navigator in the application, a
// recording fake in tests.
class QuranHomeNavigator {
public:
    virtual ~QuranHomeNavigator() = default;

    // Pushes a page; the home does not wait for it.
    virtual void push(QString route, QVariantMap args) = 0;
    // The home leaves (no result).
    virtual void leave() = 0;
    // The goal dialog: the new goal, or none when it was cancelled.
    virtual QCoro::Task<std::optional<int>> askGoal(int current) = 0;
    // The surah chooser over these rows: the chapter tapped, or none.
    virtual QCoro::Task<std::optional<int>> chooseSurah(QList<QuranSurahRow> rows) = 0;
    virtual void showSnackBar(QString message) = 0;
};

// Over the phone's navigator: the routes "QuranGoalDialog" and
// "QuranSurahChooserSheet", and the snack bar for 4 seconds.
class PhoneQuranHomeNavigator : public QuranHomeNavigator {
public:
    void push(QString route, QVariantMap args) override;
    void leave() override;
    QCoro::Task<std::optional<int>> askGoal(int current) override;
    QCoro::Task<std::optional<int>> chooseSurah(QList<QuranSurahRow> rows) override;
    void showSnackBar(QString message) override;
};
