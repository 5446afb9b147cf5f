#pragma once
// Shared by the editor's tests: a settings stand-in with a chosen tab width,
// the document's lines, a scripted prompter and a private folder.

#include "petrel/editor/editor_doc.h"
#include "platform/prompter.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace petrel::test {

// The program's settings as far as the editor reads them.
class Settings : public EditorEnvironment {
public:
    explicit Settings(int tabWidth = 8) : tabWidth_(tabWidth) {}
    int tabWidth() const override { return tabWidth_; }
    void setTabWidth(int width) { tabWidth_ = width; }

private:
    int tabWidth_;
};

inline std::vector<std::string> lines(const CEditorDoc &doc)
{
    std::vector<std::string> result;
    for (int i = 0; i < doc.GetLineCount(); ++i)
        result.emplace_back(doc.GetLine(i));
    return result;
}

class EditorTest : public ::testing::Test {
protected:
    std::string file(const std::string &name) const { return scratch_.file(name); }

    suite_test::ScratchDir scratch_;
    const std::filesystem::path &folder_ = scratch_.path();
    Settings settings_;
    platform::ScriptedPrompter prompter_;
    platform::ScopedPrompter prompterScope_{prompter_};
};

}  // namespace petrel::test
