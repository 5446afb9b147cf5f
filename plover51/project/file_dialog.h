#pragma once
// The program's file dialog: a title, an initial folder, a filter in the
// "name|*.ext|...||" form with the index of the one shown, open or save.
// It never changes the current folder, and it centres itself on its
// parent when shown.

#include <QFileDialog>

namespace plover51 {

class ZFileDialog : public QFileDialog {
    Q_OBJECT
public:
    ZFileDialog(const QString &title, bool open, const QString &defaultExtension, const QString &fileName,
                const QString &initialDirectory, const QString &filter, int filterIndex, QWidget *parent = nullptr);

    // "Project Files (*.zpr)|*.zpr|All Files (*.*)|*.*||" as name filters:
    // "Project Files (*.zpr)", "All Files (*.*)".
    static QStringList NameFilters(const QString &filter);

protected:
    void showEvent(QShowEvent *event) override;
};

}  // namespace plover51
