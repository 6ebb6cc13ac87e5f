#pragma once

#include <QWidget>

class QPushButton;

namespace Tavelune {

class PreludeBackButton;
class PreludePageIndicator;

// The onboarding's bottom bar, 34 points high: the back button, which Escape
// presses (its place kept empty on the first page), the primary button at the
// trailing end, which Return presses while it is enabled, and the page dots
// centred over the bar.
class PreludeActionRow final : public QWidget
{
    Q_OBJECT
public:
    explicit PreludeActionRow(int pageCount, QWidget *parent = nullptr);

    void show(int currentIndex, bool hasBack, const QString &primaryTitle);
    void setPrimaryEnabled(bool enabled);

    PreludeBackButton &backButton() const { return *m_back; }
    QPushButton &primaryButton() const { return *m_primary; }
    PreludePageIndicator &indicator() const { return *m_indicator; }

Q_SIGNALS:
    void backClicked();
    void primaryClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    PreludeBackButton *m_back;
    QPushButton *m_primary;
    PreludePageIndicator *m_indicator;
};

} // namespace Tavelune
