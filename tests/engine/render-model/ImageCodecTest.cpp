/*
 * Tests the PNG and JPEG encoders and decoders, first on good images and then on damaged or
 * misleading ones. Nearly all input starts from one small gradient that is encoded and then cut,
 * flipped or given a false size in its header. Decoding has to end in an error or in a texture
 * whose pixel buffer matches its size and stays within the limits. The size limits are tested at
 * their defaults and with values passed by the caller.
 */
#include "engine/render-model/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace vm {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Odd sizes so the JPEG blocks do not line up with the edges; smooth so JPEG keeps it close.
Texture Gradient(int width = 37, int height = 23) {
  // Both sides must be at least 2, because the ramps divide by width - 1 and height - 1.
  Texture t;
  t.name = "gradient";
  t.width = width;
  t.height = height;
  t.rgba.resize(std::size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &t.rgba[(std::size_t(y) * width + x) * 4];
      // Red runs from 0 at the left edge to exactly 255 at the right one, and green does the same
      // from the first row to the last, so a flipped or swapped axis shows up.
      p[0] = std::uint8_t(x * 255 / (width - 1));
      p[1] = std::uint8_t(y * 255 / (height - 1));
      p[2] = 128;
      // Falls from 255 to 147 over 37 columns. Beyond 86 columns the value would go below 0 and
      // wrap round.
      p[3] = std::uint8_t(255 - x * 3);  // PNG keeps alpha exactly
    }
  }
  return t;
}

Bytes Jpeg() { return ImageCodec::EncodeJpeg(Gradient(), 90).value(); }
Bytes Png() { return ImageCodec::EncodePng(Gradient()).value(); }

// Whatever a decoder says about damaged bytes, a texture it returns must be whole and within limits.
void ExpectErrorOrWholeTexture(const Result<Texture>& decoded, const ImageLimits& limits = {}) {
  // Both outcomes are accepted, but a refusal must carry a message.
  if (!decoded) {
    EXPECT_FALSE(decoded.error().empty());
    return;
  }
  EXPECT_GT(decoded->width, 0);
  EXPECT_GT(decoded->height, 0);
  EXPECT_LE(decoded->width, limits.maxWidth);
  EXPECT_LE(decoded->height, limits.maxHeight);
  EXPECT_EQ(decoded->rgba.size(), std::size_t(decoded->width) * decoded->height * 4);
}

TEST(ImageCodec, PngRoundTripIsExact) {
  Bytes png = Png();
  EXPECT_EQ(ImageCodec::Sniff(png), ImageFormat::Png);
  Result<Texture> decoded = ImageCodec::Decode(png);
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(decoded->width, 37);
  EXPECT_EQ(decoded->height, 23);
  EXPECT_EQ(decoded->rgba, Gradient().rgba);
}

TEST(ImageCodec, JpegRoundTripKeepsSizeAndIsCloseWithOpaqueAlpha) {
  Bytes jpeg = Jpeg();
  EXPECT_EQ(ImageCodec::Sniff(jpeg), ImageFormat::Jpeg);
  Result<Texture> decoded = ImageCodec::Decode(jpeg);
  ASSERT_TRUE(decoded) << decoded.error();
  ASSERT_EQ(decoded->width, 37);
  ASSERT_EQ(decoded->height, 23);
  const Texture original = Gradient();
  int worst = 0;
  for (std::size_t i = 0; i < original.rgba.size(); i += 4) {
    // Blue is 128 throughout while red starts at 0, so swapping those channels would give a
    // difference of about 128, far above the 24 allowed below. Alpha is left out because JPEG does
    // not store it; the decoder has to fill in 255.
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(original.rgba[i + c] - decoded->rgba[i + c]));
    EXPECT_EQ(decoded->rgba[i + 3], 255);
  }
  EXPECT_LE(worst, 24) << "rows or channels swapped, or the quality ignored";
}

TEST(ImageCodec, JpegQualityChangesTheSize) {
  Texture t = Gradient(64, 64);
  EXPECT_LT(ImageCodec::EncodeJpeg(t, 10)->size(), ImageCodec::EncodeJpeg(t, 100)->size());
}

TEST(ImageCodec, EncodersRefuseBadTexturesAndQualities) {
  Texture hollow = Gradient();
  // Leaves 3403 bytes where 37 * 23 * 4 = 3404 are needed, so the size no longer agrees with the
  // buffer.
  hollow.rgba.pop_back();
  Texture empty;
  for (const Texture* t : {&hollow, &empty}) {
    EXPECT_FALSE(ImageCodec::EncodePng(*t));
    EXPECT_FALSE(ImageCodec::EncodeJpeg(*t));
  }
  EXPECT_FALSE(ImageCodec::EncodeJpeg(Gradient(), 0));
  EXPECT_FALSE(ImageCodec::EncodeJpeg(Gradient(), 101));
}

TEST(ImageCodec, TruncatedImagesAreRefused) {
  for (const Bytes& whole : {Jpeg(), Png()}) {
    // Four bytes hold the whole JPEG signature but only half of the PNG one. Dropping the last 40
    // removes PNG's 12-byte end chunk and some of what precedes it. The subtraction is unsigned,
    // so the encoded image must be longer than 40 bytes.
    for (std::size_t keep : {std::size_t{0}, std::size_t{4}, std::size_t{30}, whole.size() / 2, whole.size() - 40}) {
      Bytes cut(whole.begin(), whole.begin() + keep);
      Result<Texture> decoded = ImageCodec::Decode(cut);
      EXPECT_FALSE(decoded) << "kept " << keep << " of " << whole.size();
    }
  }
}

