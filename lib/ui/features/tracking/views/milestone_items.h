#pragma once

#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class MilestoneModel;

// Placed once in the home screen's layout; draws nothing. When it appears
// it asks for the milestone dialog, and going away during the pause
// before the dialog means no dialog.
class MilestoneCelebration : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MilestoneCelebration(QQuickItem *parent = nullptr);
    ~MilestoneCelebration() override;

    void componentComplete() override;

private:
    MilestoneModel *m_model = nullptr;
};

// The dialog header's forty stars, the same on every paint.
class StarsPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit StarsPainter(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
};
