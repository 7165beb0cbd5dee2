/*
 * Serves the events of SeerahEvent::all() to QML through two models, a timeline with a row per
 * event and a page for a single one, and registers both screens' routes. A tapped row hands on the
 * event's id as the argument "eventId", the name of the detail model's property. Setting that
 * property turns the id into an index, and what the page shows is read through that index. Opening
 * from the timeline pushes a screen, while moving to the next event replaces it.
 */
#include "ui/features/content/view_models/seerah_models.h"

#include "data/services/phone/haptics.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

namespace seerah_detail {

void lightTick()
{
    // Without a registered haptics service the tick is left out and the navigation still goes
    // ahead.
    if (sl.isRegistered<Haptics>())
        sl.get<Haptics>()->lightImpact();
}

QCoro::Task<> leave(QCoro::Task<PhoneNavigator::Result> navigation)
{
    // The result is dropped, which leaves a task without a value to spawn; an exception from the
    // navigation still passes through.
    co_await std::move(navigation);
}

} // namespace seerah_detail

SeerahTimelineModel::SeerahTimelineModel(QObject *parent) : QAbstractListModel(parent)
{
    // canGoBack reads the navigator rather than a field, so its binding is only refreshed by
    // passing on the navigator's own signal.
    connect(&PhoneNavigator::instance(), &PhoneNavigator::changed, this, &SeerahTimelineModel::changed);
}

int SeerahTimelineModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(SeerahEvent::all().size());
}

QVariant SeerahTimelineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SeerahEvent &event = SeerahEvent::all().at(index.row());
    switch (role) {
    case EventIdRole: return event.id;
    case EraRole: return event.era;
    case YearLabelRole: return event.yearLabel;
    case TitleRole: return event.title;
    case SummaryRole: return event.summary;
    case IsLastRole: return index.row() == rowCount() - 1;
    default: return {};
    }
}

QHash<int, QByteArray> SeerahTimelineModel::roleNames() const
{
    return {{EventIdRole, "eventId"}, {EraRole, "era"},         {YearLabelRole, "yearLabel"},
            {TitleRole, "title"},     {SummaryRole, "summary"}, {IsLastRole, "isLast"}};
}

bool SeerahTimelineModel::canGoBack() const { return PhoneNavigator::instance().canPop(); }

void SeerahTimelineModel::open(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    seerah_detail::lightTick();
    const QVariantMap args{{QStringLiteral("eventId"), SeerahEvent::all().at(row).id}};
    user_action::spawn(QStringLiteral("seerah event failed"),
                 seerah_detail::leave(PhoneNavigator::instance().push(QStringLiteral("SeerahEventDetailScreen"), args)));
}

void SeerahTimelineModel::back() { PhoneNavigator::instance().back(); }

SeerahEventDetailModel::SeerahEventDetailModel(QObject *parent) : QObject(parent) {}

void SeerahEventDetailModel::setEventId(const QString &id)
{
    if (id == m_eventId)
        return;
    m_eventId = id;
    // The index is set before the signal, because every property reads through it as soon as
    // changed arrives.
    m_index = SeerahEvent::indexOf(id);
    emit changed();
}

const SeerahEvent &SeerahEventDetailModel::event() const
{
    // Static, so that the returned reference stays valid; its blank fields are what the page shows
    // while the index is negative, as it is before an id is set.
    static const SeerahEvent none;
    return m_index >= 0 ? SeerahEvent::all().at(m_index) : none;
}

QString SeerahEventDetailModel::subtitle() const { return event().era.isEmpty() ? event().yearLabel : event().era; }

QVariantList SeerahEventDetailModel::blocks() const
{
    const SeerahEvent &shown = event();
    const QVariantMap quote{{QStringLiteral("kind"), QStringLiteral("quote")}, {QStringLiteral("text"), quoteLine()}};
    QVariantList list;
    for (qsizetype i = 0; i < shown.paragraphs.size(); ++i) {
        list.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("paragraph")},
                                {QStringLiteral("text"), shown.paragraphs.at(i)}});
        // With two or more paragraphs the quote follows the first: three paragraphs give
        // paragraph, quote, paragraph, paragraph.
        if (shown.hasQuote() && shown.paragraphs.size() >= 2 && i == 0)
            list.append(quote);
    }
    // A single paragraph is followed by the quote, and without paragraphs the quote is the only
    // block.
    if (shown.hasQuote() && shown.paragraphs.size() < 2)
        list.append(quote);
    return list;
}

QString SeerahEventDetailModel::quoteLine() const
{
    const SeerahEvent &shown = event();
    if (!shown.hasQuote())
        return {};
    return QLatin1Char('"') + shown.quoteTranslation + QStringLiteral("\" — ") + shown.quoteReference;
}

// The lower bound is needed: an index of -1 would otherwise pass and offer event 0 as the next
// one.
bool SeerahEventDetailModel::hasNext() const { return m_index >= 0 && m_index < SeerahEvent::all().size() - 1; }

QString SeerahEventDetailModel::nextTitle() const
{
    return hasNext() ? SeerahEvent::all().at(m_index + 1).title : QString();
}

void SeerahEventDetailModel::openNext()
{
    if (!hasNext())
        return;
    seerah_detail::lightTick();
    const QVariantMap args{{QStringLiteral("eventId"), SeerahEvent::all().at(m_index + 1).id}};
    user_action::spawn(QStringLiteral("seerah event failed"),
                 seerah_detail::leave(
                     PhoneNavigator::instance().replace(QStringLiteral("SeerahEventDetailScreen"), args)));
}

void SeerahEventDetailModel::back() { PhoneNavigator::instance().back(); }

MIQVERA_PHONE_ROUTE(Page, "SeerahOverviewScreen", "qrc:/Miqvera/ui/features/content/views/SeerahOverviewScreen.qml")
MIQVERA_PHONE_ROUTE(Page, "SeerahEventDetailScreen",
                    "qrc:/Miqvera/ui/features/content/views/SeerahEventDetailScreen.qml")

#include "moc_seerah_models.cpp"
