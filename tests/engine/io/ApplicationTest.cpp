/*
 * Checks the process-wide application state: opening links, the quit request and the screen size.
 * A recording opener takes the place of the real one, so link tests can see what would be launched
 * without starting a browser. Because the state is static and outlives a test, TearDown puts back
 * every part the tests change.
 */
#include "engine/io/Application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/io/Log.h"
#include "tests/engine/io/ScopedEnv.h"
#include "tests/engine/io/TempFolder.h"

namespace vm {
namespace {

using testing::HasSubstr;

class ApplicationTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    // The opener holds a pointer to this fixture, so it must be replaced before the fixture is
    // destroyed. The link is copied because the view need not outlive the call.
    Application::SetUrlOpener([this](std::string_view url) {
      opened.emplace_back(url);
      return Status::Ok();
    });
  }
  void TearDown() override {
    Application::SetUrlOpener(nullptr);
    // These are the values HeadlessScreenIsA720pPhone expects, so without this line that test
    // would depend on which tests ran earlier in the process.
    Application::SetScreen(1280, 720, 267.0f);
    Application::ClearQuit();
    Log::SetEchoToStderr(true);
  }
  std::vector<std::string> opened;
};

TEST_F(ApplicationTest, OpenURLRefusesEverythingButPlainWebAndStoreLinks) {
  // The explicit length of 21 keeps the zero byte as the last character: the text before it is 20
  // long, and a plain literal would end there and be accepted. The final entry is 20 + 2029 = 2049
  // characters, one over the longest accepted link.
  const std::string refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "https://x y",
      "ftp://files.example.com/a",
      "",
      "https://",
      "http:/example.com",
      "httpsx://example.com",
      " https://example.com",
      "https://example.com/\"quoted\"",
      "https://example.com/it's",
      "https://example.com/`cmd`",
      "https://example.com/\nnext",
      "https://example.com/\tx",
      "https://example.com/\x7f",
      std::string("https://example.com/\0x", 21),
      "https://example.com/" + std::string(2029, 'a'),
  };
  for (const std::string& url : refused) {
    LogCapture log;
    Status status = Application::OpenURL(url);
    EXPECT_FALSE(status) << url;
    // One warning for each refusal, so a link that fails several checks is still reported once.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << url;
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(ApplicationTest, OpenURLPassesAcceptedLinksToTheOpenerUnchanged) {
  // Upper case in the scheme is accepted, and nothing is normalised on the way. The last link is
  // 20 + 2028 = 2048 characters, exactly at the limit.
  const std::vector<std::string> accepted = {
      "https://example.com/path?a=1&b=two#frag",
      "http://example.com",
      "HTTPS://EXAMPLE.COM/UPPER",
      "market://details?id=com.example.game",
      "https://example.com/" + std::string(2028, 'a'),
  };
  for (const std::string& url : accepted) EXPECT_TRUE(Application::OpenURL(url)) << url;
  EXPECT_EQ(opened, accepted);
}

TEST_F(ApplicationTest, OpenURLReportsAnOpenerFailure) {
  // The opener's error has to reach both the caller, in the returned status, and the log.
  Application::SetUrlOpener([](std::string_view) { return Status(Error{"no browser"}); });
  LogCapture log;
  Status status = Application::OpenURL("https://example.com");
  ASSERT_FALSE(status);
  EXPECT_THAT(status.error(), HasSubstr("no browser"));
  EXPECT_TRUE(log.Contains("no browser"));
}

TEST_F(ApplicationTest, DefaultOpenerReportsAMissingXdgOpen) {
  // PATH points at an empty folder, so xdg-open can't be found even on a machine that has it.
  // Setting the opener to nullptr brings back the default one.
  io_test::TempFolder emptyPath;
  io_test::ScopedEnv path{"PATH", emptyPath.path().string()};
  Application::SetUrlOpener(nullptr);
  Status status = Application::OpenURL("https://example.com");
  ASSERT_FALSE(status);
  EXPECT_THAT(status.error(), HasSubstr("xdg-open"));
}

TEST_F(ApplicationTest, QuitSetsAFlagUntilCleared) {
  EXPECT_FALSE(Application::quitRequested());
  // Quit records a request and returns; the process goes on until something reads the flag.
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  Application::ClearQuit();
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(ApplicationTest, HeadlessScreenIsA720pPhone) {
  EXPECT_EQ(Application::screenWidth(), 1280);
  EXPECT_EQ(Application::screenHeight(), 720);
  EXPECT_EQ(Application::screenDpi(), 267.0f);
}

TEST_F(ApplicationTest, ParseScreenReadsSizeAndOptionalDpi) {
  // A size without "@" takes its dpi from the current screen. 300 differs from the usual 267, so
  // the "1280x720" case shows that the value comes from here and not from a constant.
  Application::SetScreen(800, 600, 300.0f);
  struct Case {
    const char* text;
    ScreenSize expected;
  };
  const Case cases[] = {
      {"1920x1080@401", {1920, 1080, 401.0f}},
      {"1920x1080@401.5", {1920, 1080, 401.5f}},
      {"1280x720", {1280, 720, 300.0f}},
      {"1x1@1", {1, 1, 1.0f}},
      {"16384x16384@16384", {16384, 16384, 16384.0f}},
  };
  for (const Case& c : cases) {
    Result<ScreenSize> size = Application::ParseScreen(c.text);
    ASSERT_TRUE(size) << c.text << ": " << size.error();
    EXPECT_EQ(size->width, c.expected.width) << c.text;
    EXPECT_EQ(size->height, c.expected.height) << c.text;
    EXPECT_EQ(size->dpi, c.expected.dpi) << c.text;
  }
}

TEST_F(ApplicationTest, ParseScreenRefusesBadSizes) {
  // 16385 is one past the largest accepted side, and 99999999999 doesn't fit in 32 bits. The rest
  // leave out a part, add a sign, a space or trailing text, or give a dpi that is not a finite
  // positive number.
  const char* refused[] = {
      "",           "1920",          "1920x",         "x1080",          "0x720",         "1280x0",
      "-1x720",     "1280x-720",     "+1280x720",     " 1280x720",      "1280 x720",     "abcx720",
      "1280x720junk", "1280x720@",   "1280x720@0",    "1280x720@-3",    "1280x720@abc",  "1280x720@401dpi",
      "1280x720@inf", "1280x720@nan", "16385x720",    "1280x16385",     "99999999999x1", "1280x720@401@2",
      "1280x720x3",
  };
  for (const char* text : refused) EXPECT_FALSE(Application::ParseScreen(text)) << text;
}

}  // namespace
}  // namespace vm
