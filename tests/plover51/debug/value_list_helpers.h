#pragma once
// What the GUI tests of the debugger do to the SFR bar as a user would:
// the installation's SFR definition files, a row by its entry's name, a
// double-click on a cell, and the Watch dialog filled in.

#include "platform/qt/gui_test_support.h"
#include "plover51/debug/value_list_tree.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <string>

namespace plover51::test {

// The definition files the build made, into the installation's Include
// folder.
inline void installSfrFiles(const std::string &installFolder)
{
    std::filesystem::create_directories(installFolder + "/Include");
    for (const char *name : {"sfr51.inc", "sfr515.inc"})
        std::filesystem::copy_file(std::string(SUITE_BINARY_DIR) + "/Include/" + name,
                                   installFolder + "/Include/" + name);
}

inline void pumpEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

inline int rowOf(const ZValueListTree &list, const std::string &name)
{
    const std::vector<MEMVAL *> entries = list.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->name() == name)
            return static_cast<int>(i);
    return -1;
}

inline void doubleClick(ZValueListTree &list, int row, int column)
{
    const QRect rect = list.visualRect(list.model()->index(row, column));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    pumpEvents();
}

// Fills the Watch dialog when it comes up and presses OK, then Cancel
// should OK be refused.
inline void fillWatchDialog(const QString &name, const QString &address, int spaceButton, int widthButton)
{
    guitest::onNextModal([=](QWidget *modal) {
        modal->findChild<QLineEdit *>(QStringLiteral("1000"))->setText(name);
        modal->findChild<QLineEdit *>(QStringLiteral("1001"))->setText(address);
        modal->findChild<QRadioButton *>(QString::number(spaceButton))->setChecked(true);
        modal->findChild<QRadioButton *>(QString::number(widthButton))->setChecked(true);
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
        if (modal->isVisible())
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("2")), Qt::LeftButton);
    });
}

}  // namespace plover51::test
