#pragma once
// A grab of the X server's screen over a connection of its own, so that a thread other than the GUI
// thread can take it: Qt's grab makes the GUI thread wait while the server sends the whole screen
// (10-30 ms for 1920 x 1080, more on a loaded machine), longer than a frame.

#include <QImage>
#include <QRect>

#include <functional>
#include <string>

namespace velmora::ecs::gui {

// That area (pixels of the X screen) of the default screen of the X display `displayName` ($DISPLAY
// when empty), as an RGB32 image; a null image without the display, for an area not on the screen,
// or for a screen whose pixels are not 32-bit words (depths 24 and 32). Any thread may call it; each
// call opens and closes its own connection.
QImage grabX11Screen(QRect const& area, std::string const& displayName = {});

// A grab of the whole primary screen (as QScreen::grabWindow(0) gives it) that any thread may run;
// an empty function where the windows are not on an X server whose screen grabX11Screen can read,
// and the grab then has to be made on the GUI thread. Called on the GUI thread.
std::function<QImage()> primaryScreenGrabber();

} // namespace velmora::ecs::gui
