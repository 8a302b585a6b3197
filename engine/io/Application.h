#pragma once
// What the game asks of the app around it: quitting, opening links in the system browser, and the
// screen it draws to (headless runs use a phone-sized default).

#include <functional>
#include <string_view>

#include "engine/core/Result.h"

namespace vm {

struct ScreenSize {
  int width;
  int height;
  float dpi;
};

class Application {
 public:
  // The engine stepping takes the flag at the end of its frame, so that frame still finishes.
  static void Quit();
  static bool quitRequested();
  static void ClearQuit();

  // Only http://, https:// and market:// links of plain printable characters get through.
  static Status OpenURL(std::string_view url);
  using UrlOpener = std::function<Status(std::string_view url)>;
  // Replaces the xdg-open launcher (tests, headless runner); nullptr restores it.
  static void SetUrlOpener(UrlOpener opener);

  // A desktop build (a window with a mouse and keys, where a game offers Quit); false on phones.
  static constexpr bool onDesktop() {
#if defined(__ANDROID__) || defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
    return false;
#else
    return true;
#endif
  }

  static int screenWidth();
  static int screenHeight();
  static float screenDpi();
  static void SetScreen(int width, int height, float dpi);
  // "1920x1080@401" or "1920x1080" (keeps the current dpi), from --screen.
  static Result<ScreenSize> ParseScreen(std::string_view text);
};

}  // namespace vm
