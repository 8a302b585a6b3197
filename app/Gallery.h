#pragma once
// Gallery: a picture of every scenery piece, enemy, character and gun (the player's and the
// enemies'), and the rocket, bomb and bomber the content ships, each
// drawn alone on open ground under the Forest's sky from the same angle, fitted to its size, into
// DIR/NAME.png, and all of them side by side in DIR/contact-sheet.png. Each picture is checked:
// the subject must cover some of it (not blank) and stay inside it (not clipped), judged from
// where the frame with the subject differs from the same frame without it.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace vaultmire {

struct GallerySubject {
  std::string name;          // the picture's file name, without ".png"
  std::string templatePath;  // under the content folder
  std::string part;          // a "/" path within the template to show alone, or empty for all of it
};

struct GalleryCheck {
  int covered = 0;          // pixels the subject changes
  bool touchesEdge = false;  // any of them on the picture's outermost pixels
  bool blank() const;
};

class Gallery {
 public:
  static constexpr int kPicture = 320;   // pixels a side
  static constexpr int kThumbnail = 160;
  static constexpr int kSheetColumns = 8;

  // Every subject the content folder holds, in a fixed order.
  static std::vector<GallerySubject> Subjects(const std::filesystem::path& contentDir);
  // Writes the pictures and the sheet; 0 when every picture passed, 1 when any did not, 3 when
  // nothing can be drawn here.
  static int Run(const std::filesystem::path& outDir, const std::filesystem::path& contentDir, std::ostream& out,
                 std::ostream& err);
};

}  // namespace vaultmire
