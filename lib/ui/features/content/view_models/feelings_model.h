#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class LibraryHomeNavigator;

// A family of feelings: its title, Arabic word, glyph, colour and names.
struct FeelingGroup {
    QString title;
    QString arabic;
    QString glyph;
    QRgb tint = 0;
    QStringList feelings;

    friend bool operator==(const FeelingGroup &, const FeelingGroup &) = default;
};

// The colour of the feeling's family: the first family that lists the name
// exactly; the "Struggling" colour for a name no family lists.
QColor feelingFamilyTint(const QString &feeling);

// "How are you feeling?": the 51 feelings in their three families, narrowed
// by the search text; a tap opens the feeling's reader.
class FeelingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // The shown families as {title, arabic, glyph, tint, feelings, chipTop,
    // chipBottom, chipShadow, chipText, chipSoftText, chipScrim}.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)

public:
    explicit FeelingsModel(QObject *parent = nullptr);
    explicit FeelingsModel(std::shared_ptr<LibraryHomeNavigator> navigator, QObject *parent = nullptr);
    ~FeelingsModel() override;

    static const QList<FeelingGroup> &catalogue();
    // The families with a feeling containing the query (any case), each
    // with only those feelings; all of them for an empty query.
    static QList<FeelingGroup> filtered(const QString &query);
    // The tint with its saturation raised by 0.32 and the given lightness.
    static QColor vivid(QRgb tint, qreal lightness);

    QString query() const { return m_query; }
    // Kept trimmed.
    void setQuery(const QString &text);
    QVariantList groups() const;
    QString noMatchText() const;
    bool canGoBack() const;

    Q_INVOKABLE void openFeeling(const QString &feeling);

signals:
    void changed();

private:
    std::shared_ptr<LibraryHomeNavigator> m_navigator;
    QString m_query;
};
