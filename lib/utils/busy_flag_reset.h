#pragma once

#include <QPointer>

// Clears a model's busy flag when the work it marks ends, however it ends (an
// exception included), so the screen never stays refusing input; a model
// already gone is left alone. The model notifies through its changed signal.
template <typename Model>
class BusyFlagReset {
public:
    BusyFlagReset(Model *model, bool Model::*flag) : m_model(model), m_flag(flag) {}
    BusyFlagReset(const BusyFlagReset &) = delete;
    BusyFlagReset &operator=(const BusyFlagReset &) = delete;
    ~BusyFlagReset()
    {
        if (m_model && (m_model.data()->*m_flag)) {
            m_model.data()->*m_flag = false;
            emit m_model->changed();
        }
    }

private:
    QPointer<Model> m_model;
    bool Model::*m_flag;
};
