#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "ui/features/settings/view_models/theme_card_list_model.h"

class ThemeProvider;

// The theme selector: a tap previews a theme everywhere at once, "Apply"
// stores it, and every other way out drops the preview. The theme applied
// when the screen opened stays its point of comparison for the whole visit.
class ThemeSelectorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ThemeCardListModel *signatureThemes READ signatureThemes CONSTANT)
    Q_PROPERTY(ThemeCardListModel *otherThemes READ otherThemes CONSTANT)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    Q_PROPERTY(bool previewing READ previewing NOTIFY changed)
    // The previewed theme's name and description, else the applied one's.
    Q_PROPERTY(QString headerName READ headerName NOTIFY changed)
    Q_PROPERTY(QString headerDescription READ headerDescription NOTIFY changed)

public:
    // Closes the screen with its answer (true once a theme was applied).
    using Close = std::function<void(bool applied)>;

    static constexpr QRgb kErrorColor = 0xFFC62828;

    // Over the root's theme provider and the phone's navigator.
    explicit ThemeSelectorModel(QObject *parent = nullptr);
    ThemeSelectorModel(ThemeProvider *theme, Close close, QObject *parent = nullptr);
    // A preview still set when the screen goes (the system back) is dropped.
    ~ThemeSelectorModel() override;

    ThemeCardListModel *signatureThemes() const { return m_signature; }
    ThemeCardListModel *otherThemes() const { return m_others; }
    bool hasChanges() const { return m_selectedId != m_originalId; }
    bool previewing() const;
    QString headerName() const;
    QString headerDescription() const;
    QString originalThemeId() const { return m_originalId; }
    QString selectedThemeId() const { return m_selectedId; }

    Q_INVOKABLE void select(const QString &themeId);
    Q_INVOKABLE void apply();
    // The close button and "Cancel".
    Q_INVOKABLE void cancel();

signals:
    void changed();

private:
    void refresh();

    QPointer<ThemeProvider> m_theme;
    Close m_close;
    ThemeCardListModel *m_signature;
    ThemeCardListModel *m_others;
    QString m_originalId;
    QString m_selectedId;
};
