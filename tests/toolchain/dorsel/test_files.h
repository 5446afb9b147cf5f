#pragma once
// A scratch folder per test, removed afterwards.

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <string>

class ScratchFolder : public testing::Test {
protected:
    std::string path(const std::string &name) const { return dir_.file(name); }

    suite_test::ScratchDir dir_;
};
