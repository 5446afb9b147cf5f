#pragma once
// The Output bar: two read-only panes on tabs, "Build" and "Find in Files",
// on the editor control, with the settings of "Editor\Default Files".

#include "platform/messages.h"
#include "plover51/output/pane_lines.h"

#include <QWidget>
#include <Qsci/qsciscintilla.h>

#include <functional>
#include <string_view>

class QTabWidget;

namespace plover51 {

class ZSyntaxLexer;

// A read-only output pane. Appending leaves every other window's caret
// where it is; the pane's own caret reports to the status bar while the
// pane has the focus.
class ZOutputEdit : public QsciScintilla {
    Q_OBJECT
public:
    explicit ZOutputEdit(int id, QWidget *parent = nullptr);
    ~ZOutputEdit() override;

    void AppendText(std::string_view text);
    void AppendChar(char ch);
    virtual void Clear();
    // The pane's window for the messages it takes; none without a router.
    platform::WindowHandle handle() const { return handle_; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // The text of the double-clicked line; the line is selected.
    virtual void OnLineDoubleClicked(const QString &) {}
    virtual std::intptr_t onMessage(const platform::Message &) { return 0; }
    void addClearWindow(QMenu &menu);

private:
    ZSyntaxLexer *lexer_ = nullptr;
    platform::WindowHandle handle_ = platform::NoWindow;
};

// The Build pane: build messages and error listings. It empties the
// toolchain's output queues on 1328, and a double-click on an error line
// names the file and line to go to.
class BuildWnd : public ZOutputEdit {
    Q_OBJECT
public:
    explicit BuildWnd(QWidget *parent = nullptr);
    // The last double-clicked entry, and who is told of it.
    const BuildPaneEntry &lastEntry() const { return entry_; }
    void SetBuildPaneNotify(platform::WindowHandle window, unsigned message);

protected:
    void OnLineDoubleClicked(const QString &line) override;
    std::intptr_t onMessage(const platform::Message &message) override;

private:
    BuildPaneEntry entry_;
    platform::WindowHandle notify_ = platform::NoWindow;
    unsigned notifyMessage_ = 0;
};

// The Find in Files pane: the search's lines. Its double-click and its
// Stop menu are given by whoever runs the search.
class FindInFilesWnd : public ZOutputEdit {
    Q_OBJECT
public:
    explicit FindInFilesWnd(QWidget *parent = nullptr);
    std::function<void(const QString &line)> onDoubleClick;
    // Set once a search has run: the right button then offers Stop.
    std::function<void(QMenu &menu)> searchMenu;

protected:
    void OnLineDoubleClicked(const QString &line) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

class ZOutputManager : public QWidget {
    Q_OBJECT
public:
    explicit ZOutputManager(QWidget *parent = nullptr);
    BuildWnd *buildPane() const { return build_; }
    FindInFilesWnd *findPane() const { return find_; }
    // For 0 <= i < the number of tabs.
    void ActivatePane(int i);
    ZOutputEdit *GetActivePane() const;
    // Clear Window on the bar: the pane of the active tab only.
    void ClearActivePane();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QTabWidget *tabs_ = nullptr;
    BuildWnd *build_ = nullptr;
    FindInFilesWnd *find_ = nullptr;
};

}  // namespace plover51
