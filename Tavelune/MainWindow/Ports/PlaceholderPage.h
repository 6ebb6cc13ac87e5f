#pragma once

#include "Tavelune/MainWindow/Ports/BottomPanelPage.h"

#include <QString>

namespace Tavelune {

// Stands where a view of a part of the program that is not built yet will
// be: its title and "not available yet", in the palette's muted colours.
class PlaceholderPage final : public BottomPanelPage
{
public:
    enum class Size { page, inline_ };

    PlaceholderPage(QString titleKey, QWidget *parent, Size size = Size::page);

    void setShown(bool shown) override { m_shown = shown; }
    bool isShown() const { return m_shown; }
    QString text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_titleKey;
    Size m_size;
    bool m_shown = false;
};

} // namespace Tavelune
