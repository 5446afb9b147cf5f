// A fresh folder for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace petrel::test {

class ScratchFolder {
public:
    ScratchFolder()
    {
        // Shared by all folders of the process; together with the process id it keeps names apart
        // between tests and between test programs running at once.
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
            ("petrel-shell-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        // Takes the error instead of letting remove_all throw, since an exception leaving a
        // destructor ends the program.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    std::string path() const { return path_.string(); }
    std::string operator/(const std::string &name) const { return (path_ / name).string(); }

    static void write(const std::string &path, const std::string &bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string &path)
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

}  // namespace petrel::test
