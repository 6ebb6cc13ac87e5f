#pragma once

#include "Tavelune/WhatsNew/ReleaseNotes.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace Tavelune {

// The What's New window's content: the program's icon, title and version, the
// releases newest first in a scrolling list, and a footer with the
// feature-request and close buttons. Return presses the close button.
class WhatsNewView final : public QWidget
{
public:
    WhatsNewView(QList<Release> releases, QString currentVersion, std::function<void()> onDismiss,
        QWidget *parent = nullptr);

    QPushButton &closeButton() const { return *m_close; }
    QPushButton &featureRequestButton() const { return *m_feature; }
    int releaseDividerCount() const { return m_releaseDividers; }

private:
    QPushButton *m_feature;
    QPushButton *m_close;
    int m_releaseDividers = 0;
};

} // namespace Tavelune
