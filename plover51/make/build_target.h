#pragma once
// Build and Make Library of the frame: the active executable project, or
// else the active editor file, alone (the older chain) or wrapped in an
// implicit one-file project (the current chain). Plain C++: the frame
// hands in what is active.

#include <functional>
#include <string>

namespace plover51 {

class BuildDriver;
class CExecutableProject;
class ProjectHost;

// The active editor file of a build without a project.
struct ActiveSource {
    std::string path;  // empty for a file never saved
    bool modified = false;
    // Saves the file; false when the save failed (the save has told the
    // user why).
    std::function<bool()> save;
};

// 0 on success, otherwise an error count or -1. activeSource is null when
// no editor file is active.
int BuildActiveTarget(BuildDriver &driver, CExecutableProject *activeProject, const ActiveSource *activeSource,
                      ProjectHost &projectHost, bool debugInfo, bool makeLibrary);

// The one-file build of the current chain: an implicit project named
// <source>.zpr (never saved; a file of that name stays untouched) with the
// source as its module.
int BuildLoneFile(BuildDriver &driver, const std::string &source, ProjectHost &projectHost, bool debugInfo,
                  bool makeLibrary);

// The hex and map files a build wrote: the base path of the last build
// plus the extension.
std::string BuildOutputHex(const BuildDriver &driver);
std::string BuildOutputMap(const BuildDriver &driver);

}  // namespace plover51
