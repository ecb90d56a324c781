#include "ScreenGrab.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace velmora::ecs::gui {

namespace {

// Whether the screen's pixels come as 32-bit words, least significant byte first: the layout of
// QImage::Format_RGB32 (the byte above the colour left unused).
bool wordPixels(xcb_setup_t const& setup, xcb_screen_t const& screen)
{
    if (screen.root_depth != 24 && screen.root_depth != 32)
        return false;
    if (setup.image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(&setup); formats.rem > 0; xcb_format_next(&formats)) {
        if (formats.data->depth == screen.root_depth)
            return formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
    }
    return false;
}

} // namespace

QImage grabX11Screen(QRect const& area, std::string const& displayName)
{
    if (area.isEmpty())
        return {};
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> const connection(
        xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), &screenNumber), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return {};
    xcb_setup_t const* setup = xcb_get_setup(connection.get());
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0 || !wordPixels(*setup, *screens.data))
        return {};
    xcb_screen_t const& screen = *screens.data;
    if (!QRect(0, 0, screen.width_in_pixels, screen.height_in_pixels).contains(area))
        return {};

    xcb_get_image_cookie_t const cookie =
        xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen.root, static_cast<std::int16_t>(area.x()),
                      static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                      static_cast<std::uint16_t>(area.height()), ~0u);
    xcb_generic_error_t* error = nullptr;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection.get(), cookie, &error);
    std::free(error);
    if (!reply)
        return {};
    int const bytesPerLine = area.width() * 4;
    if (xcb_get_image_data_length(reply) < bytesPerLine * area.height()) {
        std::free(reply);
        return {};
    }
    // The byte above the colour is left to the server: RGB32 wants it opaque.
    auto* const pixels = reinterpret_cast<std::uint32_t*>(xcb_get_image_data(reply));
    std::size_t const count = std::size_t(area.width()) * std::size_t(area.height());
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] |= 0xff000000u;
    // The image reads the reply's pixels where they are and frees the reply with itself.
    return QImage(xcb_get_image_data(reply), area.width(), area.height(), bytesPerLine, QImage::Format_RGB32,
                  [](void* data) { std::free(data); }, reply);
}

std::function<QImage()> primaryScreenGrabber()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    QScreen const* screen = QGuiApplication::primaryScreen();
    if (!screen || (screen->depth() != 24 && screen->depth() != 32))
        return {};
    // The screen's place on the X screen, in its pixels.
    QRect const area(screen->geometry().topLeft() * screen->devicePixelRatio(),
                     screen->geometry().size() * screen->devicePixelRatio());
    return [area] { return grabX11Screen(area); };
}

} // namespace velmora::ecs::gui
