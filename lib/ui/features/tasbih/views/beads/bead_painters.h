#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/features/tasbih/views/beads/bead_material.h"

class QPainter;

// What the bead string's picture is drawn from.
struct BeadStringState {
    qint64 count = 0;
    qreal progress = 0;
    bool isAnimating = false;
    BeadLook look;
    QColor stringColor;
};

// Whether the picture must be drawn again for a new state: only the count,
// the run's progress, whether a bead moves, the primary colour and the
// material decide. A NaN progress on either side counts as a change.
bool beadStringNeedsRepaint(const BeadStringState &before, const BeadStringState &after);

// The string and its beads over an area of size (nothing for an empty one).
void paintBeadString(QPainter &painter, QSizeF size, const BeadStringState &state);
// One bead filling a thumbnail: centred 3 % of the height above the middle,
// spanning 86 % of the width.
void paintBeadThumbnail(QPainter &painter, QSizeF size, const BeadLook &look);

// The counter's string of beads, repainted only when its picture changes.
class RealTasbihPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 count READ count WRITE setCount NOTIFY stateChanged)
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY stateChanged)
    Q_PROPERTY(bool isAnimating READ isAnimating WRITE setIsAnimating NOTIFY stateChanged)
    Q_PROPERTY(QColor primary READ primary WRITE setPrimary NOTIFY stateChanged)
    Q_PROPERTY(QColor secondary READ secondary WRITE setSecondary NOTIFY stateChanged)
    Q_PROPERTY(QColor highlight READ highlight WRITE setHighlight NOTIFY stateChanged)
    Q_PROPERTY(QColor stringColor READ stringColor WRITE setStringColor NOTIFY stateChanged)
    Q_PROPERTY(QString beadType READ beadType WRITE setBeadType NOTIFY stateChanged)

public:
    explicit RealTasbihPainter(QQuickItem *parent = nullptr);

    qint64 count() const { return m_state.count; }
    qreal progress() const { return m_state.progress; }
    bool isAnimating() const { return m_state.isAnimating; }
    QColor primary() const { return m_state.look.primary; }
    QColor secondary() const { return m_state.look.secondary; }
    QColor highlight() const { return m_state.look.highlight; }
    QColor stringColor() const { return m_state.stringColor; }
    QString beadType() const { return m_state.look.beadType; }
    void setCount(qint64 count);
    void setProgress(qreal progress);
    void setIsAnimating(bool animating);
    void setPrimary(const QColor &colour);
    void setSecondary(const QColor &colour);
    void setHighlight(const QColor &colour);
    void setStringColor(const QColor &colour);
    void setBeadType(const QString &type);

    const BeadStringState &state() const { return m_state; }
    // How many times a change asked for a new picture.
    int repaintRequests() const { return m_repaintRequests; }

    void paint(QPainter *painter) override;

signals:
    void stateChanged();

private:
    void apply(const BeadStringState &next);
    template <typename Edit>
    void change(Edit edit)
    {
        BeadStringState next = m_state;
        edit(next);
        apply(next);
    }

    BeadStringState m_state;
    int m_repaintRequests = 0;
};

// One bead of a style, as the style picker shows it.
class BeadThumbnailPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString beadType READ beadType WRITE setBeadType NOTIFY lookChanged)
    Q_PROPERTY(QColor primary READ primary WRITE setPrimary NOTIFY lookChanged)
    Q_PROPERTY(QColor secondary READ secondary WRITE setSecondary NOTIFY lookChanged)
    Q_PROPERTY(QColor highlight READ highlight WRITE setHighlight NOTIFY lookChanged)

public:
    explicit BeadThumbnailPainter(QQuickItem *parent = nullptr);

    QString beadType() const { return m_look.beadType; }
    QColor primary() const { return m_look.primary; }
    QColor secondary() const { return m_look.secondary; }
    QColor highlight() const { return m_look.highlight; }
    void setBeadType(const QString &type);
    void setPrimary(const QColor &colour);
    void setSecondary(const QColor &colour);
    void setHighlight(const QColor &colour);

    void paint(QPainter *painter) override;

signals:
    void lookChanged();

private:
    void apply(const BeadLook &next);
    template <typename Edit>
    void change(Edit edit)
    {
        BeadLook next = m_look;
        edit(next);
        apply(next);
    }

    BeadLook m_look;
};
