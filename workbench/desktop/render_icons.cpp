// Renders the program's icon (ProgramIconImage, the main window's icon) into
// the hicolor icon theme, at build time:
//   orvel_render_icons <folder> <size>...
// writes <folder>/<size>x<size>/apps/orvel.png for each size in pixels, and
// <folder>/scalable/apps/orvel.svg for the size "scalable": the same drawing
// (PaintProgramIcon) painted into SVG, for desktops that scale their icons.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include "workbench/forms/Icons.h"

namespace {

// Paints the icon as SVG, its view box the drawing's units. False when the
// file cannot be written.
bool WriteScalableIcon(const std::filesystem::path& file) {
  const QString name = QString::fromStdString(file.string());
  QSvgGenerator svg;
  svg.setFileName(name);
  svg.setSize(QSize(workbench::ProgramIconUnits, workbench::ProgramIconUnits));
  svg.setViewBox(QRect(0, 0, workbench::ProgramIconUnits, workbench::ProgramIconUnits));
  svg.setTitle(QStringLiteral("Orvel"));
  svg.setDescription(QStringLiteral("A low-pass filter's amplitude response"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  workbench::PaintProgramIcon(painter);
  if (!painter.end()) return false;
  std::error_code error;
  const auto bytes = std::filesystem::file_size(file, error);
  return !error && bytes > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <folder> <size>...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string size_text = argv[i];
    const bool scalable = size_text == "scalable";
    const int size = scalable ? 0 : std::atoi(argv[i]);
    if (!scalable && (size < 1 || size > 1024)) {
      std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[i]);
      return 2;
    }
    const std::string name = std::to_string(size);
    const std::filesystem::path apps = folder / (scalable ? size_text : name + "x" + name) / "apps";
    std::error_code error;
    std::filesystem::create_directories(apps, error);
    const std::filesystem::path file = apps / (scalable ? "orvel.svg" : "orvel.png");
    const bool written = !error && (scalable ? WriteScalableIcon(file)
                                             : workbench::ProgramIconImage(size).save(
                                                   QString::fromStdString(file.string()), "PNG"));
    if (!written) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
      return 1;
    }
  }
  return 0;
}
