#pragma once
// A fresh folder for one test, removed afterwards; enter() makes it the
// current folder until the end of the test.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace plover51::test {

class ScratchFolder {
public:
    ScratchFolder()
    {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
            ("plover51-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code error;
        if (!previous_.empty())
            std::filesystem::current_path(previous_, error);
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    void enter()
    {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    std::string path() const { return path_.string(); }
    std::string operator/(const std::string &name) const { return (path_ / name).string(); }

    static void write(const std::string &path, const std::string &text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace plover51::test
