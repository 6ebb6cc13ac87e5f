/*
 * Declares the Qt plugin that supplies film players through the WhatsNewVideoPlugin interface;
 * Q_INTERFACES lets qobject_cast find that interface on the loaded object.
 */
#pragma once

#include "Tavelune/WhatsNew/WhatsNewVideoPlugin.h"

#include <QObject>

namespace Tavelune {

class LoopingFilmPlugin final : public QObject, public WhatsNewVideoPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID Tavelune_WhatsNewVideoPlugin_iid)
    Q_INTERFACES(Tavelune::WhatsNewVideoPlugin)
public:
    QWidget *makePlayer(const QString &path, std::function<void(QSize)> onSize, std::function<void()> onError,
        QWidget *parent) override;
};

} // namespace Tavelune
