/*
 * Starts a milestone check from an invisible QML item and paints a field of stars. When the item's
 * QML is complete, it hands a MilestoneModel its services: the days since install, the
 * preferences, a timer driver and a callback that opens the dialog. The callback carries the day
 * count and the milestone into the dialog's properties. StarsPainter shares no state with that
 * path and takes its stars from the item's size at each paint.
 */
#include "ui/features/tracking/views/milestone_items.h"

#include <QEasingCurve>
#include <QPainter>

#include "data/repositories/activity_tracker_repository.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/tracking/view_models/milestone_model.h"
#include "ui/features/tracking/view_models/milestone_tiers.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "preferences/preferences.h"

MilestoneCelebration::MilestoneCelebration(QQuickItem *parent) : QQuickItem(parent) {}

MilestoneCelebration::~MilestoneCelebration() = default;

void MilestoneCelebration::componentComplete()
{
    // The base class completes its own setup before the model can start working against this item.
    QQuickItem::componentComplete();
    runGuarded(QStringLiteral("milestone check failed"), [this]() {
        MilestoneModel::Services services;
        services.daysSinceInstall = []() { return sl.get<ActivityTrackerRepository>()->getDaysSinceInstall(); };
        services.preferences = Preferences::shared();
        services.timers = &QtTimerDriver::instance();
        services.show = [](int days, int milestone) {
            PhoneModalOptions options;
            options.barrierColor = QColor(0, 0, 0, 153);
            options.barrierLabel = QStringLiteral("Milestone");
            options.transitionDuration = std::chrono::milliseconds(420);
            options.curve = QEasingCurve(QEasingCurve::OutBack);
            // The values are passed as parameters, not captured. A coroutine keeps by-value
            // parameters in its own frame, while captures live in the lambda object, which is gone
            // after this statement although the dialog may still be awaited.
            spawnGuarded(QStringLiteral("milestone dialog failed"),
                         [](int days, int milestone, PhoneModalOptions options) -> QCoro::Task<> {
                             QCoro::Task<PhoneNavigator::Result> shown = PhoneNavigator::instance().showDialog(
                                 QStringLiteral("MilestoneDialog"), {{"days", days}, {"milestone", milestone}},
                                 options);
                             co_await std::move(shown);
                         }(days, milestone, options));
        };
        // The item is the model's QObject parent, so destroying the item destroys the model and
        // m_model needs no delete.
        m_model = new MilestoneModel(std::move(services), this);
        m_model->start();
    });
}

StarsPainter::StarsPainter(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void StarsPainter::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    for (const milestones::Star &star : milestones::stars(size())) {
        QColor white(Qt::white);
        // Each star gets a fresh white, so one star's opacity does not carry over to the next.
        white.setAlphaF(float(star.opacity));
        painter->setBrush(white);
        painter->drawEllipse(QPointF(star.x, star.y), star.radius, star.radius);
    }
}

MIQVERA_PHONE_ROUTE(Component, "MilestoneCelebration",
                    "qrc:/Miqvera/ui/features/tracking/views/MilestoneCelebrationSlot.qml")
MIQVERA_PHONE_ROUTE(Dialog, "MilestoneDialog", "qrc:/Miqvera/ui/features/tracking/views/MilestoneDialog.qml")

#include "moc_milestone_items.cpp"
