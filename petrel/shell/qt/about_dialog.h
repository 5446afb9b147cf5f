// The About box: the program's name, what it is, and its version.
#pragma once

#include <QDialog>

namespace petrel {

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr const char *kVersion = "1.0";

    explicit AboutDialog(QWidget *parent = nullptr);
};

}  // namespace petrel
