/*
 * Saves and restores the current folder through a fixed array, with count_ as the index of the
 * next free slot.
 */
#include "plover51/shell/directory_stack.h"

#include "plover51/shell/message_boxes.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace plover51 {

bool DirectoryStack::push()
{
    if (count_ == Capacity) {
        FormatMessageBox(MB_ICONERROR, "Unable to push the directory stack");
        return false;
    }
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    if (error)
        FormatSystemErrorBox(MB_ICONERROR, error.value());
    // A failed lookup still takes a slot, so the matching pop stays in balance. False from here
    // therefore means an entry was added, while false from a full stack means none was.
    slots_[count_++] = error ? std::string() : current.string();
    return !error;
}

bool DirectoryStack::pop()
{
    if (count_ == 0) {
        FormatMessageBox(MB_ICONERROR, "Unable to pop the directory stack");
        return false;
    }
    // The slot is given up before chdir, so a folder that cannot be entered is not tried again.
    const std::string folder = std::move(slots_[--count_]);
    if (folder.empty())
        return true;
    if (::chdir(folder.c_str()) != 0) {
        FormatSystemErrorBox(MB_ICONERROR, errno);
        return false;
    }
    return true;
}

DirectoryStack &TheDirectoryStack()
{
    static DirectoryStack stack;
    return stack;
}

bool PushDirectory() { return TheDirectoryStack().push(); }

bool PopDirectory() { return TheDirectoryStack().pop(); }

}  // namespace plover51
