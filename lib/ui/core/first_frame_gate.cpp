/*
 * Turns the FirstFrame::after callback into a property change that QML bindings can follow.
 */
#include "ui/core/first_frame_gate.h"

#include "utils/first_frame.h"

FirstFrameGate::FirstFrameGate(QObject *parent) : QObject(parent)
{
    FirstFrame::after(this, [this]() {
        m_passed = true;
        emit passedChanged();
    });
}

#include "moc_first_frame_gate.cpp"
