#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace Tavelune {

// The icon's pose at `seconds` into one wiggle run: it rests for 0.45 s, then
// swings with a decaying angle while it grows by 7 % and settles back.
struct WigglePose
{
    double angle = 0; // degrees
    double scale = 1;
    static WigglePose at(double seconds);
    static constexpr double duration = 1.28;
};

// A card for the maker's other program, Pelmo Type: a heading with a close
// button, the icon (which wiggles once each time it comes on screen, unless
// reduce motion is on), its name, pitch and free-to-try line, and a button
// that opens its page. It stores nothing: the creator decides what closing does.
class PromoCard final : public QWidget
{
public:
    explicit PromoCard(std::function<void()> onClose, QWidget *parent = nullptr);

    QAbstractButton &closeButton() const { return *m_close; }
    int wiggleRuns() const { return m_wiggleRuns; }
    const WigglePose &pose() const { return m_pose; }
    // The other program's page; empty when the build has none, and then no button shows.
    static QUrl page();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QAbstractButton *m_close;
    QWidget *m_icon;
    QVariantAnimation m_wiggle;
    WigglePose m_pose;
    int m_wiggleRuns = 0;
};

} // namespace Tavelune
