#pragma once
// A scratch folder that is the current directory for the life of the object
// (the preprocessor writes its files there), and its files by name.

#include "tests/support/scratch_dir.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace tovan51v2::test {

class WorkDir {
public:
    WorkDir() { dir_.enter(); }

    static void write(const std::string &name, const std::string &text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }
    // The file's bytes, or "<missing>".
    static std::string read(const std::string &name) { return suite_test::fileBytes(name).value_or("<missing>"); }
    static bool exists(const std::string &name) { return std::filesystem::exists(name); }

private:
    suite_test::ScratchDir dir_;
};

}  // namespace tovan51v2::test
