#pragma once

#include <QObject>

// The desktop Today view: today's prayers, the next prayer and its countdown.
class TodayViewModel : public QObject {
    Q_OBJECT
public:
    explicit TodayViewModel(QObject *parent = nullptr) : QObject(parent) {}

    // (Re)builds today's schedule; failures become the model's error state.
    virtual void load() {}
};
