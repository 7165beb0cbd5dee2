#pragma once

#include <QColor>
#include <QString>

#include "ui/core/desktop_palette.h"
#include "widgets/app_kit_enums.h"
#include "widgets/button_base.h"

// What a desktop button looks like in one state: a pure function of its
// inputs and the palette.
struct DesktopButtonLook {
    QColor background;
    QColor foreground;
    QColor border;
    // The background while the pointer is over an enabled button.
    QColor hoverBackground;
    qreal horizontalPadding = 0;
    qreal verticalPadding = 0;
    qreal fontSize = 0;
    qreal opacity = 1;

    static DesktopButtonLook of(AppButtonVariant::Value variant, AppButtonSize::Value size, bool highlighted,
                                bool enabled, bool loading, const DesktopPalette &palette);
    // The background actually shown.
    QColor shownBackground(bool hovered, bool enabled) const { return hovered && enabled ? hoverBackground : background; }
};

// The rules of DesktopButton (DesktopButton.qml draws it): a disabled
// button that is not loading is drawn at half opacity. It only tracks
// whether the pointer is over it.
class DesktopButtonBase : public ButtonBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool highlighted READ highlighted WRITE setHighlighted NOTIFY lookChanged)
    Q_PROPERTY(bool expand READ expand WRITE setExpand NOTIFY lookChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY lookChanged)
    Q_PROPERTY(QColor background READ background NOTIFY lookChanged)
    Q_PROPERTY(QColor foreground READ foreground NOTIFY lookChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY lookChanged)
    Q_PROPERTY(qreal horizontalPadding READ horizontalPadding NOTIFY lookChanged)
    Q_PROPERTY(qreal verticalPadding READ verticalPadding NOTIFY lookChanged)
    Q_PROPERTY(qreal fontSize READ fontSize NOTIFY lookChanged)
    Q_PROPERTY(qreal contentOpacity READ contentOpacity NOTIFY lookChanged)

public:
    explicit DesktopButtonBase(QQuickItem *parent = nullptr);

    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { setLookInput(m_highlighted, highlighted); }
    bool expand() const { return m_expand; }
    void setExpand(bool expand) { setShown(m_expand, expand); }
    bool hovered() const { return m_hovered; }
    // Pointer enter and exit; a disabled button keeps its look.
    void setHovered(bool hovered) { setShown(m_hovered, hovered); }

    QColor background() const { return m_look.shownBackground(m_hovered, isInteractive()); }
    QColor foreground() const { return m_look.foreground; }
    QColor borderColor() const { return m_look.border; }
    qreal horizontalPadding() const { return m_look.horizontalPadding; }
    qreal verticalPadding() const { return m_look.verticalPadding; }
    qreal fontSize() const { return m_look.fontSize; }
    qreal contentOpacity() const { return m_look.opacity; }

protected:
    void recomputeLook() override;
    // Return, Enter or Space press a focused button as a tap does.
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_highlighted = false;
    bool m_expand = false;
    bool m_hovered = false;
    DesktopButtonLook m_look;
};
