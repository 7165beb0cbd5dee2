/*
 * Takes the tapped card through a short pause and then a save. choose() marks the choice and
 * starts a timer, whose callback spawns save(). That coroutine stores the gender, may wait for the
 * cycle tracking dialog, stores the next step and moves on. m_pending spans the whole way from tap
 * to end of save, while m_saving covers only save() itself.
 */
#include "ui/features/onboarding/view_models/gender_step_model.h"

#include "data/services/user_profile_service.h"
#include "ui/core/user_action.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/timer_driver.h"

GenderStepModel::GenderStepModel(QObject *parent) : GenderStepModel(OnboardingServices::defaults(), parent) {}

GenderStepModel::GenderStepModel(OnboardingServices services, QObject *parent)
    : OnboardingScreenModel(std::move(services), parent)
{
}

GenderStepModel::~GenderStepModel()
{
    // The timer's callback captures this, so a pause still running must be cancelled before the
    // model goes. An id of 0 means none is running.
    if (m_pauseTimer && m_services.timers)
        m_services.timers->cancel(m_pauseTimer);
}

void GenderStepModel::choose(const QString &key)
{
    if (m_pending || (key != kMale && key != kFemale))
        return;
    m_pending = true;
    m_selected = key;
    emit changed();
    // The card shows as chosen for a moment before anything is stored.
    m_pauseTimer = m_services.timers->start(kPause, [this, key]() {
        // The timer has fired, so its id is cleared and the destructor has nothing to cancel.
        m_pauseTimer = 0;
        user_action::spawn(QStringLiteral("gender step: saving"), save(key));
    });
}

QCoro::Task<> GenderStepModel::save(QString key)
{
    // The model can be destroyed while the dialog is awaited; self then turns null, and no member
    // may be touched after that.
    QPointer<GenderStepModel> self(this);
    m_saving = true;
    emit changed();
    try {
        m_services.profile->setGender(key);
        // Read after the gender is stored: if the screen has gone, the choice is kept and only the
        // question is left out.
        const bool shown = stillShown();
        if (key == kFemale && shown && m_services.showDialog) {
            PhoneModalOptions options;
            options.barrierColor = QColor::fromRgbF(0, 0, 0, 0.55f);
            options.barrierDismissible = false;
            QCoro::Task<OnboardingServices::Answer> asking =
                m_services.showDialog(QStringLiteral("CycleTrackingPromptDialog"), options);
            const OnboardingServices::Answer answer = co_await std::move(asking);
            if (!self)
                co_return;
            // "Not now" stores nothing: an earlier choice stays.
            if (answer && answer->toBool())
                m_services.profile->setCycleTrackingEnabled(true);
        }
        // Stored whether or not the screen is still shown, whereas goOn() does nothing once it has
        // gone.
        m_services.profile->setOnboardingStep(4);
        goOn(QStringLiteral("CitySelectionScreen"), {{QStringLiteral("isFromSettings"), false}},
             PageTransitions::JourneyStep);
    } catch (...) {
        const QString error = describeException(std::current_exception());
        debugPrint(QStringLiteral("❌ Error saving selection: ") + error);
        if (stillShown() && m_services.snack)
            m_services.snack(QStringLiteral("Error saving selection: ") + error, kErrorRed);
    }
    if (!self)
        co_return;
    // Reached after a failure too, so the cards accept another tap.
    m_saving = false;
    m_pending = false;
    emit changed();
}

MIQVERA_PHONE_ROUTE(Page, "GenderSelectionScreen", "qrc:/Miqvera/ui/features/onboarding/views/GenderSelectionScreen.qml")
MIQVERA_PHONE_ROUTE(Dialog, "CycleTrackingPromptDialog",
                    "qrc:/Miqvera/ui/features/onboarding/views/CycleTrackingPromptDialog.qml")

#include "moc_gender_step_model.cpp"
