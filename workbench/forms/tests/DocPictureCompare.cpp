/*
 * Reduces two same-sized images to the mean grey of each 16 x 16 block and counts how far the
 * blocks differ; the thresholds below decide whether that counts as the same layout, and Describe
 * reports the numbers either way. SaveDocPicture writes a picture as a palette PNG of at most 256
 * colours, mapping each rarer colour to its nearest kept one. Shifted builds a moved copy, which
 * the tests use to show that the comparison fails on moved layouts.
 */
#include "DocPictureCompare.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace workbench {
namespace {

// Blocks at the right and bottom edges may be narrower; BlockMeans divides each block by its own
// pixel count, so a 100-pixel-wide image has 7 columns, the last 4 pixels wide.
constexpr int Block = 16;
// A glyph a pixel aside changes a block's mean by at most one column of
// 16 pixels in 256 at full contrast, 16 levels; twice that allows for two
// edges in one block. A moved control shifts edges by many pixels at once.
constexpr int GlyphLevels = 32;
// A layout passes only with at most this many blocks over GlyphLevels and a mean block difference
// of at most MaxMeanLevels.
constexpr int MaxBlocksAside = 4;
constexpr double MaxMeanLevels = 3.0;

// Returns one mean per block in row-major order, rows of `columns` blocks; an empty image yields
// no blocks.
std::vector<double> BlockMeans(const QImage& image) {
  const QImage grey = image.convertToFormat(QImage::Format_RGB32);
  const int columns = (grey.width() + Block - 1) / Block, rows = (grey.height() + Block - 1) / Block;
  std::vector<double> sums(static_cast<std::size_t>(columns * rows)), counts(sums.size());
  for (int y = 0; y < grey.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const std::size_t at = static_cast<std::size_t>((y / Block) * columns + x / Block);
      sums[at] += qGray(line[x]);
      counts[at] += 1;
    }
  }
  for (std::size_t i = 0; i < sums.size(); ++i) sums[i] /= counts[i];
  return sums;
}

}  // namespace

bool TLayoutDifference::Matches() const {
  return SameSize && BlocksAside <= MaxBlocksAside && MeanLevels <= MaxMeanLevels;
}

std::string TLayoutDifference::Describe() const {
  std::ostringstream text;
  // With unequal sizes the block fields were never computed, so only the two sizes are reported.
  if (!SameSize) {
    text << "the window is " << Size.width() << " x " << Size.height() << ", the picture "
         << CommittedSize.width() << " x " << CommittedSize.height();
    return text.str();
  }
  text << BlocksAside << " blocks of " << Block << " x " << Block << " differ by more than " << GlyphLevels
       << " grey levels (at most " << MaxBlocksAside << " may), the largest by " << MaxLevels
       << ", the mean block by " << MeanLevels << " (at most " << MaxMeanLevels << ")";
  return text.str();
}

TLayoutDifference CompareLayout(const QImage& picture, const QImage& committed) {
  TLayoutDifference difference;
  difference.Size = picture.size();
  difference.CommittedSize = committed.size();
  difference.SameSize = picture.size() == committed.size();
  if (!difference.SameSize) return difference;
  const std::vector<double> a = BlockMeans(picture), b = BlockMeans(committed);
  double total = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double levels = std::abs(a[i] - b[i]);
    total += levels;
    // Rounded to whole levels for the report; the threshold test uses the unrounded value.
    difference.MaxLevels = std::max(difference.MaxLevels, static_cast<int>(std::lround(levels)));
    if (levels > GlyphLevels) ++difference.BlocksAside;
  }
  // Guards the division for an empty image.
  difference.MeanLevels = a.empty() ? 0 : total / static_cast<double>(a.size());
  return difference;
}

bool SaveDocPicture(const QImage& picture, const std::string& fileName) {
  // A window has a few hundred colours, most of its pixels in a few of them:
  // the 256 most used keep their own entries, and every other colour (an
  // antialiased edge's) takes the nearest of them.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  std::unordered_map<QRgb, std::int64_t> uses;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) ++uses[line[x] | 0xff000000u];
  }
  std::vector<std::pair<std::int64_t, QRgb>> byUse;
  // The count is negated so that the ascending sort puts the most used colours first.
  for (const auto& [colour, count] : uses) byUse.emplace_back(-count, colour);
  std::sort(byUse.begin(), byUse.end());
  QList<QRgb> palette;
  for (std::size_t i = 0; i < byUse.size() && i < 256; ++i) palette.push_back(byUse[i].second);
  std::unordered_map<QRgb, uchar> entry;
  for (const auto& [colour, count] : uses) {
    int best = 0;
    // -1 marks "no candidate yet"; on equal distances the earlier, more used entry wins.
    long bestDistance = -1;
    for (int i = 0; i < palette.size(); ++i) {
      const long dr = qRed(colour) - qRed(palette[i]), dg = qGreen(colour) - qGreen(palette[i]),
                 db = qBlue(colour) - qBlue(palette[i]);
      const long distance = dr * dr + dg * dg + db * db;
      if (bestDistance < 0 || distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
    entry[colour] = static_cast<uchar>(best);
  }
  QImage indexed(rgb.size(), QImage::Format_Indexed8);
  indexed.setColorTable(palette);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* out = indexed.scanLine(y);
    for (int x = 0; x < rgb.width(); ++x) out[x] = entry[line[x] | 0xff000000u];
  }
  // For PNG, Qt treats quality 0 as the strongest compression.
  return indexed.save(QString::fromStdString(fileName), "PNG", 0);
}

QImage Shifted(const QImage& picture, int dx, int dy) {
  QImage moved(picture.size(), QImage::Format_RGB32);
  // Filling first leaves the strip that the drawn image no longer covers in the corner colour.
  moved.fill(picture.pixelColor(0, 0));
  QPainter painter(&moved);
  painter.drawImage(QPoint(dx, dy), picture);
  return moved;
}

}  // namespace workbench
