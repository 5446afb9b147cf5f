#pragma once
// How files opened from the desktop reach a program that already runs. The
// desktop starts the program with --open and the files; when an instance
// already runs, the files go to it over a local socket that only this user
// can reach, and the new start ends. The first instance listens.
//
//     platform::InstanceLink link(QStringLiteral("petrel"), [](const QStringList &paths) { ... });
//     link.listen();
//     ...
//     if (platform::InstanceLink::handOver(QStringLiteral("petrel"), files))
//         return 0;  // the running instance has them

#include "platform/qt/export.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QLocalServer;
class QWidget;

namespace platform {

class PLATFORM_QT_API InstanceLink : public QObject {
    Q_OBJECT
public:
    using Open = std::function<void(const QStringList &paths)>;

    // program: the name both ends agree on, one socket per program.
    InstanceLink(QString program, Open open, QObject *parent = nullptr);
    ~InstanceLink() override;

    // Listens unless another instance does; false when it cannot.
    bool listen();
    bool isListening() const;

    // Hands the files, as absolute paths, to a running instance; false when
    // none takes them.
    static bool handOver(const QString &program, const QStringList &paths);
    // The socket: in the user's runtime folder.
    static QString serverName(const QString &program);

private:
    void accept();

    QString program_;
    Open open_;
    QLocalServer *server_ = nullptr;
};

// The window that takes files from the desktop comes to the front.
PLATFORM_QT_API void bringToFront(QWidget &window);

}  // namespace platform
