/*
 * Checks the text search at three levels: SearchText on a string, RunFindInFiles on a folder, and
 * FindInFilesJob on a worker thread. A search hands its output to a callback as a header, one text
 * for each matching line or piece of a long line, and a closing summary, and most checks compare
 * those texts exactly. The worker adds a search number to each text, so that late output can be
 * told from that of the current search. Sinks run on the worker, so what they collect is shared
 * under a mutex and must outlive the job.
 */
#include "plover51/output/find_in_files.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

using namespace plover51;

namespace {

// The texts in the order they came. results() cuts off the first and the last, so it needs a
// search that delivered at least a header and a summary.
struct Search {
    std::vector<std::string> texts;
    FindInFilesOutcome outcome;
};

// Runs on the calling thread with a stop flag that stays false, so the search is complete on
// return.
Search run(const FindInFilesOptions &options)
{
    Search search;
    const std::atomic<bool> stop{false};
    search.outcome = RunFindInFiles(options, stop, [&](std::string text) { search.texts.push_back(std::move(text)); });
    return search;
}

// The result lines only: no header, no summary.
std::vector<std::string> results(const Search &search) { return {search.texts.begin() + 1, search.texts.end() - 1}; }

// Each test gets its own folder, filled again by SetUp, so files added by one test are not seen by
// another.
class FindInFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every file is there for a case: deep.C for the upper-case extension, dir.c for a folder
        // whose name fits *.c, notes.txt for a file that *.c must leave out, and io.h for CR LF
        // line ends.
        scratch.write("src/Main.c", "int count = 0;\n\tcount++; /* Count */\nxcount countx\n");
        scratch.write("src/io.h", "extern int count;\r\nint xcount, count;\r\n");
        scratch.write("src/notes.txt", "count\n");
        scratch.write("src/sub/deep.C", "return count;\n");
        scratch.write("src/dir.c/inside.c", "count here\n");
        // 550 + 5 + 45 = 600 characters. The first piece of 511 is all blanks; the word starts 39
        // characters into the second, which is 89 long.
        scratch.write("src/long.c", std::string(550, ' ') + "count" + std::string(45, '.') + "\nnext count\n");
    }
    // Sets only keyword, patterns and folder. Case, whole word and sub-folders keep their defaults
    // unless a test changes them.
    FindInFilesOptions options(const std::string &keyword, const std::string &patterns) const
    {
        FindInFilesOptions o;
        o.keyword = keyword;
        o.patterns = patterns;
        o.folder = scratch / "src";
        return o;
    }
    suite_test::ScratchDir scratch;
};

}  // namespace

TEST_F(FindInFilesTest, EachMatchingLineShowsOnceWithItsNumberAndTheNameAsOnDisk)
{
    FindInFilesOptions o = options("count", "*.c");
    o.subfolders = false;
    const Search search = run(o);
    EXPECT_EQ(search.texts.front(), "Seaching for [count] among [*.c] files in [" + o.folder + "]\n");
    // The second line holds the word twice but shows once, and its leading tab is shown as a
    // blank.
    EXPECT_EQ(results(search),
              (std::vector<std::string>{
                  "Main.c (1): int count = 0;\n",
                  "Main.c (2):  count++; /* Count */\n",
                  "Main.c (3): xcount countx\n",
                  // The second piece of the 600-character line.
                  "long.c (1): " + std::string(39, ' ') + "count" + std::string(45, '.') + "\n",
                  "long.c (2): next count\n",
              }));
    // Lines are counted, not words, and the blank first piece of long.c adds nothing.
    EXPECT_EQ(search.outcome.hits, 5);
    EXPECT_EQ(search.texts.back(), "Found : 5 occurrences of 'count' among [*.c] files in [" + o.folder + "]\n");
}

TEST_F(FindInFilesTest, CaseAndWholeWordDecideWhichLinesMatch)
{
    const struct {
        const char *keyword;
        bool caseSensitive;
        bool wholeWord;
        std::vector<std::string> lines;
    } cases[] = {
        {"Count", true, false, {"Main.c (2)"}},
        {"Count", false, false, {"Main.c (1)", "Main.c (2)", "Main.c (3)", "io.h (1)", "io.h (2)"}},
        // The first "count" of a line may be part of a longer word.
        {"count", true, true, {"Main.c (1)", "Main.c (2)", "io.h (1)", "io.h (2)"}},
        {"COUNT", false, true, {"Main.c (1)", "Main.c (2)", "io.h (1)", "io.h (2)"}},
        {"xcount", true, true, {"Main.c (3)", "io.h (2)"}},
        {"count++", true, true, {}},
        {"nothing", true, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyword);
        // The pattern is in lower case but the file is Main.c, so names are compared without
        // regard to case even when the keyword is not.
        FindInFilesOptions o = options(c.keyword, "main.c;*.h");
        o.caseSensitive = c.caseSensitive;
        o.wholeWord = c.wholeWord;
        o.subfolders = false;
        std::vector<std::string> found;
        // Keeps the text up to the closing bracket: "Main.c (2):  count++; ..." becomes "Main.c
        // (2)".
        for (const std::string &line : results(run(o)))
            found.push_back(line.substr(0, line.find(')') + 1));
        EXPECT_EQ(found, c.lines);
    }
}

