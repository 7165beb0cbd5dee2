/*
 * Runs the community board's actions as coroutines between the QML screen and the repository. An
 * invokable spawns a task, the task sets a busy flag and signals, awaits the repository, then
 * stores the outcome and signals again. The object may be destroyed during any of these waits, so
 * each task holds a QPointer to it and checks that before touching a member. Votes are shown at
 * once and corrected afterwards, while removals and new requests appear only when the repository
 * has finished. Failures end up as a flag or a snack, except in the limit check, where they are
 * dropped.
 */
#include "ui/features/community/view_models/community_model.h"

#include <QQuickItem>
#include <QUrl>

#include <algorithm>

#include "data/repositories/social/community_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/sharing/share_signature.h"
#include "data/services/url_launcher.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/social/view_models/social_snacks.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "widgets/app_dialog.h"

namespace community_model_detail {

const QString kTryAgain = QStringLiteral("Something went wrong. Please try again.");
const QString kRateFirst = QStringLiteral("Please select a star rating first");

// The store page, when the build names a secure one.
std::optional<QUrl> storePage()
{
    const QUrl url(ShareSignature::storeListingUrl(), QUrl::StrictMode);
    // Strict parsing, the https scheme and a host are all required. Anything else counts as no
    // store page, which hides the nudge and makes openStorePage do nothing.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace community_model_detail


CommunityModel::CommunityModel(QObject *parent) : QObject(parent)
{
    // isEmpty is computed from the list's rows but notifies through boardChanged, so a removed
    // card has to raise that signal too.
    connect(&m_requests, &FeatureRequestListModel::countChanged, this, &CommunityModel::boardChanged);
}

std::shared_ptr<CommunityRepository> CommunityModel::repository() const { return sl.get<CommunityRepository>(); }

void CommunityModel::setCurrentTab(int tab)
{
    tab = std::clamp(tab, 0, 1);
    if (tab == m_currentTab)
        return;
    m_currentTab = tab;
    emit tabChanged();
}

void CommunityModel::setOtherStatusColor(const QColor &color)
{
    if (color == m_otherStatusColor)
        return;
    m_otherStatusColor = color;
    m_requests.setOtherStatusColor(color);
    emit otherStatusColorChanged();
}

QString CommunityModel::ratingLabel() const
{
    static const QStringList labels{QString(), QStringLiteral("Terrible"), QStringLiteral("Bad"), QStringLiteral("Okay"),
                                    QStringLiteral("Good"), QStringLiteral("Love it!")};
    // The rating doubles as the index: 0 gives the empty text, 4 gives "Good".
    return labels.value(m_rating);
}

void CommunityModel::setFeedbackMessage(const QString &text)
{
    if (text == m_feedbackMessage)
        return;
    // Exactly 500 characters are accepted and 501 refused. The size counts UTF-16 units, so an
    // emoji outside the basic plane takes two.
    if (text.size() > kMaxFeedbackLength) {
        // The field shows the kept text again.
        emit feedbackMessageChanged();
        return;
    }
    m_feedbackMessage = text;
    emit feedbackMessageChanged();
}

QString CommunityModel::feedbackCounter() const
{
    return QStringLiteral("%1/%2").arg(m_feedbackMessage.size()).arg(kMaxFeedbackLength);
}

bool CommunityModel::showStoreNudge() const { return showThankYou() && m_rating >= 4 && community_model_detail::storePage().has_value(); }

void CommunityModel::start(int initialTab)
{
    runGuarded(QStringLiteral("community: open"), [&] {
        const int tab = std::clamp(initialTab, 0, 1);
        if (tab != m_currentTab) {
            m_currentTab = tab;
            emit tabChanged();
        }
        // Both tasks are spawned and neither waits for the other, so a failed limit check leaves
        // the board's load alone.
        spawnGuarded(QStringLiteral("community: requests"), loadRequests());
        spawnGuarded(QStringLiteral("community: feedback limit"), checkFeedbackLimit());
    });
}

void CommunityModel::reload() { spawnGuarded(QStringLiteral("community: requests"), loadRequests()); }

QCoro::Task<> CommunityModel::loadRequests()
{
    const QPointer<CommunityModel> alive(this);
    m_loading = true;
    m_loadFailed = false;
    emit boardChanged();
    // Stays empty when the read throws, which keeps a failure apart from a board that loaded with
    // no requests.
    std::optional<QList<FeatureRequest>> loaded;
    std::optional<QString> owner;
    try {
        const std::shared_ptr<CommunityRepository> source = repository();
        owner = source->signedInUserId();
        QCoro::Task<QList<FeatureRequest>> reading = source->getFeatureRequests();
        loaded = co_await std::move(reading);
    } catch (...) {
        // The error state says it; the old cards stay behind it.
    }
    // The pointer turns null when the model is destroyed during the wait. From here on members are
    // used, so this check has to come first.
    if (!alive)
        co_return;
    if (loaded) {
        // The owner goes in before the cards, so the new cards are first drawn with the right
        // answer to whether they can be removed.
        m_requests.setOwnerId(owner);
        m_requests.reset(std::move(*loaded));
    } else {
        m_loadFailed = true;
    }
    m_loading = false;
    emit boardChanged();
}

QCoro::Task<> CommunityModel::checkFeedbackLimit()
{
    const QPointer<CommunityModel> alive(this);
    std::optional<QString> message;
    try {
        QCoro::Task<std::optional<QString>> checking = repository()->checkFeedbackLimit();
        message = co_await std::move(checking);
    } catch (...) {
        // The form stays; the backend decides at the send.
    }
    if (!alive || !message)
        co_return;
    // Once set, the message makes showThankYou true and showSubmitAnother false, so the thanks
    // replace the form with no way back to it.
    m_limitMessage = message;
    emit feedbackChanged();
}

void CommunityModel::toggleVote(const QString &requestId)
{
    user_action::spawn(QStringLiteral("community: vote"), vote(requestId));
}

QCoro::Task<> CommunityModel::vote(QString requestId)
{
    const FeatureRequest *request = m_requests.find(requestId);
    // A card with a vote under way ignores further taps, so two toggles for the same request never
    // overlap.
    if (!request || m_requests.isVoting(requestId))
        co_return;
    // Copied now because the update below flips the very object that request points to. The old
    // value also drives the undo.
    const bool earlier = request->hasVoted;
    // The vote shows before the backend answers: a card with 7 votes and none from the user goes
    // to 8 and voted.
    m_requests.update(requestId, [earlier](FeatureRequest &r) {
        r.hasVoted = !earlier;
        r.voteCount += earlier ? -1 : 1;
    });
    m_requests.setVoting(requestId, true);

    const QPointer<CommunityModel> alive(this);
    std::optional<VoteResult> result;
    try {
        QCoro::Task<VoteResult> toggling = repository()->toggleVote(requestId);
        result = co_await std::move(toggling);
    } catch (...) {
    }
    if (!alive)
        co_return;
    if (result) {
        const VoteResult outcome = *result;
        // The backend's answer replaces the guess, so the count can move by more than one if
        // others have voted meanwhile.
        m_requests.update(requestId, [outcome](FeatureRequest &r) {
            r.hasVoted = outcome.voted;
            r.voteCount = outcome.voteCount;
        });
    } else {
        // The undo steps the count back by one, from 8 to 7 in the case above, and restores the
        // earlier voted state.
        m_requests.update(requestId, [earlier](FeatureRequest &r) {
            r.hasVoted = earlier;
            r.voteCount += earlier ? 1 : -1;
        });
        SocialSnacks::show(QStringLiteral("Could not update vote. Try again."));
    }
    // Reached after success and failure alike; otherwise the card would refuse votes from then on.
    m_requests.setVoting(requestId, false);
}

void CommunityModel::confirmRemove(QQuickItem *context, const QString &requestId)
{
    user_action::spawn(QStringLiteral("community: removal"), removeAfterConfirming(context, requestId));
}

QCoro::Task<> CommunityModel::removeAfterConfirming(QPointer<QQuickItem> context, QString requestId)
{
    const QPointer<CommunityModel> alive(this);
    QCoro::Task<bool> asking =
        AppDialog::confirm(context.data(), QStringLiteral("Remove Request?"),
                           QStringLiteral("This will permanently remove your feature request and all its votes."),
                           QStringLiteral("Remove"), QStringLiteral("Cancel"), true);
    const bool confirmed = co_await std::move(asking);
    // The model may have gone while the dialog was open, so a yes alone is not enough to go on.
    if (!confirmed || !alive)
        co_return;
    bool removed = false;
    try {
        QCoro::Task<> removing = repository()->deleteFeatureRequest(requestId);
        co_await std::move(removing);
        removed = true;
    } catch (...) {
    }
    if (!alive)
        co_return;
    // The card leaves the list only after the backend has deleted the request, so a failure needs
    // no undo.
    if (removed)
        m_requests.removeAll(requestId);
    else
        SocialSnacks::show(QStringLiteral("Could not remove request. Please try again."));
}

void CommunityModel::openAddRequest()
{
    user_action::run(QStringLiteral("community: add request"), [&] {
        // sendRequest leaves this flag set after a success, and after a failure whose sheet was
        // already closed. Clearing it here is what lets a newly opened sheet send.
        m_submittingRequest = false;
        emit sheetChanged();
        PhoneNavigator::instance().openSheet(QStringLiteral("AddRequestSheet"),
                                             {{QStringLiteral("model"), QVariant::fromValue(this)}});
    });
}

int CommunityModel::maxTitleLength() { return CommunityRepository::kMaxTitleLength; }

void CommunityModel::submitRequest(QQuickItem *sheet, const QString &title, const QString &description)
{
    user_action::spawn(QStringLiteral("community: new request"), sendRequest(sheet, title, description));
}

QCoro::Task<> CommunityModel::sendRequest(QPointer<QQuickItem> sheet, QString title, QString description)
{
    if (m_submittingRequest)
        co_return;
    // Only the title is trimmed, and one of nothing but spaces counts as empty. The description
    // goes out as typed.
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) {
        SocialSnacks::show(QStringLiteral("Please enter a title"));
        co_return;
    }
    // Set after the title check, so a refused title leaves the sheet ready for another try.
    m_submittingRequest = true;
    emit sheetChanged();
    const QPointer<CommunityModel> alive(this);
    try {
        QCoro::Task<> sending = repository()->submitFeatureRequest(trimmed, description);
        co_await std::move(sending);
    } catch (...) {
        // The flag is shared by whichever sheet is open. If this send's sheet has closed, a newer
        // one may be sending, so its flag is left alone and no snack appears.
        if (alive && sheet && PhoneNavigator::instance().isInOpenModal(sheet.data())) {
            m_submittingRequest = false;
            emit sheetChanged();
            SocialSnacks::show(community_model_detail::kTryAgain);
        }
        co_return;
    }
    if (!alive)
        co_return;
    // The sheet stays with its spinner until the new board is in place.
    QCoro::Task<> loading = loadRequests();
    // loadRequests catches its own read errors, so the sheet closes even when the reload fails;
    // the board then shows the error state.
    co_await std::move(loading);
    if (alive && sheet && PhoneNavigator::instance().isInOpenModal(sheet.data()))
        PhoneNavigator::instance().closeModalOf(sheet.data());
}

void CommunityModel::setRating(int stars)
{
    // A rating can be changed but not taken back to 0 here; only submitAnother does that.
    if (stars < 1 || stars > 5 || stars == m_rating)
        return;
    m_rating = stars;
    // The prompt for a rating has been answered: it must not linger over the form or the thanks.
    SnackBarService &bar = SnackBarService::instance();
    // The text is compared so that an unrelated snack stays up.
    if (bar.isVisible() && bar.message() == community_model_detail::kRateFirst)
        bar.remove();
    emit feedbackChanged();
}

void CommunityModel::submitFeedback() { user_action::spawn(QStringLiteral("community: feedback"), sendFeedback()); }

QCoro::Task<> CommunityModel::sendFeedback()
{
    if (m_rating == 0) {
        SocialSnacks::show(community_model_detail::kRateFirst);
        co_return;
    }
    // A second tap while the first send is pending is dropped, so one form is not sent twice.
    if (m_submittingFeedback)
        co_return;
    m_submittingFeedback = true;
    emit feedbackChanged();
    const QPointer<CommunityModel> alive(this);
    bool sent = false;
    try {
        QCoro::Task<> sending = repository()->submitFeedback(m_feedbackMessage, m_rating);
        co_await std::move(sending);
        sent = true;
    } catch (...) {
    }
    if (!alive)
        co_return;
    // On failure the stars and the message stay as they were, so the user can send the same form
    // again.
    if (sent)
        m_feedbackSubmitted = true;
    else
        SocialSnacks::show(community_model_detail::kTryAgain);
    m_submittingFeedback = false;
    emit feedbackChanged();
}

void CommunityModel::submitAnother()
{
    m_feedbackSubmitted = false;
    m_rating = 0;
    emit feedbackChanged();
    // Goes through the setter because the text and its counter have their own signal, which
    // feedbackChanged does not cover.
    setFeedbackMessage(QString());
}

void CommunityModel::openStorePage()
{
    user_action::run(QStringLiteral("community: store page"), [] {
        if (const std::optional<QUrl> page = community_model_detail::storePage())
            sl.get<UrlLauncher>()->openExternal(*page);
    });
}

// openAddRequest opens its sheet by name, so the name registered here and the one used there must
// stay the same.
MIQVERA_PHONE_ROUTE(Page, "CommunityScreen", "qrc:/Miqvera/ui/features/community/views/CommunityScreen.qml")
MIQVERA_PHONE_ROUTE(Sheet, "AddRequestSheet", "qrc:/Miqvera/ui/features/community/views/AddRequestSheet.qml")

#include "moc_community_model.cpp"
