// The log: the bounded capture, searches over the whole run, the printed form of a line.

#include "TestEngine.h"

#include "platform/engine/Log.h"

#include <gmock/gmock.h>

namespace kiko {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearCapture(); }
    // The log's settings are static and outlast a test, so a file or a small limit left in place
    // would change the results of the next one.
    void TearDown() override {
        Log::SetFile({});
        Log::SetCaptureLimit(4096);
        Log::ClearCapture();
    }
};

TEST_F(LogTest, TheCaptureStaysBoundedWhileSearchesReachTheWholeRun) {
    const test::TempDir profile;
    // Written before SetFile, so the log finds lines of another run in its file. Searches must
    // begin after them, which the check for "an earlier run" shows.
    profile.Write("kiko.log", "[  0.000 r   0.000] info  a line of an earlier run\n");
    Log::SetFile(profile.Path() / "kiko.log");
    Log::SetCaptureLimit(100);
    Log::Warning("the first line\n  spans two");
    for (int i = 0; i < 20000; ++i) Log::Info("pause " + std::to_string(i));

    // One warning and 20000 infos make 20001 lines. The capture keeps the last 100, "pause 19900"
    // to "pause 19999", so the hits for the warning and for "pause 17" must come from the file.
    EXPECT_EQ(Log::Captured().size(), 100u);
    EXPECT_EQ(Log::Captured().back().text, "pause 19999");
    EXPECT_EQ(Log::Written(), 20001u);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(Log::Contains("spans two"));
    EXPECT_TRUE(Log::Contains("pause 17"));
    EXPECT_FALSE(Log::Contains("an earlier run"));

    // The walk reads the dropped lines back from the file, each once, in order, with its level.
    std::vector<LogEntry> all;
    Log::ForEach([&](const LogEntry& e) {
        all.push_back(e);
        // Returning true lets the walk go on to the next line.
        return true;
    });
    ASSERT_EQ(all.size(), 20001u);
    EXPECT_EQ(all[0].level, LogLevel::Warning);
    EXPECT_EQ(all[0].text, "the first line\n  spans two");
    EXPECT_EQ(all[1].text, "pause 0");
    EXPECT_EQ(all[20000].text, "pause 19999");

    // Clearing also puts the earlier lines out of reach of searches, although a file is still set.
    Log::ClearCapture();
    EXPECT_FALSE(Log::Contains("the first line"));
}

// The file is rotated at its size with one older file kept; the walk over the run reads both, and
// a run longer than both starts at the oldest line still on disk, never out of order or twice.
TEST_F(LogTest, TheRotatedFileKeepsItsSizeAndTheWalkReadsTheRunAcrossBoth) {
    struct Case {
        std::uintmax_t limit;
        bool whole;  // the run fits in the two files
    };
    for (const Case c : {Case{600'000, true}, Case{64'000, false}}) {
        SCOPED_TRACE(c.limit);
        const test::TempDir profile;
        const auto file = profile.Path() / "kiko.log";
        Log::ClearCapture();
        Log::SetFile(file, c.limit);
        Log::SetCaptureLimit(100);
        for (int i = 0; i < 20000; ++i) Log::Info("pause " + std::to_string(i));
        for (const auto& kept : {file, profile.Path() / "kiko.log.1"}) EXPECT_LE(std::filesystem::file_size(kept), c.limit);
        std::vector<int> seen;
        Log::ForEach([&](const LogEntry& e) {
            seen.push_back(std::stoi(e.text.substr(6)));
            return true;
        });
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), 19999);
        EXPECT_EQ(seen.front() == 0, c.whole) << seen.front();
        for (std::size_t i = 1; i < seen.size(); ++i) ASSERT_EQ(seen[i], seen[i - 1] + 1) << i;
        Log::SetFile({});
    }
}

TEST_F(LogTest, WithoutAFileOnlyTheCaptureIsSearched) {
    Log::SetCaptureLimit(10);
    for (int i = 0; i < 50; ++i) Log::Info("line " + std::to_string(i));
    EXPECT_FALSE(Log::Contains("line 3"));
    EXPECT_TRUE(Log::Contains("line 49"));
}

// The prefix up to the text is 26 characters wide, and the second line is indented by as many
// spaces.
TEST_F(LogTest, AMultiLineEntryIndentsItsContinuationUnderItsText) {
    const std::string line = Log::Format(LogEntry{LogLevel::Error, "one\ntwo", 3.017, 12.5});
    EXPECT_EQ(line, "[  3.017 r  12.500] error one\n"
                    "                          two");
}

TEST_F(LogTest, StrippingMarkupLeavesTheText) {
    // Only bold, italic and complete colour tags go. A lone less-than sign, an underline tag and a
    // colour tag without its closing bracket come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"<color=green><b>Firebase Online Json Activated</b></color>", "Firebase Online Json Activated"},
        {"<i>slanted</i> and <color=#ff0000>red</color>", "slanted and red"},
        {"a < b and <u>other</u> tags stay", "a < b and <u>other</u> tags stay"},
        {"<color=unclosed", "<color=unclosed"},
    };
    for (const auto& [text, plain] : cases) EXPECT_EQ(Log::StripMarkup(text), plain) << text;
}

}  // namespace
}  // namespace kiko
