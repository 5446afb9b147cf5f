// Writes the SFR definition files of the installation's Include folder.
//
//   make-sfr-files FOLDER
#include "platform/files.h"
#include "plover51/make/sfr_definition_file.h"

#include <cstdio>
#include <string>

// The exit status is 2 for a wrong argument count, 1 at the first file that cannot be written and
// 0 when all are written. Files written before a failure stay. For FOLDER "inc" the first path is
// inc/sfr51.inc.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sfr-files FOLDER\n");
        return 2;
    }
    for (const int processor : plover51::SfrFileProcessors) {
        const std::string path = std::string(argv[1]) + "/" + plover51::SfrDefinitionFileName(processor);
        if (const platform::FileError error = platform::saveFile(path, plover51::SfrDefinitionText(processor));
            error != platform::FileError::None) {
            std::fprintf(stderr, "make-sfr-files: %s: %s\n", path.c_str(), platform::fileErrorText(error));
            return 1;
        }
    }
    return 0;
}
