#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/core/app_theme.h"

// Themes as the selector's cards: names, the sample colours of each theme's
// own palette in the given brightness, and whether the card is the one
// tapped last (selected) or the one applied (current).
class ThemeCardListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The theme selector's model owns it")

public:
    enum Roles {
        ThemeIdRole = Qt::UserRole + 1,
        NameRole,
        DescriptionRole,
        ArabicNameRole,
        SignatureRole,
        // The theme's own primary, deep primary and accent pair.
        SamplePrimaryRole,
        SamplePrimaryDarkRole,
        SampleAccentRole,
        SampleAccentSecondaryRole,
        SelectedRole,
        // Applied but not the one tapped: the card says "Current".
        ShowCurrentRole,
    };
    Q_ENUM(Roles)

    ThemeCardListModel(QList<AppTheme> themes, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setState(bool dark, const QString &selectedId, const QString &currentId);

    // One of the themes shown first, under their own heading.
    static bool isSignature(const QString &themeId);

private:
    QList<AppTheme> m_themes;
    bool m_dark = false;
    QString m_selectedId;
    QString m_currentId;
};
