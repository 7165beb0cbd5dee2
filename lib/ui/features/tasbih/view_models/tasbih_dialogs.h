#pragma once

#include <QString>

#include <optional>

#include <QCoroTask>

class TasbihForm;

// The management screen's dialogs, as the phone shows them.
class TasbihDialogs {
public:
    virtual ~TasbihDialogs() = default;
    // True for "Delete", false for "Cancel", none when dismissed.
    virtual QCoro::Task<std::optional<bool>> confirm(QString title, QString message) = 0;
    // Shows the form's dialog until it closes; true when it closed saved.
    virtual QCoro::Task<bool> openForm(TasbihForm *form) = 0;
};

// Over the phone navigator: the routes "TasbihConfirmDialog",
// "TasbihItemDialog" and "TasbihCategoryDialog", each given its form (or
// texts) as the dialog's properties.
class PhoneTasbihDialogs : public TasbihDialogs {
public:
    QCoro::Task<std::optional<bool>> confirm(QString title, QString message) override;
    QCoro::Task<bool> openForm(TasbihForm *form) override;
};
