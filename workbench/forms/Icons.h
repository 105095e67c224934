// The main window's toolbar icons: Qt's standard icons where Qt has one, and
// small pictures of the program's own, painted here.
#pragma once

#include <QIcon>
#include <QImage>

class QPainter;
class QStyle;

namespace workbench {

enum TToolbarIcon { tiFileOpen, tiFileSave, tiCopy, tiGenerator, tiMethods, tiCompare, tiSpectrum };

QIcon ToolbarIcon(TToolbarIcon icon, const QStyle& style);

// The program's icon, the generator's picture (the main window's icon), drawn
// at size x size pixels: the picture of tiGenerator scaled from its 24 pixels.
// The build renders it into the icon files that install with the program.
QImage ProgramIconImage(int size);

// The same picture on any painter, in its own units (0 to ProgramIconUnits
// across and down): the build paints it so as the scalable icon, in SVG.
constexpr int ProgramIconUnits = 24;
void PaintProgramIcon(QPainter& painter);

// The sizes in pixels at which the build renders the icon files that install
// with the program, in the hicolor theme (workbench/desktop/CMakeLists.txt
// reads this line).
inline constexpr int ProgramIconSizes[] = {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 192, 256, 512};

// The windows' icon: the icon theme's "orvel" (the installed files, or a
// theme's own), else the same picture drawn at each of ProgramIconSizes when
// asked for, so that a dock or a window list shows it at its own size.
QIcon ProgramIcon();

}  // namespace workbench
