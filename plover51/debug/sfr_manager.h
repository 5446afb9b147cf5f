#pragma once
// The SFR bar: the tabs "SFR" (the chip's registers from the SFR
// definition file) and "Watch" (the watches in force), and what the
// debugger asks of them when the target runs and stops.

#include "plover51/debug/memval.h"

#include <QWidget>

#include <string>

class QTabWidget;

namespace plover51 {

class ZSfrTree;
class ZValueListTree;
class ZWatchTree;

class ZSfrManager : public QWidget {
    Q_OBJECT
public:
    // Reads the application's SFR list from the file.
    ZSfrManager(MemoryPages *pages, const std::string &sfrFile, QWidget *parent = nullptr);
    // Empties the application's SFR list.
    ~ZSfrManager() override;

    ZSfrTree *sfrTree() const { return sfrTree_; }
    ZWatchTree *watchTree() const { return watchTree_; }
    QTabWidget *tabs() const { return tabs_; }
    ZValueListTree *ActiveList() const;
    const std::string &sfrFile() const { return sfrFile_; }

    // Another file: the SFR list is read again from it.
    void SetSfrFile(const std::string &path);
    // Both lists rebuild themselves (in DEBUG mode).
    void Refresh();
    void MarkStale();
    // The active list read and shown, while the bar is visible.
    void LoadActive();
    void ShowActive();

    // Show Addresses and Show Previous Value switch the active list's
    // columns; every other command goes to the active list.
    bool OnCommand(int id);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Opened during a session, the bar reads what it shows from the chip.
    void showEvent(QShowEvent *event) override;

private:
    void loadSfrList();
    void onTabChanged();

    MemoryPages *pages_;
    std::string sfrFile_;
    QTabWidget *tabs_;
    ZSfrTree *sfrTree_;
    ZWatchTree *watchTree_;
};

}  // namespace plover51