// Files come pattern by pattern, which is why "*.c; ;*.h" gives long.c before io.h while "*.*"
// gives io.h first. A file that fits two patterns is searched once, and patterns made of blanks
// alone find no file yet still give a header and a summary.
TEST_F(FindInFilesTest, PatternsSkipBlankPartsAndFoldersAndReachSubFolders)
{
    const struct {
        const char *patterns;
        bool subfolders;
        std::vector<std::string> files;
    } cases[] = {
        {"*.c; ;*.h", false, {"Main.c", "long.c", "io.h"}},
        // A folder's files, then its sub-folders in turn.
        {"*.c", true, {"Main.c", "long.c", "dir.c/inside.c", "sub/deep.C"}},
        {"*.*", false, {"Main.c", "io.h", "long.c", "notes.txt"}},
        {"*.*", true, {"Main.c", "io.h", "long.c", "notes.txt", "dir.c/inside.c", "sub/deep.C"}},
        {"*.c;main.C", false, {"Main.c", "long.c"}},
        {" ; ", true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.patterns);
        FindInFilesOptions o = options("count", c.patterns);
        o.subfolders = c.subfolders;
        std::vector<std::string> files;
        for (const std::string &line : results(run(o))) {
            const std::string file = line.substr(0, line.find(" ("));
            // Joins only neighbouring results of one file. If "*.c;main.C" searched Main.c again
            // after long.c, the name would appear a second time and the comparison would fail.
            if (files.empty() || files.back() != file)
                files.push_back(file);
        }
        EXPECT_EQ(files, c.files);
    }
}

// The only "return" is in sub/deep.C, so the second row also relies on sub-folders being searched
// by default.
TEST_F(FindInFilesTest, TheSummarySaysWhatWasFound)
{
    const std::string folder = scratch / "src";
    const struct {
        const char *keyword;
        const char *patterns;
        std::string summary;
    } cases[] = {
        {"absent", "*.c", "Cannot find 'absent' among [*.c] files in [" + folder + "]\n"},
        {"return", "*.c", "Found : 1 occurrence of 'return' among [*.c] files in [" + folder + "]\n"},
    };
    for (const auto &c : cases) {
        const Search search = run(options(c.keyword, c.patterns));
        EXPECT_EQ(search.texts.back(), c.summary);
    }
    // A folder that cannot be read ends the search with Error, and the message takes the place of
    // the summary as the last text.
    FindInFilesOptions missing = options("x", "*.c");
    missing.folder = scratch / "nowhere";
    const Search failed = run(missing);
    EXPECT_EQ(failed.outcome.end, FindInFilesEnd::Error);
    EXPECT_EQ(failed.texts.back(), "Cannot read the folder [" + missing.folder + "]\n");
}

TEST_F(FindInFilesTest, LineEndsOfEveryKindNumberTheLines)
{
    const std::atomic<bool> stop{false};
    FindInFilesOptions o;
    o.keyword = "k";
    std::vector<std::pair<int, std::string>> hits;
    SearchText("a\r\nk1\rb\nk2\r\n\r\nk3", o, stop,
               [&](int line, std::string_view text) { hits.emplace_back(line, std::string(text)); });
    EXPECT_EQ(hits, (std::vector<std::pair<int, std::string>>{{2, "k1"}, {4, "k2"}, {6, "k3"}}));
}

