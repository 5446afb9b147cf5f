#pragma once
// A fresh folder that is the current directory for the life of the object
// (the preprocessor writes its files there), removed afterwards.

#include "platform/textfile.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace tovan51v2::test {

class WorkDir {
public:
    WorkDir()
    {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
            ("tovan51v2-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(path_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~WorkDir()
    {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
        std::filesystem::remove_all(path_, error);
    }
    WorkDir(const WorkDir &) = delete;
    WorkDir &operator=(const WorkDir &) = delete;

    static void write(const std::string &name, const std::string &text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }
    // The file's bytes, or "<missing>".
    static std::string read(const std::string &name) { return platform::readFile(name).value_or("<missing>"); }
    static bool exists(const std::string &name) { return std::filesystem::exists(name); }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace tovan51v2::test
