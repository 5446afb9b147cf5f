/*
 * Makes one temporary folder per process on first use and hands out its path, which the other
 * functions build on. The path is kept in a variable of this file, and an exit handler deletes the
 * folder through it. A failure to make, enter or fill the folder ends the process with a message.
 */
#include "scratch_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fuzz {

namespace {

std::string made;

void removeFolder()
{
    std::error_code ignored;
    // The error code overload reports failure without throwing; an exception leaving an exit
    // handler would terminate the process.
    std::filesystem::remove_all(made, ignored);
}

}  // namespace

const std::string &scratchFolder()
{
    if (made.empty()) {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/suite-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern then holds the real path.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("scratch folder");
            std::abort();
        }
        made = pattern;
        std::atexit(removeFolder);
    }
    return made;
}

InScratchFolder::InScratchFolder() : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (previous_ < 0 || ::chdir(scratchFolder().c_str()) != 0) {
        std::perror("scratch folder");
        std::abort();
    }
}

InScratchFolder::~InScratchFolder()
{
    if (::fchdir(previous_) != 0)
        std::abort();
    ::close(previous_);
}

std::string writeScratchFile(const std::string &name, const char *bytes, std::size_t size)
{
    const std::string path = scratchFolder() + "/" + name;
    std::FILE *file = std::fopen(path.c_str(), "wb");
    // fclose is checked as well, since buffered bytes may fail to reach the disk only then.
    if (file == nullptr || std::fwrite(bytes, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

}  // namespace fuzz