TEST(ImageCodec, EveryFlippedBitGivesAnErrorOrAWholeTexture) {
  int refused = 0;
  for (const Bytes& whole : {Jpeg(), Png()}) {
    for (std::size_t i = 0; i < whole.size(); ++i) {
      // Tries bits 0, 3 and 6 of each byte, which keeps the number of decodes to three per byte.
      for (int bit = 0; bit < 8; bit += 3) {
        Bytes damaged = whole;
        damaged[i] ^= std::uint8_t(1u << bit);
        Result<Texture> decoded = ImageCodec::Decode(damaged);
        ExpectErrorOrWholeTexture(decoded);
        // Not every flip has to be refused: JPEG has no checksum over its pixel data, so a changed
        // bit there can still decode to a different picture.
        refused += decoded ? 0 : 1;
      }
    }
  }
  EXPECT_GT(refused, 0) << "damage to headers and checksums must be noticed";
}

TEST(ImageCodec, RandomBytesBehindARealSignatureAreRefused) {
  std::mt19937 random(12345);
  const Bytes jpeg = Jpeg(), png = Png();
  const Bytes jpegStart(jpeg.begin(), jpeg.begin() + 3);
  const Bytes pngStart(png.begin(), png.begin() + 8);
  for (int round = 0; round < 200; ++round) {
    // The rounds take turns: a JPEG signature, a PNG signature, then no signature at all.
    Bytes bytes = round % 3 == 0 ? jpegStart : round % 3 == 1 ? pngStart : Bytes{};
    const int length = int(random() % 2000);
    for (int i = 0; i < length; ++i) bytes.push_back(std::uint8_t(random()));
    Result<Texture> decoded = ImageCodec::Decode(bytes);
    EXPECT_FALSE(decoded) << "round " << round;
  }
}

void PutBigEndian16(Bytes& bytes, std::size_t at, int value) {
  // High byte first: 9000 is 0x2328 and is stored as 23 28. The caller makes sure that both bytes
  // lie inside the buffer.
  bytes[at] = std::uint8_t(value >> 8);
  bytes[at + 1] = std::uint8_t(value);
}
void PutBigEndian32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(value >> (24 - 8 * i));
}

// A JPEG whose frame header claims another size: only the header says so, the data is small.
Bytes JpegClaiming(int width, int height) {
  Bytes jpeg = Jpeg();
  // Starts after the two-byte start marker. The bound keeps i + 8, the last byte written for the
  // width, inside the buffer.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {  // baseline frame: length, precision, height, width
      PutBigEndian16(jpeg, i + 5, height);
      PutBigEndian16(jpeg, i + 7, width);
      return jpeg;
    }
  }
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded and the JPEG goes back unchanged.
  ADD_FAILURE() << "no frame header in the encoded JPEG";
  return jpeg;
}

Bytes PngClaiming(int width, int height) {
  // The header chunk's checksum is left as it was, so it no longer fits the new size.
  Bytes png = Png();
  PutBigEndian32(png, 16, std::uint32_t(width));  // IHDR data follows the signature and chunk head
  PutBigEndian32(png, 20, std::uint32_t(height));
  return png;
}

TEST(ImageCodec, HeadersClaimingTooManyOrNoPixelsAreRefusedBeforeDecoding) {
  struct Case {
    int width, height;
    const char* why;
  };
  // Each of the first three breaks a single limit: 9000 by 16 needs only 576,000 bytes but has too
  // long a side, while 5000 by 5000 has allowed sides but needs 100,000,000 bytes.
  const Case cases[] = {
      {9000, 16, "wider than 8192"},
      {16, 9000, "taller than 8192"},
      {5000, 5000, "100 MB of pixels"},
      {0, 23, "no columns"},
      {37, 0, "no rows"},
  };
  for (const Case& c : cases) {
    for (const Bytes& bytes : {JpegClaiming(c.width, c.height), PngClaiming(c.width, c.height)}) {
      Result<Texture> decoded = ImageCodec::Decode(bytes);
      EXPECT_FALSE(decoded) << c.why << " " << int(ImageCodec::Sniff(bytes));
    }
  }
  Result<Texture> capped = ImageCodec::Decode(PngClaiming(5000, 5000));
  ASSERT_FALSE(capped);
  // The stale checksum could also get this PNG refused, so the message is checked to show that the
  // size limit was the reason.
  EXPECT_NE(capped.error().find("limit"), std::string::npos) << capped.error();
}

TEST(ImageCodec, CallerLimitsApplyToBothFormats) {
  // The gradient is 37 by 23 and takes 3404 bytes. The first limit is one column short, the second
  // one byte short, and the third fits exactly, which shows that the limits are inclusive.
  const ImageLimits narrow{36, 100, std::size_t{1} << 20};
  const ImageLimits few{100, 100, 37 * 23 * 4 - 1};
  const ImageLimits exact{37, 23, 37 * 23 * 4};
  for (const Bytes& bytes : {Jpeg(), Png()}) {
    EXPECT_FALSE(ImageCodec::Decode(bytes, narrow));
    EXPECT_FALSE(ImageCodec::Decode(bytes, few));
    EXPECT_TRUE(ImageCodec::Decode(bytes, exact));
  }
}

TEST(ImageCodec, EachDecoderRefusesTheOtherFormat) {
  EXPECT_FALSE(ImageCodec::DecodeJpeg(Png()));
  EXPECT_FALSE(ImageCodec::DecodePng(Jpeg()));
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  // A format that Sniff does not know must make Decode return an error rather than try one of its
  // decoders.
  EXPECT_EQ(ImageCodec::Sniff(gif), ImageFormat::Unknown);
  EXPECT_FALSE(ImageCodec::Decode(gif));
}

}  // namespace
}  // namespace vm
