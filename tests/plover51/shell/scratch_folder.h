#pragma once
// A scratch folder for one test, named as the shell's tests name paths;
// enter() makes it the current folder until the end of the test.

#include "tests/support/scratch_dir.h"

#include <fstream>
#include <string>

namespace plover51::test {

class ScratchFolder {
public:
    void enter() { dir_.enter(); }
    std::string path() const { return dir_.path().string(); }
    std::string operator/(const std::string &name) const { return dir_.file(name); }

    static void write(const std::string &path, const std::string &text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string &path) { return suite_test::fileBytes(path).value_or(""); }

private:
    suite_test::ScratchDir dir_;
};

}  // namespace plover51::test
