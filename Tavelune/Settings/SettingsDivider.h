#pragma once

#include <QWidget>

namespace Tavelune {

// The hairline between two settings rows: the separator colour at half
// opacity, starting 8 points in from the leading edge.
class SettingsDivider final : public QWidget
{
    Q_OBJECT
public:
    // `inset` 0 draws it across the whole width (the help footnote's line).
    explicit SettingsDivider(QWidget *parent = nullptr, int inset = 8);

    QSize sizeHint() const override { return { 0, 1 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_inset;
};

} // namespace Tavelune
