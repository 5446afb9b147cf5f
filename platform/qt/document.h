#pragma once
// A document of a program: it owns its data, knows its path, title and
// modified state, and tells its views when it changes. Views observe it
// through its signals; they do not reach into each other.
//
// Programs derive from it and fill in the steps (new, open, save, the
// question before closing). The DocumentManager owns every document.

#include "platform/qt/export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {

class DocumentTemplate;

class PLATFORM_QT_API Document : public QObject {
    Q_OBJECT
public:
    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    DocumentTemplate *docTemplate() const { return template_; }

    const QString &path() const { return path_; }
    // Also makes the file name the title.
    void setPath(const QString &path);
    const QString &title() const { return title_; }
    void setTitle(const QString &title);

    bool isModified() const { return modified_; }
    void setModified(bool modified);

    // The program's steps; each gives false when it fails.
    virtual bool newDocument() { return true; }
    virtual bool openDocument(const QString &path);
    virtual bool saveDocument(const QString &path);
    // Asked before the document closes (the save question); false keeps it.
    virtual bool canClose() { return true; }

    // Views show the document; one that is destroyed leaves the list. When
    // the last one goes, lastViewClosed is emitted.
    void addView(QWidget *view);
    void removeView(QWidget *view);
    QList<QWidget *> views() const;
    QWidget *firstView() const;

    // Tells every view that the document changed (hint: what changed).
    void updateAllViews(QObject *sender = nullptr, int hint = 0) { emit changed(sender, hint); }

signals:
    void changed(QObject *sender, int hint);
    void modifiedChanged(bool modified);
    void pathChanged(const QString &path);
    void titleChanged(const QString &title);
    void lastViewClosed();

private:
    friend class DocumentManager;

    DocumentTemplate *template_ = nullptr;
    QString path_;
    QString title_;
    bool modified_ = false;
    QList<QPointer<QWidget>> views_;
};

}  // namespace platform
