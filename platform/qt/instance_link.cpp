/*
 * Passes file paths from a newly started program to one already running, over a local socket named
 * after the program and the user id. handOver is the sending end: it connects, writes one UTF-8
 * path to a line and disconnects. listen and accept are the receiving end: bytes gather for each
 * connection until the sender disconnects, which marks the end of the request, and then the paths
 * go to open_.
 */
#include "platform/qt/instance_link.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#include <memory>
#include <unistd.h>

namespace platform {

namespace {

// Milliseconds. The three waits in handOver can add up to 1000 + 5000 + 5000, or 11 seconds, and
// they block the caller.
constexpr int ConnectMs = 1000;
constexpr int TransferMs = 5000;
// Far more than any list of files the desktop passes, and still a bound.
constexpr qint64 MaxRequestBytes = 1 << 20;

// Paths are made absolute on this side because the receiver may have another working directory:
// "../a.asm" sent from /work/src becomes "/work/a.asm".
QByteArray encode(const QStringList &paths)
{
    QByteArray bytes;
    for (const QString &path : paths)
        bytes += QDir::cleanPath(QDir::current().absoluteFilePath(path)).toUtf8() + '\n';
    return bytes;
}

}  // namespace

InstanceLink::InstanceLink(QString program, Open open, QObject *parent)
    : QObject(parent), program_(std::move(program)), open_(std::move(open))
{
}

InstanceLink::~InstanceLink() = default;

QString InstanceLink::serverName(const QString &program)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // The user id keeps users apart where the folder is the shared temporary one.
    return folder + QStringLiteral("/%1-%2.socket").arg(program).arg(::getuid());
}

bool InstanceLink::handOver(const QString &program, const QStringList &paths)
{
    QLocalSocket socket;
    socket.connectToServer(serverName(program));
    if (!socket.waitForConnected(ConnectMs))
        return false;
    socket.write(encode(paths));
    if (!socket.waitForBytesWritten(TransferMs))
        return false;
    socket.disconnectFromServer();
    // The disconnect may already be complete, and then there is nothing to wait for.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(TransferMs);
    return true;
}

bool InstanceLink::listen()
{
    {
        // A live instance keeps its socket; a stale one is removed.
        QLocalSocket probe;
        // To a live instance this probe is a request with no bytes, so its open_ is not called.
        probe.connectToServer(serverName(program_));
        if (probe.waitForConnected(ConnectMs))
            return false;
    }
    QLocalServer::removeServer(serverName(program_));
    server_ = new QLocalServer(this);
    // Applied when the server starts to listen, so it has to be set first.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverName(program_))) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &InstanceLink::accept);
    return true;
}

bool InstanceLink::isListening() const { return server_ != nullptr && server_->isListening(); }

void InstanceLink::accept()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        // Shared by both handlers of this connection, so it lives as long as they do.
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, received] {
            received->append(socket->readAll());
            // Aborting leads to the disconnected handler, where the size test drops the whole
            // request.
            if (received->size() > MaxRequestBytes)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, received] {
            received->append(socket->readAll());
            QStringList paths;
            if (received->size() <= MaxRequestBytes)
                for (const QByteArray &line : received->split('\n'))
                    if (!line.isEmpty())
                        paths.append(QString::fromUtf8(line));
            // The socket is still emitting its signal here, so it cannot be deleted at once.
            socket->deleteLater();
            if (!paths.isEmpty() && open_)
                open_(paths);
        });
    }
}

void bringToFront(QWidget &window)
{
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    window.activateWindow();
}

}  // namespace platform
