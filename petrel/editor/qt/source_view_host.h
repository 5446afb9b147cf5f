#pragma once
// What a source view needs of the program around it: the simulator session,
// the main window's title, the assembler, the find dialogs, the watch list
// and the refresh of every view. The program derives from it; this base is a
// program with none of these, whose commands stay disabled.

#include "petrel/editor/debug_session.h"
#include "petrel/editor/text_editor.h"

#include <string>

namespace petrel {

class CEditorView;

class SourceViewHost {
public:
    virtual ~SourceViewHost();

    // The simulator session, or null.
    virtual DebugSession *session() { return nullptr; }
    // The main window's title after the workspace's name.
    virtual void setMainTitle(const std::string & /*text*/) {}
    virtual void refreshAllViews() {}

    // Assemble runs while the assembler and Find in Files are idle.
    virtual bool assemblerIdle() const { return false; }
    virtual bool findInFilesIdle() const { return false; }
    // Saves every modified source; false when one was not saved.
    virtual bool saveAllSources() { return false; }
    virtual void startAssembler(const std::string & /*path*/) {}

    // The Find dialog with its text preset; true on OK, the search then
    // being what lastSearch gives.
    virtual bool runFindDialog(const std::string & /*preset*/) { return false; }
    // The Replace dialog, working on the view.
    virtual void runReplaceDialog(CEditorView & /*view*/, const std::string & /*preset*/) {}
    // Find in Files as the program's command, its text preset.
    virtual void findInFiles(const std::string & /*preset*/) {}
    // The Add Watch dialog with its address preset.
    virtual void addWatch(const std::string & /*preset*/) {}
    // The last search of the find dialogs, for Find Next.
    virtual SearchRequest lastSearch() const { return {}; }
    // Where a save dialog starts, and the path chosen in one.
    virtual std::string dialogFolder() const { return {}; }
    virtual void folderChosen(const std::string & /*path*/) {}

    // The host of views made without one.
    static SourceViewHost &none();
};

}  // namespace petrel
