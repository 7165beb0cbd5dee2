/*
 * Opens kit pages as modal dialogs through AppDialog::show and turns the value a page closes with
 * into a typed answer. The methods that open a page await that value and run it through
 * boolResult(). Where the caller needs only yes or no, a missing value becomes false; elsewhere it
 * stays apart as nullopt. chooseMethodForDetectedLocation() opens no page of its own but goes
 * through showCalculationMethodDialog() and drops the answer.
 */
#include "ui/features/desktop/services/desktop_dialogs.h"

#include <QQuickItem>
#include <QSize>

#include "utils/edition.h"
#include "widgets/app_dialog.h"

namespace {

// A dialog's value as a bool: none unless the page closed it with one.
std::optional<bool> boolResult(const std::optional<QVariant> &value)
{
    // The type must be exactly bool: QVariant::toBool() would also turn the number 1 or the text
    // "yes" into true, and a page closing with something else would count as an answer.
    if (!value || value->metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    return value->toBool();
}

} // namespace

// The item is not owned here. Once it is destroyed, the QPointer yields null instead of a dangling
// pointer.
AppDesktopDialogs::AppDesktopDialogs(QQuickItem *context) : m_context(context) {}

QCoro::Task<bool> AppDesktopDialogs::showCitySelectionDialog()
{
    auto showing = AppDialog::show(m_context.data(), QStringLiteral("CitySelectionScreen"), QSize(640, 620),
                                   {{QStringLiteral("isFromSettings"), true}});
    const std::optional<QVariant> value = co_await std::move(showing);
    co_return boolResult(value).value_or(false);
}

QCoro::Task<std::optional<bool>> AppDesktopDialogs::showCalculationMethodDialog(QString city, QString country)
{
    // Phone settings reach it too, through the city page: there it wears the phone's look.
    const QString page = isDesktopEdition() ? QStringLiteral("MethodSelectionScreen")
                                            : QStringLiteral("PhoneMethodSelectionScreen");
    auto showing = AppDialog::show(m_context.data(), page, QSize(700, 650),
                                   {{QStringLiteral("city"), city},
                                    {QStringLiteral("country"), country},
                                    {QStringLiteral("isFromSettings"), true}});
    const std::optional<QVariant> value = co_await std::move(showing);
    co_return boolResult(value);
}

// The change is taken by value, so the coroutine keeps its own texts however long the dialog stays
// open.
QCoro::Task<bool> AppDesktopDialogs::confirmDetectedLocation(DetectedLocationChange change)
{
    // At most 440 wide, as tall as its card.
    auto showing = AppDialog::show(m_context.data(), QStringLiteral("DetectedLocationDialog"), QSize(440, 0),
                                   {{QStringLiteral("city"), change.city},
                                    {QStringLiteral("country"), change.country}});
    const std::optional<QVariant> value = co_await std::move(showing);
    co_return boolResult(value).value_or(false);
}

QCoro::Task<> AppDesktopDialogs::chooseMethodForDetectedLocation(DetectedLocationChange change)
{
    // The comparison is exact and case-sensitive: only this spelling ends the call without a
    // dialog.
    if (change.country == QStringLiteral("Sri Lanka"))
        co_return;
    auto choosing = showCalculationMethodDialog(change.city, change.country);
    co_await std::move(choosing);
}

QCoro::Task<std::optional<bool>> AppDesktopDialogs::showSupportMilestoneDialog(int days)
{
    auto showing = AppDialog::show(m_context.data(), QStringLiteral("SupportMilestoneDialog"), QSize(440, 0),
                                   {{QStringLiteral("days"), days}});
    const std::optional<QVariant> value = co_await std::move(showing);
    co_return boolResult(value);
}
