#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/features/home_widgets/view_models/widget_config_tables.h"

// The choices of one selector, with the one whose id is exactly the edited
// option's value marked (none when the value is not among them). A tap on
// a choice asks for its id, also when it is already the marked one.
class WidgetConfigOptionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The widget configuration model owns it")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles {
        OptionIdRole = Qt::UserRole + 1,
        LabelRole,
        DescriptionRole,
        IconRole,
        ColorRole,
        SampleBackgroundRole,
        SelectedRole,
    };

    WidgetConfigOptionListModel(QList<WidgetConfigOption> options, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_options.size()); }

    void setOptions(QList<WidgetConfigOption> options);
    void setCurrent(const QString &value);
    // The marked row, or -1.
    int selectedRow() const;

    Q_INVOKABLE void choose(int row);

signals:
    void chosen(const QString &id);
    void countChanged();

private:
    QList<WidgetConfigOption> m_options;
    QString m_current;
};
