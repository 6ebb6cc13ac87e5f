#pragma once

#include <QUrl>
#include <QWidget>

#include <vector>

class QPushButton;

namespace Tavelune {

class SingletonWindow;

// One link button of the credits: its text, symbol and page; the tool tip is the page's address.
struct AttributionLink
{
    QString title;
    QString systemImage;
    QUrl url;
};

// The credits: the outside service whose terms the music page relies on, and
// the open-source works the program is built on with their licences (read
// from the credits file), each with buttons that open their pages, and OK.
class ThirdPartyComponentsView final : public QWidget
{
    Q_OBJECT
public:
    explicit ThirdPartyComponentsView(QWidget *parent = nullptr);

    // The open-source works' buttons from the credits file: one per work,
    // then one per licence, each licence once.
    static std::vector<AttributionLink> openSourceLinks(const QByteArray &creditsJson);

    QPushButton &okButton() const { return *m_ok; }

private:
    QPushButton *m_ok;
};

// The one credits window: built on the first call, brought to the front on later ones.
SingletonWindow &thirdPartyComponentsWindow();
void showThirdPartyComponentsWindow();

} // namespace Tavelune
