// Renders the program's icon (ProgramIconImage, the main window's icon) into
// PNG files of the hicolor icon theme, at build time:
//   orvel_render_icons <folder> <size>...
// writes <folder>/<size>x<size>/apps/orvel.png for each size.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QImage>
#include <QString>

#include "workbench/forms/Icons.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <folder> <size>...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 1024) {
      std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[i]);
      return 2;
    }
    const std::string name = std::to_string(size);
    const std::filesystem::path apps = folder / (name + "x" + name) / "apps";
    std::error_code error;
    std::filesystem::create_directories(apps, error);
    const std::filesystem::path file = apps / "orvel.png";
    if (error || !workbench::ProgramIconImage(size).save(QString::fromStdString(file.string()), "PNG")) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
      return 1;
    }
  }
  return 0;
}
