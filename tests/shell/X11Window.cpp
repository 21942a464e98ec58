/*
 * Asks an X server over xcb about windows that belong to other programs. Each query sends a
 * request and blocks for its reply, which `reply` wraps so that it is freed. The constructor
 * connects and finds the root window; `waitForWindow` searches the root's children for an id,
 * which the other methods then take. They need a working connection, so check `connected` first.
 */
#include "X11Window.h"

#include <QElapsedTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> reply(T *pointer)
{
    return Reply<T>(pointer, &std::free);
}

} // namespace

X11Display::X11Display()
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        // xcb_connect returns an object even on failure, and that too has to be released.
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the screen that $DISPLAY names: `:0.1` gives 1, so one step past the first.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
}

X11Display::~X11Display()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

QByteArray X11Display::property(quint32 window, const char *name)
{
    // The 1 asks only for an existing atom, so a name the server doesn't know gives no atom rather
    // than creating one.
    const auto atom = reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 1, uint16_t(strlen(name)), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};
    // The length counts 32-bit units: at most 4096 * 4 = 16384 bytes are fetched, and a longer
    // value is cut.
    const auto value = reply(xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    if (!value)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(value.get())),
        xcb_get_property_value_length(value.get()));
}

std::optional<quint32> X11Display::waitForWindow(const QString &title, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    do {
        const auto tree
            = reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
        if (tree) {
            const xcb_window_t *children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                // A window can vanish between the two requests; its reply is then null and it is
                // passed over.
                const auto attributes = reply(xcb_get_window_attributes_reply(
                    m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
                if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE
                    && QString::fromUtf8(property(children[i], "WM_NAME")) == title)
                    return children[i];
            }
        }
        QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

QString X11Display::wmClass(quint32 window)
{
    // Both texts end in a zero byte, so the split leaves an empty last part, which has to go or
    // the joined text would end in a dot.
    QList<QByteArray> parts = property(window, "WM_CLASS").split('\0');
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return QString::fromUtf8(parts.join('.'));
}

std::optional<QSize> X11Display::minimumSize(quint32 window)
{
    // WM_NORMAL_HINTS: flags, x, y, width, height, min_width, min_height, ... as 32-bit values.
    const QByteArray hints = property(window, "WM_NORMAL_HINTS");
    // min_height is the seventh value, so 28 bytes are the least that hold it.
    if (hints.size() < 7 * 4)
        return std::nullopt;
    const auto *values = reinterpret_cast<const qint32 *>(hints.constData());
    constexpr qint32 minimumSizeFlag = 1 << 4;
    if (!(values[0] & minimumSizeFlag))
        return std::nullopt;
    return QSize(values[5], values[6]);
}

QSize X11Display::size(quint32 window)
{
    const auto geometry
        = reply(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    return geometry ? QSize(geometry->width, geometry->height) : QSize();
}

QImage X11Display::grab(quint32 window)
{
    const QSize extent = size(window);
    const auto image = reply(xcb_get_image_reply(m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(extent.width()),
            uint16_t(extent.height()), ~0u),
        nullptr));
    if (!image || image->depth < 24)
        return {};
    // A 24- or 32-bit window comes as 32 bits a pixel, blue first: Qt's RGB32 on a little-endian host.
    const QImage view(xcb_get_image_data(image.get()), extent.width(), extent.height(), QImage::Format_RGB32);
    // `view` only borrows the reply's buffer, which is freed on return; the copy owns its pixels.
    return view.copy();
}
