/*
 * Holds a document's path, title, modified flag and list of views, and emits a signal only when
 * one of the first three really changes. Views are held by guarded pointers and not owned; when
 * the list becomes empty, the document announces it.
 */
#include "platform/qt/document.h"

#include <QFileInfo>

namespace platform {

Document::Document(QObject *parent) : QObject(parent) {}

Document::~Document() = default;

void Document::setPath(const QString &path)
{
    if (path_ != path) {
        path_ = path;
        emit pathChanged(path_);
    }
    // Runs even for an unchanged path, so a title set by hand gives way to the file name.
    setTitle(QFileInfo(path).fileName());
}

void Document::setTitle(const QString &title)
{
    if (title_ == title)
        return;
    title_ = title;
    emit titleChanged(title_);
}

void Document::setModified(bool modified)
{
    if (modified_ == modified)
        return;
    modified_ = modified;
    emit modifiedChanged(modified_);
}

bool Document::openDocument(const QString &) { return true; }

bool Document::saveDocument(const QString &) { return true; }

void Document::addView(QWidget *view)
{
    if (view == nullptr || views_.contains(view))
        return;
    views_.append(view);
    connect(view, &QObject::destroyed, this, [this, view] { removeView(view); });
}

void Document::removeView(QWidget *view)
{
    // The view may be half destroyed: compare pointers only.
    const qsizetype before = views_.size();
    // QPointers are cleared before destroyed is emitted, so a dying view is caught by the null
    // test, and a living one by the comparison.
    views_.removeIf([view](const QPointer<QWidget> &v) { return v.isNull() || v.data() == view; });
    // Silent if the list was already empty.
    if (before > 0 && views_.isEmpty())
        emit lastViewClosed();
}

QList<QWidget *> Document::views() const
{
    QList<QWidget *> live;
    for (const QPointer<QWidget> &v : views_)
        if (!v.isNull())
            live.append(v.data());
    return live;
}

QWidget *Document::firstView() const
{
    for (const QPointer<QWidget> &v : views_)
        if (!v.isNull())
            return v.data();
    return nullptr;
}

}  // namespace platform
