#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/services/geo/city_catalog.h"
#include "data/services/geo/desktop_coordinate_resolver.h"
#include "ui/features/places/view_models/place_row_list_model.h"
#include "utils/timer_driver.h"

// What the city screen calls outside itself. Each member has a working
// default (see defaults()); tests replace them.
struct CitySelectionServices {
    std::shared_ptr<CityCatalog> catalog;
    std::function<QCoro::Task<std::optional<Coordinates>>(QString city, QString country)> resolveCoordinates;
    std::function<QCoro::Task<>(QString city)> clearDayCache;
    // The place's Sri Lanka prayer zone; throws when it cannot be had.
    std::function<QCoro::Task<std::optional<qint64>>(QString city)> fetchPrayerZone;
    std::function<void(int step)> setOnboardingStep;
    // The calculation-method dialog for the chosen place, over the screen's
    // window: its answer, or nothing when it was closed without one.
    std::function<QCoro::Task<std::optional<bool>>(QQuickItem *context, QString city, QString country)> chooseMethod;
    TimerDriver *timers = nullptr;

    static CitySelectionServices defaults();
};

// The city screen: a country from the country list, then a place of it (for
// Sri Lanka one of the prayer districts), saved as the user's location.
class CitySelectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isFromSettings READ isFromSettings WRITE setIsFromSettings NOTIFY changed)
    // The item whose window the method dialog opens over.
    Q_PROPERTY(QQuickItem *dialogContext READ dialogContext WRITE setDialogContext NOTIFY changed)
    Q_PROPERTY(CountryListModel *countries READ countries CONSTANT)
    // The country list has arrived and nothing in it holds the typed text.
    Q_PROPERTY(bool noCountryMatches READ noCountryMatches NOTIFY changed)
    // What the space below the fields says before a country is chosen: the
    // invitation, or that the country list cannot be read.
    Q_PROPERTY(QString noCountryText READ noCountryText NOTIFY changed)
    Q_PROPERTY(PlaceRowListModel *rows READ rows CONSTANT)
    Q_PROPERTY(QString chosenCountry READ chosenCountry NOTIFY changed)
    Q_PROPERTY(bool countryChosen READ countryChosen NOTIFY changed)
    Q_PROPERTY(QString searchHint READ searchHint NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(Body body READ body NOTIFY changed)
    Q_PROPERTY(QString moreText READ moreText NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)

public:
    // What fills the space below the fields.
    enum Body { NoCountry, Loading, Rows, NoMatches };
    Q_ENUM(Body)

    static constexpr int kShownRows = 100;
    static constexpr std::chrono::milliseconds kSearchPause{300};
    static inline const QString kSriLanka = QStringLiteral("Sri Lanka");

    explicit CitySelectionModel(QObject *parent = nullptr);
    CitySelectionModel(CitySelectionServices services, QObject *parent = nullptr);
    ~CitySelectionModel() override;

    // The 28 places of Sri Lanka that the backend's zone table is keyed by,
    // in code-unit order.
    static const QStringList &sriLankaPlaces();

    bool isFromSettings() const { return m_isFromSettings; }
    void setIsFromSettings(bool fromSettings);
    QQuickItem *dialogContext() const { return m_dialogContext; }
    void setDialogContext(QQuickItem *context);
    CountryListModel *countries() const { return m_countryRows; }
    bool noCountryMatches() const { return m_countriesLoaded && m_countryRows->rowCount() == 0; }
    QString noCountryText() const;
    PlaceRowListModel *rows() const { return m_rows; }
    QString chosenCountry() const { return m_country ? m_country->name : QString(); }
    bool countryChosen() const { return m_country.has_value(); }
    QString searchHint() const;
    bool loading() const { return m_loading; }
    Body body() const;
    QString moreText() const;
    bool saving() const { return m_saving; }
    size_t matchCount() const { return m_matchCount; }

    // Narrows the picker's countries to those that go by the text (by code,
    // name or another name), the closest first (countriesMatching).
    Q_INVOKABLE void setCountryQuery(const QString &text);
    // The picker's row; a row that is not shown (a cleared choice) does nothing.
    Q_INVOKABLE void chooseCountry(int row);
    // Each edit of the search field: the rows follow once typing pauses.
    Q_INVOKABLE void search(const QString &text);
    // A click on a shown row, or Enter (the first row); ignored while a
    // choice is being saved.
    Q_INVOKABLE void pick(int row);
    Q_INVOKABLE void pickFirst();
    // The close button: no result, nothing saved. firstPage: the screen is
    // the first page of the phone's stack (onboarding resumed on this step),
    // with nothing below it to close back to.
    Q_INVOKABLE void close(bool firstPage = false);


signals:
    void changed();
    // The search field is to be emptied (another country was chosen).
    void searchCleared();
    // The screen closes with this result: true once a place was saved (and
    // a method chosen or not), nothing for the close button.
    void finished(const QVariant &result);
    // The phone journey goes on to the page of this name.
    void journeyNext(const QString &route, const QVariantMap &properties);
    // The phone journey steps back to the page of this name in this one's place.
    void journeyBack(const QString &route);

private:
    QCoro::Task<> _loadCountries();
    QCoro::Task<> _loadCitiesForCountry(CatalogCountry country, quint64 generation);
    void _filter(const QString &text);
    void _filterCitiesLocally(const QString &text);
    void _showRows();
    QCoro::Task<> _selectCity(QString city, QString country, std::optional<double> latitude,
                              std::optional<double> longitude);

    CitySelectionServices m_services;
    bool m_isFromSettings = false;
    QPointer<QQuickItem> m_dialogContext;
    CountryListModel *m_countryRows;
    PlaceRowListModel *m_rows;

    QList<CatalogCountry> m_allCountries;
    bool m_countriesLoaded = false;
    bool m_countriesUnreadable = false;
    QString m_countryQuery;
    std::optional<CatalogCountry> m_country;
    QString m_searchText;
    bool m_loading = false;
    quint64 m_countryGeneration = 0; // which choice of country a catalogue load belongs to
    CountryCities m_catalogue;
    size_t m_matchCount = 0;
    std::vector<CitySuggestion> m_shown;
    QStringList m_sriLankaShown;
    TimerDriver::TimerId m_searchTimer = 0;
    bool m_saving = false;
};
