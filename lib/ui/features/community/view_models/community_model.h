/*
 * Holds the state behind both tabs and exposes it to QML as read-only values, apart from the tab,
 * the message and the fallback colour. Views call the invokables, these start the coroutines
 * declared below them, and the results come back through a few signals that each cover a group of
 * properties. Code that changes a member must therefore emit the signal its properties name, or
 * the view keeps the old value. The thank-you view is derived from two members and not stored.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "ui/features/community/view_models/feature_request_list_model.h"

class CommunityRepository;
class QQuickItem;

// The community board: the Requests tab (the cards, votes, removal and the
// add-request sheet) and the Feedback tab (stars, message, thank-you view
// and limit message), with every text they show. The repository is taken
// from the service locator at each use. Whatever finishes after the screen
// or the sheet has gone changes nothing.
class CommunityModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY tabChanged)
    // The longest title the request sheet takes.
    Q_PROPERTY(int maxTitleLength READ maxTitleLength CONSTANT)
    Q_PROPERTY(bool showRequestButton READ showRequestButton NOTIFY tabChanged)
    Q_PROPERTY(FeatureRequestListModel *requests READ requests CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY boardChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY boardChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY boardChanged)
    Q_PROPERTY(bool isSubmittingRequest READ isSubmittingRequest NOTIFY sheetChanged)
    Q_PROPERTY(QColor otherStatusColor READ otherStatusColor WRITE setOtherStatusColor NOTIFY otherStatusColorChanged)

    Q_PROPERTY(int rating READ rating NOTIFY feedbackChanged)
    Q_PROPERTY(QString ratingLabel READ ratingLabel NOTIFY feedbackChanged)
    Q_PROPERTY(QString feedbackMessage READ feedbackMessage WRITE setFeedbackMessage NOTIFY feedbackMessageChanged)
    Q_PROPERTY(QString feedbackCounter READ feedbackCounter NOTIFY feedbackMessageChanged)
    Q_PROPERTY(bool isSubmittingFeedback READ isSubmittingFeedback NOTIFY feedbackChanged)
    Q_PROPERTY(bool feedbackSubmitted READ feedbackSubmitted NOTIFY feedbackChanged)
    Q_PROPERTY(QString feedbackLimitMessage READ feedbackLimitMessage NOTIFY feedbackChanged)
    Q_PROPERTY(bool showThankYou READ showThankYou NOTIFY feedbackChanged)
    Q_PROPERTY(bool showStoreNudge READ showStoreNudge NOTIFY feedbackChanged)
    Q_PROPERTY(bool showSubmitAnother READ showSubmitAnother NOTIFY feedbackChanged)

public:
    // Counted in QString units, the same measure the counter shows.
    static constexpr int kMaxFeedbackLength = 500;

    explicit CommunityModel(QObject *parent = nullptr);

    int currentTab() const { return m_currentTab; }
    static int maxTitleLength();
    void setCurrentTab(int tab);
    // Tab 1 carries the add button; tab 0 does not.
    bool showRequestButton() const { return m_currentTab == 1; }
    // Points at a member, so the list lives exactly as long as this object and must not be deleted
    // by a caller.
    FeatureRequestListModel *requests() { return &m_requests; }
    bool isLoading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    // Also true before the first load has finished, so a view has to look at isLoading and
    // loadFailed before it takes this to mean an empty board. After a failed reload it can be
    // false, as the old cards are kept.
    bool isEmpty() const { return m_requests.rowCount() == 0; }
    bool isSubmittingRequest() const { return m_submittingRequest; }
    QColor otherStatusColor() const { return m_otherStatusColor; }
    void setOtherStatusColor(const QColor &color);

    int rating() const { return m_rating; }
    QString ratingLabel() const;
    QString feedbackMessage() const { return m_feedbackMessage; }
    // Text past the length limit is refused: the message stays as it was.
    void setFeedbackMessage(const QString &text);
    QString feedbackCounter() const;
    bool isSubmittingFeedback() const { return m_submittingFeedback; }
    bool feedbackSubmitted() const { return m_feedbackSubmitted; }
    QString feedbackLimitMessage() const { return m_limitMessage.value_or(QString()); }
    // A limit message counts as thanks even when nothing was sent in this session.
    bool showThankYou() const { return m_feedbackSubmitted || m_limitMessage.has_value(); }
    bool showStoreNudge() const;
    // Says nothing about whether feedback was sent: it is true on a fresh form too, and so only
    // has meaning inside the thank-you view.
    bool showSubmitAnother() const { return !m_limitMessage.has_value(); }

    // The tab shown first (clamped to the two), then the board's load and
    // the feedback limit check, together.
    Q_INVOKABLE void start(int initialTab);
    Q_INVOKABLE void reload();
    Q_INVOKABLE void toggleVote(const QString &requestId);
    Q_INVOKABLE void confirmRemove(QQuickItem *context, const QString &requestId);
    Q_INVOKABLE void openAddRequest();
    Q_INVOKABLE void submitRequest(QQuickItem *sheet, const QString &title, const QString &description);
    Q_INVOKABLE void setRating(int stars);
    Q_INVOKABLE void submitFeedback();
    Q_INVOKABLE void submitAnother();
    Q_INVOKABLE void openStorePage();

    QCoro::Task<> loadRequests();
    QCoro::Task<> checkFeedbackLimit();
    // The coroutines take their arguments by value, because a reference from the caller could be
    // dead by the time a suspended task resumes. Items come as QPointer, which turns null if the
    // item is destroyed meanwhile.
    QCoro::Task<> vote(QString requestId);
    QCoro::Task<> removeAfterConfirming(QPointer<QQuickItem> context, QString requestId);
    QCoro::Task<> sendRequest(QPointer<QQuickItem> sheet, QString title, QString description);
    QCoro::Task<> sendFeedback();

signals:
    void tabChanged();
    // Raised by the load's start and end, and by each count change of the list.
    void boardChanged();
    void sheetChanged();
    void otherStatusColorChanged();
    // Covers the rating, the sending state, the thanks and the limit; the message text has its own
    // signal, so typing does not refresh these.
    void feedbackChanged();
    void feedbackMessageChanged();

private:
    std::shared_ptr<CommunityRepository> repository() const;

    FeatureRequestListModel m_requests;
    int m_currentTab = 0;
    // Starts true so that the board reads as loading, not as empty, until start() has run.
    bool m_loading = true;
    bool m_loadFailed = false;
    bool m_submittingRequest = false;
    // Must equal the list model's own default. The setter returns early on an equal colour, so a
    // first value matching this one is never passed on to the list.
    QColor m_otherStatusColor{0x75, 0x75, 0x75};

    // 0 means no star chosen; otherwise 1 to 5.
    int m_rating = 0;
    QString m_feedbackMessage;
    bool m_submittingFeedback = false;
    bool m_feedbackSubmitted = false;
    // Filled by the limit check and not cleared again during this object's life.
    std::optional<QString> m_limitMessage;
};
