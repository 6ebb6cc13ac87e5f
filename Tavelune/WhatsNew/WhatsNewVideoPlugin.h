#pragma once

#include <QtPlugin>

#include <functional>

class QWidget;

namespace Tavelune {

// The film player of What's New, in a library of its own so that the program
// loads Qt Multimedia only when a film is opened.
class WhatsNewVideoPlugin
{
public:
    virtual ~WhatsNewVideoPlugin() = default;
    // A view that plays the film file `path` from start, looping, with its sound and
    // without controls, while it is shown. `onSize` hears the film's natural
    // size once known; `onError` when it cannot be played.
    virtual QWidget *makePlayer(const QString &path, std::function<void(QSize)> onSize,
        std::function<void()> onError, QWidget *parent)
        = 0;
};

// The plugin beside the program or where it is installed; null when neither loads.
WhatsNewVideoPlugin *whatsNewVideoPlugin();

} // namespace Tavelune

#define Tavelune_WhatsNewVideoPlugin_iid "org.tavelune.WhatsNewVideoPlugin/1"
Q_DECLARE_INTERFACE(Tavelune::WhatsNewVideoPlugin, Tavelune_WhatsNewVideoPlugin_iid)
