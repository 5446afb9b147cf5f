/*
 * Drives a property sheet with two pages and checks, from a log the pages share, in which order
 * the sheet initialises, leaves and applies them. Each test starts from a fixture that has built
 * the sheet but not shown it. It flips the pages' leaves and applies switches to make a page
 * refuse, then changes page or presses OK or Apply through the sheet's own methods. Log entries
 * read like "first init", so one comparison of vectors checks both which pages were asked and in
 * what order.
 */
#include "platform/qt/property_sheet.h"

#include "platform/qt/gui_test_support.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::PropertyPage;
using platform::PropertySheet;

namespace {

// A page that writes down what the sheet asks of it, and agrees or refuses
// as the test says.
class RecordingPage : public PropertyPage {
public:
    RecordingPage(const QString &caption, std::vector<std::string> &log) : PropertyPage(caption), log_(log) {}
    bool leaves = true;
    bool applies = true;

protected:
    void onInitDialog() override { log_.push_back(name() + " init"); }
    bool onKillActive() override
    {
        log_.push_back(name() + " leave");
        return leaves;
    }
    bool onApply() override
    {
        log_.push_back(name() + " apply");
        return applies;
    }

private:
    std::string name() const { return windowTitle().toStdString(); }
    std::vector<std::string> &log_;
};

class PropertySheetTest : public ::testing::Test {
protected:
    PropertySheetTest()
    {
        first_ = new RecordingPage("first", log_);
        second_ = new RecordingPage("second", log_);
        sheet_.addPage(first_);
        sheet_.addPage(second_);
    }

    QPushButton *apply() const { return sheet_.findChild<QPushButton *>("ID_APPLY_NOW"); }

    // Members are built in this order and destroyed in reverse, so the application exists before
    // sheet_, and log_, which the pages hold by reference, outlives sheet_.
    QApplication &app_ = guitest::application();  // before any widget
    std::vector<std::string> log_;
    PropertySheet sheet_{"Sheet", nullptr};
    RecordingPage *first_;
    RecordingPage *second_;
};

TEST_F(PropertySheetTest, PagesComeToLifeWhenShownAndOnlyThoseAreApplied)
{
    sheet_.show();
    EXPECT_TRUE(first_->isCreated());
    EXPECT_FALSE(second_->isCreated());
    EXPECT_TRUE(sheet_.pressOk());
    EXPECT_EQ(sheet_.result(), QDialog::Accepted);
    // The second page was never shown, so it must leave no entry at all, not even an apply.
    EXPECT_EQ(log_, (std::vector<std::string>{"first init", "first leave", "first apply"}));
}

TEST_F(PropertySheetTest, APageThatRefusesKeepsTheUserOnItAndTheSheetOpen)
{
    sheet_.show();
    first_->leaves = false;
    EXPECT_FALSE(sheet_.setCurrentPage(1));
    EXPECT_EQ(sheet_.currentIndex(), 0);
    EXPECT_FALSE(second_->isCreated());
    EXPECT_FALSE(sheet_.pressOk());
    EXPECT_TRUE(sheet_.isVisible());

    first_->leaves = true;
    EXPECT_TRUE(sheet_.setCurrentPage(1));
    EXPECT_EQ(sheet_.currentPage(), second_);
    second_->applies = false;
    log_.clear();
    EXPECT_FALSE(sheet_.pressOk());  // every page that came to life is asked, in order
    // Only the current page is asked to leave, but both created pages are asked to apply. The
    // first agrees, so the round reaches the second, whose refusal makes pressOk() fail.
    EXPECT_EQ(log_, (std::vector<std::string>{"second leave", "first apply", "second apply"}));
    EXPECT_TRUE(sheet_.isVisible());
}

TEST_F(PropertySheetTest, ApplyIsEnabledWhileAPageIsModified)
{
    sheet_.show();
    ASSERT_NE(apply(), nullptr);
    EXPECT_FALSE(apply()->isEnabled());
    first_->setModified(true);
    EXPECT_TRUE(apply()->isEnabled());

    first_->applies = false;
    EXPECT_FALSE(sheet_.pressApply());
    // A refused apply must keep the modified mark, or the button would go grey with the change
    // still unsaved.
    EXPECT_TRUE(first_->isModified());
    EXPECT_TRUE(apply()->isEnabled());

    first_->applies = true;
    EXPECT_TRUE(sheet_.pressApply());
    EXPECT_FALSE(first_->isModified());
    EXPECT_FALSE(apply()->isEnabled());
    EXPECT_TRUE(sheet_.isVisible());  // Apply leaves the sheet open
}

}  // namespace
