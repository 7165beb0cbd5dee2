#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "domain/models/tasbih_models.h"
#include "ui/features/tasbih/view_models/tasbih_form.h"
#include "ui/features/tasbih/view_models/tasbih_icons.h"

// The add and edit dialogs of a category. A new category gets a fresh id and
// the order after the highest stored one (1 for the first); an edited one
// keeps its id and order. A stored icon key outside the ten choices shows no
// choice and is kept unless the user picks one.
class TasbihCategoryForm : public TasbihForm {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tasbih management screen")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(QList<TasbihIconChoice> iconChoices READ iconChoices CONSTANT)
    // -1 while the stored key is none of the choices.
    Q_PROPERTY(int iconIndex READ iconIndex WRITE setIconIndex NOTIFY changed)
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed)

public:
    TasbihCategoryForm(std::shared_ptr<TasbihRepository> repository, std::shared_ptr<Haptics> haptics,
                       const Clock &clock, std::optional<TasbihCategory> editing = std::nullopt,
                       QObject *parent = nullptr);

    QString title() const override;
    QString mainLabel() const override;
    QString route() const override { return QStringLiteral("TasbihCategoryDialog"); }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    static QList<TasbihIconChoice> iconChoices() { return tasbihIconChoices(); }
    int iconIndex() const { return tasbihIconIndex(m_icon); }
    QString icon() const { return m_icon; }
    QString nameError() const { return m_nameError; }

    void setName(const QString &value) { assign(m_name, value); }
    void setDescription(const QString &value) { assign(m_description, value); }
    void setIconIndex(int index);

protected:
    bool validate() override;
    QCoro::Task<> write() override;
    QString errorPrefix() const override;

private:
    std::optional<TasbihCategory> m_editing;
    QString m_name;
    QString m_description;
    QString m_icon = tasbihIconChoices().first().key;
    QString m_nameError;
};
