#pragma once

#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

#include "data/repositories/auto_location_repository.h"

class QQuickItem;

// The desktop's modal dialogs as the presentation models await them. Each
// waits until its dialog closes; a dialog dismissed by a click outside or
// Escape counts as the "no value" of its result.
class DesktopDialogs {
public:
    virtual ~DesktopDialogs() = default;

    // The city picker (640 × 620). True once a city was saved (outside Sri
    // Lanka after the method dialog); false for every other ending.
    virtual QCoro::Task<bool> showCitySelectionDialog() = 0;
    // The calculation-method comparison for a place (700 × 650): true when a
    // method was stored, none when the dialog was closed another way.
    virtual QCoro::Task<std::optional<bool>> showCalculationMethodDialog(QString city, QString country) = 0;
    // "Use this location?" for a detected place: true only for "Use this
    // location".
    virtual QCoro::Task<bool> confirmDetectedLocation(DetectedLocationChange change) = 0;
    // After an accepted change outside Sri Lanka, the method dialog for the
    // detected place; in Sri Lanka nothing (its days come from the backend).
    virtual QCoro::Task<> chooseMethodForDetectedLocation(DetectedLocationChange change) = 0;
    // The thank-you at a milestone of days since installation: true for
    // "Support development", false for "Remember us in your duas", none when
    // dismissed.
    virtual QCoro::Task<std::optional<bool>> showSupportMilestoneDialog(int days) = 0;
};

// The dialogs as kit pages over the window of a context item (AppDialog::show).
// Page types and their properties:
//   CitySelectionScreen     isFromSettings: true
//   MethodSelectionScreen   city, country, isFromSettings: true
//   DetectedLocationDialog  city, country
//   SupportMilestoneDialog  days
// Each closes with its result through the closeDialog signal AppDialog
// documents.
class AppDesktopDialogs : public DesktopDialogs {
public:
    explicit AppDesktopDialogs(QQuickItem *context);

    QCoro::Task<bool> showCitySelectionDialog() override;
    QCoro::Task<std::optional<bool>> showCalculationMethodDialog(QString city, QString country) override;
    QCoro::Task<bool> confirmDetectedLocation(DetectedLocationChange change) override;
    QCoro::Task<> chooseMethodForDetectedLocation(DetectedLocationChange change) override;
    QCoro::Task<std::optional<bool>> showSupportMilestoneDialog(int days) override;

private:
    QPointer<QQuickItem> m_context;
};
