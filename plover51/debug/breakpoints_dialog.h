#pragma once
// The Breakpoints dialog (Edit Breakpoints): one row per breakpoint of the
// list in force, with its file, line, the code on that line and its folder;
// rows can be sorted, opened in the editor and deleted.

#include <QDialog>

#include <functional>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace plover51 {

class Breakpoints;
class CBreakpoint;

class CBreakpointsDlg : public QDialog {
    Q_OBJECT
public:
    enum Column { FileColumn, LineColumn, CodeColumn, PathColumn };
    // openAtLine opens the file and moves its first view to the line.
    CBreakpointsDlg(Breakpoints &breakpoints, std::function<std::string(const std::string &, int)> lineText,
                    std::function<bool(const std::string &, int)> openAtLine, QWidget *parent = nullptr);

    QTreeWidget *list() const { return list_; }
    // The breakpoint of a row, or null.
    CBreakpoint *breakpointOf(int row) const;
    void sortBy(int column);
    void OnEditCode();
    void OnDelete();
    void OnDeleteAll();

protected:
    void done(int result) override;

private:
    void fill();

    Breakpoints &breakpoints_;
    std::function<std::string(const std::string &, int)> lineText_;
    std::function<bool(const std::string &, int)> openAtLine_;
    QTreeWidget *list_;
};

}  // namespace plover51
