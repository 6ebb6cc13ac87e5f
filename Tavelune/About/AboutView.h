#pragma once

#include "Vodoziriru/System/Bundle.h"

#include <QWidget>

class QAbstractButton;
class QLabel;

namespace Tavelune {

// What the About window shows: the icon, the name, version and build, where
// this build comes from, who made it, the web site and support mail buttons,
// and the privacy and terms links. Its size follows its texts.
class AboutView final : public QWidget
{
    Q_OBJECT
public:
    // The two letters naming how this build is handed out: built from the sources.
    static constexpr auto distributionChannel = "SB";

    explicit AboutView(
        const Vodoziriru::Bundle &bundle = Vodoziriru::Bundle::main(), QWidget *parent = nullptr);

    // "<short version> (<build>)".
    static QString versionText(const Vodoziriru::Bundle &bundle);

    QLabel &versionLabel() const { return *m_version; }
    QAbstractButton &websiteButton() const { return *m_website; }
    QAbstractButton &mailButton() const { return *m_mail; }

private:
    QLabel *m_version;
    QAbstractButton *m_website;
    QAbstractButton *m_mail;
};

} // namespace Tavelune
