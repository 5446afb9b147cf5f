#pragma once
// What the build needs of the program around it: the Build pane, the error
// document, the open documents of the files it builds, and the settings it
// reads. The program gives a window-backed host; tests and the headless
// builder give their own.

#include <string>

namespace plover51 {

struct BuildSettings {
    // 0 the current tool chain, 1 the older one (absolute assembler only).
    int toolChain = 0;
    // The start-up objects and the preprocessor's system includes.
    std::string includeDirectory;
    // The option strings of builds without a project.
    std::string defaultAsmOptions;
    std::string defaultCOptions;
};

class BuildHost {
public:
    virtual ~BuildHost() = default;
    // A line (or several) for the Build pane.
    virtual void buildText(const std::string &text) = 0;
    // An error file for the error document.
    virtual void showErrorFile(const std::string &path) = 0;
    // The document open on the file, if any: whether it holds unsaved
    // changes, and saving it (false when the save failed; the save has
    // told the user why).
    virtual bool isFileModified(const std::string &path) { return (void)path, false; }
    virtual bool saveFile(const std::string &path) { return (void)path, true; }
    // Between two steps of a build: the window gets a turn.
    virtual void yield() {}
};

}  // namespace plover51
