#pragma once

#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

#include "domain/models/prayer_day_map.h"
#include "ui/features/places/view_models/method_card_list_model.h"

// What the method screen calls outside itself; tests replace any of them.
struct MethodSelectionServices {
    std::function<QCoro::Task<QList<PrayerDayMap>>(QString city, QString country, QDate date)> fetchComparison;
    std::function<QCoro::Task<>(QString city)> clearDayCache;
    // The stored method id, when one is stored.
    std::function<QCoro::Task<std::optional<int>>()> storedMethod;
    std::function<QDateTime()> now;
    // A prayer time as the clock setting shows it ("5:07 AM" or "05:07").
    std::function<QString(const QDateTime &)> clockTime;

    static MethodSelectionServices defaults();
};

// The calculation-method comparison: today's five times for one place under
// every method, one card each; the chosen one is stored with the place.
class MethodSelectionModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY changed)
    Q_PROPERTY(QString country READ country WRITE setCountry NOTIFY changed)
    Q_PROPERTY(bool isFromSettings READ isFromSettings WRITE setIsFromSettings NOTIFY changed)
    Q_PROPERTY(MethodCardListModel *cards READ cards CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString failureTitle READ failureTitle NOTIFY changed)
    Q_PROPERTY(Body body READ body NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)

public:
    enum Body { Loading, Failure, Cards };
    Q_ENUM(Body)

    static inline const QString kPreferenceKey = QStringLiteral("prayer_calculation_method");

    explicit MethodSelectionModel(QObject *parent = nullptr);
    MethodSelectionModel(MethodSelectionServices services, QObject *parent = nullptr);

    QString city() const { return m_city; }
    void setCity(const QString &city);
    QString country() const { return m_country; }
    void setCountry(const QString &country);
    bool isFromSettings() const { return m_isFromSettings; }
    void setIsFromSettings(bool fromSettings);
    MethodCardListModel *cards() const { return m_cards; }
    QString subtitle() const;
    QString failureTitle() const;
    Body body() const;
    // A method is selected among the listed ones (none while loading or after
    // a failure) and none is being stored.
    bool canConfirm() const { return m_selected.has_value() && !m_saving && body() == Cards; }
    bool saving() const { return m_saving; }
    std::optional<int> selectedMethod() const { return m_selected; }
    std::optional<QString> errorText() const { return m_error; }

    // Starts the comparison (and, in a dialog, reads the stored method);
    // QML starts it once the properties are set.
    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

    Q_INVOKABLE void selectCard(int row);
    // "Use this method"; ignored while a choice is being stored.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void retry();
    // The close button: no result, nothing stored.
    Q_INVOKABLE void close();

    // A card's time: the ISO text in the clock's format; a text that does
    // not parse is shown as it stands (its time part when it has one).
    QString _formatPrayerTime(const QString &text) const;

signals:
    void changed();
    // Closes the dialog with true once stored, or with nothing.
    void finished(const QVariant &result);
    // The phone journey goes on to the page of this name.
    void journeyNext(const QString &route, const QVariantMap &properties);

private:
    QCoro::Task<> _loadPrayerTimesComparison();
    QCoro::Task<> _preselectStoredMethod();
    QCoro::Task<> _selectMethod(int methodId);
    MethodCard _card(const PrayerDayMap &day) const;

    MethodSelectionServices m_services;
    QString m_city;
    QString m_country;
    bool m_isFromSettings = false;
    bool m_started = false;
    MethodCardListModel *m_cards;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<int> m_selected;
    bool m_userSelected = false;
    bool m_saving = false;
    quint64 m_loadGeneration = 0;
};
