#include "ui/core/frame_value.h"

void FrameValue::setSource(double source)
{
    if (source == m_source && m_ready)
        return;
    m_source = source;
    emit sourceChanged();
    // The window polishes its items before it draws, after the bindings of
    // the change have all run.
    polish();
}

void FrameValue::updatePolish()
{
    if (m_ready && m_value == m_source)
        return;
    m_value = m_source;
    m_ready = true;
    emit valueChanged();
}

#include "moc_frame_value.cpp"