// A long line is searched and shown 511 characters at a time, each piece
// with the line's own number, so a double-click still finds the line.
TEST_F(FindInFilesTest, LongLinesAreSearchedAndShownInPiecesOf511Characters)
{
    // One short of a piece: with one more character in front or behind, the first piece is exactly
    // full and the next character starts the second.
    const std::string a(510, 'a');
    const struct {
        const char *what;
        const char *keyword;
        bool wholeWord;
        std::string text;
        std::vector<std::pair<int, std::string>> hits;
    } cases[] = {
        {"in both pieces", "k", false, "k" + a + "k.\nk", {{1, "k" + a}, {1, "k."}, {2, "k"}}},
        {"across the boundary", "kk", false, a + "kk\nkk", {{2, "kk"}}},
        {"a whole word at a piece's start", "k", true, a + "ak b\n", {{1, "k b"}}},
        {"a line of exactly 511", "k", false, a + "k\nk", {{1, a + "k"}, {2, "k"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::atomic<bool> stop{false};
        FindInFilesOptions o;
        o.keyword = c.keyword;
        o.wholeWord = c.wholeWord;
        std::vector<std::pair<int, std::string>> hits;
        SearchText(c.text, o, stop, [&](int line, std::string_view text) { hits.emplace_back(line, std::string(text)); });
        EXPECT_EQ(hits, c.hits);
    }
}

// Lines are counted eight bytes at a time: bytes above 7FH (8AH is LF with
// the high bit) and lines of every length count right.
TEST_F(FindInFilesTest, LongLinesAndHighBytesNumberTheLines)
{
    const std::atomic<bool> stop{false};
    FindInFilesOptions o;
    o.keyword = "key";
    std::string text;
    // Each line has 0 to 22 bytes of 8AH and two more high bytes before its line end, so the ends
    // fall at every offset within a group of eight. A single miscount would shift the later hits
    // at 150 and 299.
    for (int line = 1; line <= 300; ++line) {
        text += std::string(static_cast<std::size_t>(line % 23), '\x8A') + "\xC3\xA9";
        if (line == 7 || line == 150 || line == 299)
            text += "key";
        text += '\n';
    }
    std::vector<int> lines;
    SearchText(text, o, stop, [&](int line, std::string_view) { lines.push_back(line); });
    EXPECT_EQ(lines, (std::vector<int>{7, 150, 299}));
}

// --- The job on its worker -----------------------------------------------------

namespace {

// Records what a job delivers. The mutex guards texts and folders, which the worker fills while
// the test may read; delay is not guarded and may change only while no search runs.
struct Pane {
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, std::string>> texts;
    std::vector<std::string> folders;    // the current folder whenever a text came
    std::chrono::milliseconds delay{0};  // a slow pane keeps the worker busy
    // The functions keep a pointer to this pane, so it must be declared before the job and live
    // longer.
    FindInFilesJob::Sink sink()
    {
        return {[this](std::uint64_t search) {
                    // The clear call is stored as a text of its own, so its place in the order can
                    // be checked.
                    const std::lock_guard lock(mutex);
                    texts.emplace_back(search, "<clear>");
                },
                [this](std::uint64_t search, std::string text) {
                    // Sleeps before taking the lock, so a slow pane does not hold up a test that
                    // reads the texts.
                    std::this_thread::sleep_for(delay);
                    const std::lock_guard lock(mutex);
                    folders.push_back(std::filesystem::current_path().string());
                    texts.emplace_back(search, std::move(text));
                }};
    }
};

// Gives up after 2000 waits of 5 ms, about ten seconds, so a hanging search fails the test and
// does not block it.
bool waitUntilDone(const FindInFilesJob &job)
{
    for (int i = 0; i < 2000 && job.IsFindInFilesRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !job.IsFindInFilesRunning();
}

}  // namespace

// The current folder belongs to the whole process, so a worker that changed it would affect the
// other threads too. It is noted at each text and compared with the folder before the start.
TEST_F(FindInFilesTest, TheWorkerSearchesWithoutChangingTheCurrentFolder)
{
    const std::filesystem::path before = std::filesystem::current_path();
    Pane pane;
    FindInFilesJob job(pane.sink());
    ASSERT_TRUE(job.StartFindInFiles(options("count", "*.*")));
    ASSERT_TRUE(waitUntilDone(job));
    job.ReleaseFindInFiles();
    job.ReleaseFindInFiles();  // a second release does nothing
    EXPECT_EQ(std::filesystem::current_path(), before);
    const std::lock_guard lock(pane.mutex);
    for (const std::string &folder : pane.folders)
        EXPECT_EQ(folder, before.string());
    ASSERT_GE(pane.texts.size(), 3u);
    EXPECT_EQ(pane.texts.front().second, "<clear>");
    EXPECT_EQ(pane.texts.back().second.rfind("Found : ", 0), 0u);
    // The three texts that are not hits are the clear, the header and the summary.
    EXPECT_EQ(job.hitCount(), static_cast<int>(pane.texts.size()) - 3);
}

TEST_F(FindInFilesTest, StopEndsTheSearchWithinTheBoundAndAnOldSummaryNeverFollowsANewSearch)
{
    // Enough files that the search is still running when it is stopped.
    for (int i = 0; i < 400; ++i)
        scratch.write("big/f" + std::to_string(i) + ".c", "hit\n");
    Pane pane;
    // 400 files at 2 ms a text take at least 800 ms, far longer than the step from start to stop.
    pane.delay = std::chrono::milliseconds(2);
    FindInFilesJob job(pane.sink(), std::chrono::milliseconds(5000));
    FindInFilesOptions o = options("hit", "*.c");
    o.folder = scratch / "big";
    ASSERT_TRUE(job.StartFindInFiles(o));
    const auto start = std::chrono::steady_clock::now();
    // True means that the worker ended within the bound; its summary has then been delivered, as
    // the check below needs.
    EXPECT_TRUE(job.StopFindInFiles());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000));
    EXPECT_FALSE(job.IsFindInFilesRunning());
    // After a stop in time the number of the search can still be read, and it marks the old texts
    // below.
    const std::uint64_t first = job.currentSearch();
    {
        const std::lock_guard lock(pane.mutex);
        ASSERT_FALSE(pane.texts.empty());
        const std::string &summary = pane.texts.back().second;
        EXPECT_EQ(summary.rfind("Aborted by user...\n", 0), 0u) << summary;
    }

    // The worker has ended, so the delay can be changed without the lock.
    pane.delay = std::chrono::milliseconds(0);
    ASSERT_TRUE(job.StartFindInFiles(options("return", "*.c")));
    ASSERT_TRUE(waitUntilDone(job));
    const std::lock_guard lock(pane.mutex);
    bool newSearch = false;
    // Once a text with another number is seen, the first number must not come back.
    for (const auto &[search, text] : pane.texts) {
        if (search != first)
            newSearch = true;
        else
            EXPECT_FALSE(newSearch) << "a text of the old search after the new one began: " << text;
    }
    EXPECT_TRUE(newSearch);
}

// A worker stuck past the bound (here in a pane that does not take its
// text) is left to finish alone; the next search runs at once, and nothing
// of the old one is shown after that.
TEST_F(FindInFilesTest, AWorkerThatDoesNotStopInTimeIsLeftAndTheNextSearchRuns)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool stuck = false;
    bool released = false;
    std::vector<std::pair<std::uint64_t, std::string>> texts;
    // The clear function is left empty, so the job must manage without one. The text function
    // holds the first search at its first result, before storing it; the wait gives up the mutex,
    // so the test and the second search can still use texts.
    const FindInFilesJob::Sink sink{{}, [&](std::uint64_t search, std::string text) {
                                        std::unique_lock lock(mutex);
                                        if (search == 1 && text.find("Main.c (1)") == 0) {
                                            stuck = true;
                                            changed.notify_all();
                                            changed.wait(lock, [&] { return released; });
                                        }
                                        texts.emplace_back(search, std::move(text));
                                    }};
    {
        // A bound of 50 ms keeps the failing stop short. The job sits in an inner block so that it
        // is gone before the final check, while everything the sink uses lives on outside.
        FindInFilesJob job(sink, std::chrono::milliseconds(50));
        ASSERT_TRUE(job.StartFindInFiles(options("count", "*.c")));
        {
            std::unique_lock lock(mutex);
            // Stopping before the worker is held could end it in time, and the case under test
            // would not arise.
            ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return stuck; }));
        }
        // False says that the worker did not end in time. The job lets go of it all the same: it
        // reports no running search and the number 0.
        EXPECT_FALSE(job.StopFindInFiles());
        EXPECT_FALSE(job.IsFindInFilesRunning());
        EXPECT_EQ(job.currentSearch(), 0u);
        // The held worker cannot deliver its own summary, so the job supplies one. It counts the
        // hit whose text is still stuck in the sink.
        EXPECT_EQ(job.StoppedSummary(),
                  "Aborted by user...\nFound : 1 occurrence of 'count' among [*.c] files in [" + scratch / "src" + "]\n");

        ASSERT_TRUE(job.StartFindInFiles(options("return", "*.c")));
        // Numbers go on rising after a worker is left behind, so the two searches cannot be
        // confused.
        EXPECT_EQ(job.currentSearch(), 2u);
        ASSERT_TRUE(waitUntilDone(job));
        {
            const std::lock_guard lock(mutex);
            ASSERT_FALSE(texts.empty());
            // The first worker is still held here, so the last text must be the summary of the
            // second search.
            EXPECT_EQ(texts.back(),
                      std::make_pair(std::uint64_t{2}, "Found : 1 occurrence of 'return' among [*.c] files in [" +
                                                           scratch / "src" + "]\n"));
            // Set under the mutex that the waiting worker tests it with, so the wake-up cannot be
            // missed. It must come before the block ends, because the job's destructor waits for
            // that worker and would otherwise never return.
            released = true;
        }
        changed.notify_all();
    }  // the job waits for the old worker, which stops at its next look
    // The old worker does still reach the sink with its summary, under number 1; that number is
    // how a receiver can tell it from the current search.
    const std::lock_guard lock(mutex);
    EXPECT_TRUE(texts.back().first == 1 && texts.back().second.rfind("Aborted by user...\n", 0) == 0)
        << texts.back().second;
}
