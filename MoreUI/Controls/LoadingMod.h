#pragma once

#include "MoreUI/Controls/LoadingView.h"

#include <QPointer>

class QGraphicsBlurEffect;

namespace MoreUI {

// Holds a view that work may be in progress for: while it is, the view is
// disabled and blurred (the blur comes and goes over one second) and a
// spinner scaled by `scale` lies over its centre.
class LoadingMod final : public QWidget
{
    Q_OBJECT
public:
    LoadingMod(QWidget *content, bool inProgress, double scale, QWidget *parent = nullptr);

    bool inProgress() const { return m_inProgress; }
    void setInProgress(bool inProgress);
    QWidget *content() const { return m_content; }
    LoadingView *spinner() const { return m_spinner; }
    // The blur radius on the content now: 5 in progress, 0 otherwise.
    double blurRadius() const { return m_blur.value(); }
    void setAnimationClock(const AnimationClock &clock);

private:
    void showProgress();
    void applyBlur();

    QPointer<QWidget> m_content;
    QGraphicsBlurEffect *m_effect;
    LoadingView *m_spinner;
    AnimatedValue m_blur;
    bool m_inProgress = false;
};

// loadingMod(inProgress:scale:) as one call: wraps `content` (reparenting it).
LoadingMod *loadingMod(QWidget *content, bool inProgress, double scale);

} // namespace MoreUI
