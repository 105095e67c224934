// The README's pictures against the windows that drew them. A picture is
// compared by its layout: both images are reduced to the mean grey of blocks
// of 16 x 16 pixels, where a glyph drawn a pixel aside or antialiased another
// way moves a block by a few levels and the palette of the stored picture by
// fewer, while a control, chart or page that moved or changed its size moves
// whole rows of blocks by far more.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>

namespace workbench {

// Most a stored picture may take: the README shows each as it is.
inline constexpr std::int64_t DocPictureBytesLimit = 200 * 1024;

struct TLayoutDifference {
  bool SameSize = false;
  QSize Size, CommittedSize;
  double MeanLevels = 0;  // mean difference of a block's grey, in levels of 255
  int MaxLevels = 0;      // the largest difference of one block
  int BlocksAside = 0;    // blocks that differ by more than a glyph's worth

  bool Matches() const;
  std::string Describe() const;
};

TLayoutDifference CompareLayout(const QImage& picture, const QImage& committed);

// Stores a picture as an 8-bit palette PNG, which keeps it small.
bool SaveDocPicture(const QImage& picture, const std::string& fileName);

// The picture moved by (dx, dy), the uncovered edge in the colour of the
// corner: what a layout change that moves everything looks like.
QImage Shifted(const QImage& picture, int dx, int dy);

}  // namespace workbench
