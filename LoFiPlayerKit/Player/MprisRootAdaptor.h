#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace LoFiPlayerKit {

// The MPRIS root interface of the media-key service: the player names itself
// and can neither be raised nor quit from the desktop's controls.
class MprisRootAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    explicit MprisRootAdaptor(QObject *service);

    bool canQuit() const { return false; }
    bool canRaise() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Tavelune"); }
    QString desktopEntry() const { return QStringLiteral("org.tavelune.Tavelune"); }
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public Q_SLOTS:
    // Answered and ignored, as CanRaise and CanQuit announce.
    void Raise() { }
    void Quit() { }
};

} // namespace LoFiPlayerKit
