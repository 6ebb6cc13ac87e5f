#pragma once

#include <QWidget>

namespace MoreUI {

// Wraps a page's content and says whether the user may go on from the page.
// Where several are nested in one page, the last one found decides; a page
// holding none never blocks.
class PreludePage final : public QWidget
{
    Q_OBJECT
public:
    PreludePage(bool canProceed, QWidget *content, QWidget *parent = nullptr);

    bool canProceed() const { return m_canProceed; }
    void setCanProceed(bool canProceed);

    // What the pages inside `page` (itself included) say; true when none does.
    static bool canProceedKey(const QWidget *page);

signals:
    void canProceedChanged(bool canProceed);

private:
    bool m_canProceed;
};

} // namespace MoreUI
