#pragma once
// The About box: the program's name and version, a notice, the components
// and two icons; a click on the left icon shows the build date, on the
// right one the build identification.

#include <QDialog>

namespace plover51 {

class ZAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit ZAboutDlg(QWidget *parent = nullptr);
};

}  // namespace plover51
