#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <QCoroTask>

#include "data/repositories/places/nearby_masjids_repository.h"

// One mosque as its card and its details sheet show it.
struct NearbyMasjidRow {
    Q_GADGET
    QML_VALUE_TYPE(nearbyMasjidRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString address MEMBER address CONSTANT)
    Q_PROPERTY(QString distance MEMBER distance CONSTANT)
    Q_PROPERTY(bool accessibleTag MEMBER accessibleTag CONSTANT)
    Q_PROPERTY(bool wheelchairKnown MEMBER wheelchairKnown CONSTANT)
    Q_PROPERTY(bool wheelchairAvailable MEMBER wheelchairAvailable CONSTANT)
    Q_PROPERTY(QString wheelchairText MEMBER wheelchairText CONSTANT)

public:
    QString name;
    QString address;
    // As formatDistance writes it.
    QString distance;
    // The "♿ Accessible" tag: only for an entrance known to be accessible.
    bool accessibleTag = false;
    // The sheet's "Wheelchair Access" row: only when the service knows.
    bool wheelchairKnown = false;
    bool wheelchairAvailable = false;
    // "Available" or "Not available".
    QString wheelchairText;

    bool operator==(const NearbyMasjidRow &) const = default;

    static NearbyMasjidRow from(const NearbyMasjid &masjid);
};

// The nearby masjids screen: one search at a time shown, the newest one.
// Every search (the first, the header's button, pull-to-refresh, "Retry",
// "Try Again") goes through refresh().
class NearbyMasjidsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    // What the error view says: what is missing when search is not set up,
    // else a failed position or connection.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QList<NearbyMasjidRow> rows READ rows NOTIFY changed)

public:
    // Over the locator's repository; the first search starts at once.
    explicit NearbyMasjidsViewModel(QObject *parent = nullptr);
    explicit NearbyMasjidsViewModel(std::shared_ptr<NearbyMasjidsRepository> repository, QObject *parent = nullptr);
    ~NearbyMasjidsViewModel() override;

    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_error.has_value(); }
    const std::optional<QString> &error() const { return m_error; }
    QString errorMessage() const { return m_errorMessage; }
    static constexpr const char *kNotConfiguredMessage =
        "Nearby masjid search is not set up in this version of the app: it needs a key for the places "
        "service (GOOGLE_PLACES_API_KEY), which was not configured.";
    static constexpr const char *kSearchFailedMessage =
        "Couldn't find nearby masjids.\nPlease check your internet or location settings.";
    bool isEmpty() const { return m_masjids.isEmpty(); }
    QList<NearbyMasjid> masjids() const { return m_masjids; }
    // "1 masjid", "5 masjids".
    QString countText() const;
    QList<NearbyMasjidRow> rows() const;

    // Never fails; the outcome of an older search than the newest is dropped.
    QCoro::Task<> refresh();
    Q_INVOKABLE void search();
    // Directions to the mosque of that row; a failure shows a toast.
    Q_INVOKABLE void openDirections(int row);

signals:
    void changed();
    // A search ended with a list to show (the view fades it in).
    void listShown();

private:
    QCoro::Task<> openNavigation(NearbyMasjid masjid);

    std::shared_ptr<NearbyMasjidsRepository> m_repository;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    QString m_errorMessage;
    QList<NearbyMasjid> m_masjids;
    quint64 m_generation = 0;
};
