// The source documents and views as the shell uses them. The editor plugs
// in through this; without it the source template makes no documents.
#pragma once

#include "platform/qt/document.h"

#include <QPoint>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace petrel {

class SourceEditor {
public:
    virtual ~SourceEditor();

    virtual std::unique_ptr<platform::Document> CreateDocument() = 0;
    virtual QWidget *CreateView(platform::Document &document) = 0;
    virtual bool IsSourceView(const QWidget *view) const = 0;

    // The view's own commands, which the program routes to the active
    // source view.
    virtual bool HandlesCommand(int id) const = 0;
    virtual bool IsCommandEnabled(QWidget *view, int id) const = 0;
    virtual void RunCommand(QWidget *view, int id) = 0;

    // The active view shows its caret and gives the main window its title.
    virtual void SetActive(QWidget *view, bool active) = 0;
    // Every view's refresh.
    virtual void Update(QWidget *view) = 0;
    // The line in sight with the caret at its start (from 0).
    virtual void ScrollToLine(QWidget *view, int line) = 0;
    // One move of the selection auto-scroll; false when no mouse selection
    // goes on. waiting: only tell, do not move.
    virtual bool AutoScroll(QWidget *view, bool waiting) = 0;
    // The caret's column (x) and line (y), from 0.
    virtual QPoint Caret(const QWidget *view) const = 0;
    // The word at the caret, for F1.
    virtual std::string WordAtCaret(const QWidget *view) const = 0;
    virtual bool OverwriteMode() const = 0;
    // The save dialog of a source; empty on Cancel.
    virtual QString AskSavePath(QWidget *parent) = 0;
};

}  // namespace petrel
