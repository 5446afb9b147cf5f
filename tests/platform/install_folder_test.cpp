/*
 * Exercises the folder lookup with and without an override. With none set, the folder follows from
 * where the running program is, one level above its own. An override outlasts the call that sets
 * it, so a test that sets one must clear it with an empty string before it ends.
 */
#include "platform/install_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;
namespace fs = std::filesystem;

TEST(InstallFolder, IsTheParentOfTheProgramsFolder)
{
    // Test programs live in <build>/tests.
    EXPECT_EQ(fs::canonical(installFolder()), fs::canonical(SUITE_BINARY_DIR));
    EXPECT_EQ(installSubfolder(IncludeFolderName), installFolder() + "/Include");
}

TEST(InstallFolder, OverrideAndItsEnd)
{
    const std::string program = installFolder();
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/suite", "/opt/suite/Work"},
        {"/opt/suite//", "/opt/suite/Work"},
        {"/", "/Work"},
    };
    // Trailing slashes go before the subfolder is joined on: "/opt/suite//" gives
    // "/opt/suite/Work", and the root gives "/Work" rather than "//Work".
    for (const auto &[folder, work] : cases) {
        setInstallFolderOverride(folder);
        EXPECT_EQ(installSubfolder(WorkFolderName), work) << folder;
    }
    setInstallFolderOverride("/opt/suite");
    EXPECT_EQ(installFolder(), "/opt/suite");
    EXPECT_EQ(installSubfolder(BinFolderName), "/opt/suite/Bin");
    EXPECT_EQ(installSubfolder(DocumentsFolderName), "/opt/suite/Documents");
    setInstallFolderOverride("");
    EXPECT_EQ(installFolder(), program);
}
