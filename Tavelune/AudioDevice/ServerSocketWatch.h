#pragma once

#include <QString>

namespace Tavelune {

// Hears the sound server's socket being made, so that a server started after
// the program is reached at once rather than at the next retry. The socket is
// the one the client library connects to: PULSE_SERVER's first local socket,
// otherwise "pulse/native" in the runtime folder. Its folder may not exist
// yet: the folder above it is watched for it.
class ServerSocketWatch
{
public:
    explicit ServerSocketWatch(const QString &socket = defaultSocket());
    ~ServerSocketWatch();
    ServerSocketWatch(const ServerSocketWatch &) = delete;
    ServerSocketWatch &operator=(const ServerSocketWatch &) = delete;

    // The socket of this environment; empty when the server is not a local
    // socket or its place is unknown.
    static QString defaultSocket();

    // The descriptor to poll for input; -1 when nothing can be watched.
    int descriptor() const { return m_fd; }
    // Reads what the descriptor has: true when the socket may have appeared.
    bool readAppeared();

private:
    void watchFolder();

    QString m_socket;
    QString m_folder;
    int m_fd = -1;
    int m_folderWatch = -1;
    int m_parentWatch = -1;
};

} // namespace Tavelune
