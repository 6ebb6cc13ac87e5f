#pragma once

#include <QObject>

namespace MoreUI {

// The desktop's accessibility wishes that views follow: reduce motion,
// increased contrast, differentiate without colour and reduce transparency.
// Qt offers no source for them on Linux desktops, so each starts false and
// changes only through its setter (tests force them there). Views read them
// when they paint and repaint on changed(). Main thread.
class AccessibilityFlags final : public QObject
{
    Q_OBJECT
public:
    static AccessibilityFlags &shared();

    bool reduceMotion() const { return m_reduceMotion; }
    bool increasedContrast() const { return m_increasedContrast; }
    bool differentiateWithoutColor() const { return m_differentiateWithoutColor; }
    bool reduceTransparency() const { return m_reduceTransparency; }

    void setReduceMotion(bool on) { change(m_reduceMotion, on); }
    void setIncreasedContrast(bool on) { change(m_increasedContrast, on); }
    void setDifferentiateWithoutColor(bool on) { change(m_differentiateWithoutColor, on); }
    void setReduceTransparency(bool on) { change(m_reduceTransparency, on); }

signals:
    void changed();

private:
    AccessibilityFlags() = default;
    void change(bool &flag, bool on);

    bool m_reduceMotion = false;
    bool m_increasedContrast = false;
    bool m_differentiateWithoutColor = false;
    bool m_reduceTransparency = false;
};

} // namespace MoreUI
