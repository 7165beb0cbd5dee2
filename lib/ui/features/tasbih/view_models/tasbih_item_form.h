#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "domain/models/tasbih_models.h"
#include "ui/features/tasbih/view_models/tasbih_form.h"

// The add and edit dialogs of a dhikr item: their fields, the validation and
// the record written. A new item gets a fresh id, order 999 and is custom;
// an edited one keeps its id, custom flag, enabled flag and order.
class TasbihItemForm : public TasbihForm {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tasbih management screen")
    Q_PROPERTY(QString nameHint READ nameHint CONSTANT)
    Q_PROPERTY(QString descriptionHint READ descriptionHint CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString arabicText READ arabicText WRITE setArabicText NOTIFY changed)
    Q_PROPERTY(QString englishText READ englishText WRITE setEnglishText NOTIFY changed)
    Q_PROPERTY(QString targetText READ targetText WRITE setTargetText NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(QStringList categoryNames READ categoryNames CONSTANT)
    // -1 while none is chosen.
    Q_PROPERTY(int categoryIndex READ categoryIndex WRITE setCategoryIndex NOTIFY changed)
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
    Q_PROPERTY(QString categoryError READ categoryError NOTIFY changed)
    Q_PROPERTY(QString targetError READ targetError NOTIFY changed)

public:
    // Adds an item to one of the categories (the first is chosen), or edits
    // `editing` when given.
    TasbihItemForm(std::shared_ptr<TasbihRepository> repository, std::shared_ptr<Haptics> haptics, const Clock &clock,
                   QList<TasbihCategory> categories, std::optional<TasbihItem> editing = std::nullopt,
                   QObject *parent = nullptr);

    QString title() const override;
    QString mainLabel() const override;
    QString route() const override { return QStringLiteral("TasbihItemDialog"); }
    QString nameHint() const;
    QString descriptionHint() const;
    QString name() const { return m_name; }
    QString arabicText() const { return m_arabicText; }
    QString englishText() const { return m_englishText; }
    QString targetText() const { return m_targetText; }
    QString description() const { return m_description; }
    QStringList categoryNames() const;
    int categoryIndex() const { return m_categoryIndex; }
    QString nameError() const { return m_nameError; }
    QString categoryError() const { return m_categoryError; }
    QString targetError() const { return m_targetError; }

    void setName(const QString &value) { assign(m_name, value); }
    void setArabicText(const QString &value) { assign(m_arabicText, value); }
    void setEnglishText(const QString &value) { assign(m_englishText, value); }
    void setTargetText(const QString &value) { assign(m_targetText, value); }
    void setDescription(const QString &value) { assign(m_description, value); }
    void setCategoryIndex(int index);

    // A whole decimal number of at least 1 with blanks around it and an
    // optional sign, up to the 64-bit maximum; none otherwise.
    static std::optional<qint64> parseTarget(const QString &text);
    // The target field's message, empty when it passes.
    static QString targetMessage(const QString &text);

    // The record the fields make now (the id is filled in when written).
    TasbihItem record() const;

protected:
    bool validate() override;
    QCoro::Task<> write() override;
    QString errorPrefix() const override;

private:
    QList<TasbihCategory> m_categories;
    std::optional<TasbihItem> m_editing;
    QString m_name;
    QString m_arabicText;
    QString m_englishText;
    QString m_targetText = QStringLiteral("33");
    QString m_description;
    int m_categoryIndex = -1;
    QString m_nameError;
    QString m_categoryError;
    QString m_targetError;
};
