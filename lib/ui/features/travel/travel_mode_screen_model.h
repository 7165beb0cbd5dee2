#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "domain/models/icon_data.h"
#include "ui/features/travel/travel_conversation_model.h"
#include "ui/features/travel/travel_mode_view_model.h"

class TimerDriver;
class TravelModeRepository;

// What the travel mode screen calls outside itself; tests replace them.
struct TravelModeServices {
    std::shared_ptr<TravelModeRepository> repository;
    // Pushes a page and answers what it returned (none on a plain back).
    std::function<QCoro::Task<std::optional<QVariant>>(QString route, QVariantMap args)> push;
    std::function<void(const QString &message, const QColor &color, const IconData &icon)> toast;
    std::function<void(bool qasrEligible)> logDistanceChecked;
    // The palette's primary and error colours at the moment of use.
    std::function<QColor()> primaryColor;
    std::function<QColor()> errorColor;
    TimerDriver *timers = nullptr;

    static TravelModeServices defaults();
};

// The travel mode screen: the madhab chooser, the distance card with its
// verdict, and the guide's conversation. It keeps its own copies of what it
// shows, changed only by its own steps.
class TravelModeScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString madhab READ madhab NOTIFY changed)
    Q_PROPERTY(QString madhabName READ madhabName NOTIFY changed)
    // The four codes in menu order as {code, name, selected}.
    Q_PROPERTY(QVariantList madhabOptions READ madhabOptions NOTIFY changed)
    Q_PROPERTY(bool hasHome READ hasHome NOTIFY changed)
    Q_PROPERTY(QString homeLine READ homeLine NOTIFY changed)
    Q_PROPERTY(QString homeLinkText READ homeLinkText NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool hasVerdict READ hasVerdict NOTIFY changed)
    Q_PROPERTY(bool eligible READ eligible NOTIFY changed)
    Q_PROPERTY(QString verdictTitle READ verdictTitle NOTIFY changed)
    Q_PROPERTY(QString verdictLine READ verdictLine NOTIFY changed)
    Q_PROPERTY(TravelConversationModel *conversation READ conversation CONSTANT)

public:
    static constexpr QRgb kEligibleColor = 0xFF2E7D32;
    static constexpr QRgb kNotEligibleColor = 0xFFF57F17;

    explicit TravelModeScreenModel(QObject *parent = nullptr);
    explicit TravelModeScreenModel(TravelModeServices services, QObject *parent = nullptr);

    // "hanafi" → "Hanafi", "shafii" → "Shafi'i", ...; any other code as it is.
    static QString madhabDisplayName(const QString &code);

    QString madhab() const { return m_madhab; }
    QString madhabName() const { return madhabDisplayName(m_madhab); }
    QVariantList madhabOptions() const;
    bool hasHome() const { return m_hasHome; }
    QString homeLine() const;
    QString homeLinkText() const;
    bool checking() const { return m_checking; }
    bool hasVerdict() const { return m_distance.has_value(); }
    bool eligible() const;
    QString verdictTitle() const;
    QString verdictLine() const;
    TravelConversationModel *conversation() { return &m_conversation; }
    TravelModeViewModel &viewModel() { return m_viewModel; }

    Q_INVOKABLE void chooseMadhab(const QString &code);
    // Back to the greeting; the madhab, the home and the verdict stay.
    Q_INVOKABLE void startOver();
    // Without a home it opens the picker instead; ignored while checking.
    Q_INVOKABLE void check();
    Q_INVOKABLE void openHomePicker();

signals:
    void changed();

private:
    QCoro::Task<> load();
    QCoro::Task<> applyMadhab(QString code);
    QCoro::Task<> runCheck();
    QCoro::Task<> pickHome();

    TravelModeServices m_services;
    TravelModeViewModel m_viewModel;
    TravelConversationModel m_conversation;

    QString m_madhab = QStringLiteral("shafii");
    std::optional<double> m_distance;
    bool m_checking = false;
    bool m_hasHome = false;
    QString m_homeLabel;
    std::optional<double> m_homeLatitude;
    std::optional<double> m_homeLongitude;
};
