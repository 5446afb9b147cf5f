#pragma once
// How files opened from the desktop reach the IDE. The desktop starts the
// program with --open and the files; when an instance already runs, the
// files go to it over a local socket that only this user can reach, and
// the new start ends. The first instance listens.

#include <QObject>
#include <QStringList>

#include <functional>

class QLocalServer;

namespace plover51 {

class InstanceLink : public QObject {
    Q_OBJECT
public:
    using Open = std::function<void(const QStringList &paths)>;

    explicit InstanceLink(Open open, QObject *parent = nullptr);
    ~InstanceLink() override;

    // Listens unless another instance does; false when it cannot.
    bool listen();
    bool isListening() const;

    // Hands the files to a running instance; false when none takes them.
    static bool handOver(const QStringList &paths);
    // The socket: in the user's runtime folder.
    static QString serverName();

private:
    void accept();

    Open open_;
    QLocalServer *server_ = nullptr;
};

}  // namespace plover51
