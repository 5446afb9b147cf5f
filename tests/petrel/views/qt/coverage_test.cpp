// The coverage commands: Clear Coverage and the report through its save
// dialog, offscreen.
#include "views_test_support.h"

#include "petrel/shell/command_ids.h"

#include <QFileDialog>

namespace petrel::test {
namespace {

using Coverage = PetrelViewsTest;

TEST_F(Coverage, TheReportGoesToTheChosenFileAndClearingEmptiesIt)
{
    startWithViews();
    CSimulator &sim = app->Simulator();
    sim.ClearCode();
    const std::uint8_t code[] = {0x00, 0x00, 0x80, 0xFE};  // NOP; NOP; SJMP $
    for (int a = 0; a < 4; ++a)
        sim.StoreCode(a, code[a], a, -1);
    sim.Start();
    for (int step = 0; step < 4; ++step)
        sim.StepInto();

    const auto saveAs = [this](const std::string &name) {
        guitest::onNextModal([named = QString::fromStdString(path(name))](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->defaultSuffix(), "REP");
            dialog->selectFile(named);
            static_cast<QDialog *>(dialog)->accept();
        });
    };
    const std::string header =
        "Coverage report\r\n\r\nAddress   Execution Count\r\n-------------------------------\r\n";
    saveAs("run.rep");
    ASSERT_TRUE(app->Commands().execute(command::CoverageReport));
    EXPECT_EQ(suite_test::fileBytes(path("run.rep")),
              header + "     0          1\r\n     1          1\r\n     2          2\r\n");

    ASSERT_TRUE(app->Commands().execute(command::ClearCoverage));
    saveAs("cleared");
    ASSERT_TRUE(app->Commands().execute(command::CoverageReport));
    EXPECT_EQ(suite_test::fileBytes(path("cleared.REP")), header);
    EXPECT_TRUE(prompter.asked().empty());
}

}  // namespace
}  // namespace petrel::test
