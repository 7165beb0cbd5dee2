/*
 * Fetches the user's families into a row model and runs the flows that create, open or join one.
 * QML calls plain methods that start coroutines, and load() is where the rows get replaced:
 * reload() and createFamily() run it, and openThenReload() hands it over as a callback. The
 * loading, failure and error state is shared by these flows and announced through the single
 * changed() signal. An await may outlast the view model, so the coroutines that touch members
 * afterwards keep a QPointer to it and check that first.
 */
#include "ui/features/social/view_models/family_list_view_model.h"

#include <QPointer>

#include "data/repositories/social/family_repository.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/social/view_models/social_sign_in.h"
#include "ui/features/social/view_models/social_pages.h"
#include "ui/features/social/view_models/social_snacks.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

int FamilyListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_families.size());
}

QVariant FamilyListModel::data(const QModelIndex &index, int role) const
{
    // With three families, row 3 yields an empty QVariant here instead of reaching at(), whose
    // index must be in range.
    if (!index.isValid() || index.row() >= m_families.size())
        return {};
    const Family &family = m_families.at(index.row());
    switch (role) {
    case FamilyIdRole:
        return family.id;
    case NameRole:
        return family.name;
    case SubtitleRole:
        return subtitleFor(family);
    default:
        return {};
    }
}

QHash<int, QByteArray> FamilyListModel::roleNames() const
{
    return {{FamilyIdRole, "familyId"}, {NameRole, "name"}, {SubtitleRole, "subtitle"}};
}

void FamilyListModel::setFamilies(const QList<Family> &families)
{
    // The assignment has to sit between the two reset calls, so that views discard their old rows
    // and ask for rowCount() again.
    beginResetModel();
    m_families = families;
    endResetModel();
}

QString FamilyListModel::subtitleFor(const Family &family)
{
    static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The date is taken as stored, with no conversion to local time, so the day shown does not
    // depend on the device's time zone.
    const QDate date = family.createdAt.date();
    if (!date.isValid())
        return QStringLiteral("Created");
    // QDate counts months from 1 and the table from 0: for 15 December 2025, month 12 picks entry
    // 11 and the text is "Created Dec 15, 2025".
    return QStringLiteral("Created %1 %2, %3")
        .arg(QString::fromLatin1(kMonths[date.month() - 1]))
        .arg(date.day())
        .arg(date.year());
}

FamilyListViewModel::FamilyListViewModel(QObject *parent) : FamilyListViewModel(sl.get<FamilyRepository>(), parent) {}

FamilyListViewModel::FamilyListViewModel(std::shared_ptr<FamilyRepository> repository, QObject *parent)
    : QObject(parent), m_repository(std::move(repository)), m_rows(new FamilyListModel(this))
{
    // Signing out elsewhere turns the body into the sign-in notice.
    SocialSignIn::watch(
        this, [this] { return signedIn(); }, [this] { emit changed(); }, [this] { reload(); });
}

bool FamilyListViewModel::signedIn() const { return m_repository->isSignedIn(); }

void FamilyListViewModel::signIn() { SocialSignIn::offer(SocialSignIn::kFamilyReason); }

void FamilyListViewModel::reload() { spawnGuarded(QStringLiteral("family list"), load()); }

QCoro::Task<> FamilyListViewModel::load()
{
    QPointer<FamilyListViewModel> alive(this);
    // The local shared pointer keeps the repository alive through the await even if the view model
    // is destroyed meanwhile.
    auto repository = m_repository;
    m_loading = true;
    m_error = nullptr;
    emit changed();
    // This is not awaited: the read below does not wait for it, and its outcome does not reach
    // m_error.
    spawnGuarded(QStringLiteral("family display name"), repository->syncOwnDisplayName());
    std::optional<QList<Family>> families;
    // The failure waits in a local because members may be written only after the check that the
    // view model still exists.
    std::exception_ptr failure;
    try {
        QCoro::Task<QList<Family>> reading = repository->getMyFamilies();
        families = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // A throw leaves the optional empty and the old rows in place, while a successful read of no
    // families still replaces them with an empty list.
    if (families) {
        m_rows->setFamilies(*families);
        m_loaded = true;
    }
    m_error = failure;
    // m_loaded is not reset, so a first load that throws gives loadFailed true, a later success
    // clears it, and a failure after that sets only the error.
    m_loadFailed = !m_loaded;
    m_loading = false;
    emit changed();
}

QCoro::Task<std::optional<QString>> FamilyListViewModel::createFamily(QString name)
{
    QPointer<FamilyListViewModel> alive(this);
    auto repository = m_repository;
    m_error = nullptr;
    std::optional<QString> id;
    try {
        QCoro::Task<QString> creating = repository->createFamily(name);
        id = co_await std::move(creating);
    } catch (...) {
        if (alive) {
            m_error = std::current_exception();
            emit changed();
        }
        co_return std::nullopt;
    }
    // The reload is awaited so the rows are refreshed before the caller gets the id. If it fails,
    // load() keeps that failure in m_error and the id is still returned.
    if (alive) {
        QCoro::Task<> loading = load();
        co_await std::move(loading);
    }
    co_return id;
}

void FamilyListViewModel::startCreate() { user_action::spawn(QStringLiteral("family create"), createFromDialog()); }

QCoro::Task<> FamilyListViewModel::createFromDialog()
{
    QPointer<FamilyListViewModel> alive(this);
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showDialog(
        QStringLiteral("FamilyTextDialog"), {{QStringLiteral("title"), QStringLiteral("Name your family")},
                                             {QStringLiteral("hint"), QStringLiteral("e.g. The Khans")},
                                             {QStringLiteral("confirmLabel"), QStringLiteral("Create")}});
    const PhoneNavigator::Result result = co_await std::move(showing);
    // A dialog closed without a value and a name of blanks both end the flow silently. Trimming
    // serves this test alone; createFamily() receives the text as typed.
    if (!alive || !result || !result->isValid() || result->toString().trimmed().isEmpty())
        co_return;
    QCoro::Task<std::optional<QString>> creating = createFamily(result->toString());
    const std::optional<QString> id = co_await std::move(creating);
    if (!alive)
        co_return;
    if (!id) {
        SocialSnacks::show(createFamilyErrorMessage(m_error));
        co_return;
    }
    QCoro::Task<> opening = openThenReload(QStringLiteral("FamilyDashboardScreen"), {{QStringLiteral("familyId"), *id}});
    co_await std::move(opening);
}

void FamilyListViewModel::openFamily(const QString &familyId)
{
    user_action::spawn(QStringLiteral("family dashboard"),
                 openThenReload(QStringLiteral("FamilyDashboardScreen"), {{QStringLiteral("familyId"), familyId}}));
}

void FamilyListViewModel::openAccept()
{
    user_action::spawn(QStringLiteral("family accept"), openThenReload(QStringLiteral("FamilyAcceptScreen"), {}));
}

// Route and arguments are taken by value so that the coroutine frame owns them after openFamily()
// has returned.
QCoro::Task<> FamilyListViewModel::openThenReload(QString route, QVariantMap args)
{
    QCoro::Task<> opening = pushThenReload(this, route, args, [this]() { return load(); });
    co_await std::move(opening);
}

MIQVERA_PHONE_ROUTE(Page, "FamilyListScreen", "qrc:/Miqvera/ui/features/social/views/FamilyListScreen.qml")

#include "moc_family_list_view_model.cpp"
