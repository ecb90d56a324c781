#pragma once
// The operator's shortcut bindings: kept in a file in the user's folder, matched against every
// key and mouse button press that reaches the main window, changed by the settings page.
//
// Threads: GUI thread only. The flags are atomic and changed by exchange.

#include "ShortcutHandler.h"
#include "ShortcutHandlersBuilder.h"
#include "core/GuardedPaths.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <deque>
#include <memory>
#include <string>

class QKeyEvent;
class QMouseEvent;
class QWindow;

namespace velmora::ecs::gui {

class IShortcutsManagerCallback {
public:
    virtual ~IShortcutsManagerCallback() = default;
    virtual void onShortcutChanged(unsigned long row) = 0;
    virtual void onCapture(int key, unsigned int modifiers) = 0;
    virtual void onMouseCapture(int button) = 0;
};

class ShortcutsManager : public QObject {
    Q_OBJECT
public:
    ShortcutsManager(QObject* parent, QString const& fileName,
                     std::shared_ptr<ShortcutHandlersBuilder> builder);

    // Loads the bindings and filters the window's events; false for a null window.
    bool initialize(QWindow* window);
    // The user's file, or the defaults (written to that file) when it cannot be used.
    void load();
    // Replaces all actions by those of the file; false (bindings unchanged) when it cannot be read
    // or is refused, and why in `refusal` (as the officer reads it) when given. A file larger than
    // a set of bindings can be, or with more bindings than there are commands, is refused.
    bool open(std::string const& path, FileOrigin origin = FileOrigin::Root, QString* refusal = nullptr);
    bool save() const;
    bool saveAs(std::string const& path) const;
    bool reset();
    void setHandlers(std::deque<std::shared_ptr<ShortcutHandler>> const& handlers);

    // Rows are positions among the visible actions. A bound key combination or mouse button
    // is taken from any action that had it.
    bool setShortcut(unsigned long row, int key, unsigned int modifiers);
    bool dissable(unsigned long row);
    bool setMouseButtons(unsigned long row, int button);
    bool dissableMouseHandler(unsigned long row);
    QString getDescription(unsigned long row) const;
    QString getKeySequence(unsigned long row) const;
    QString getMouseButtons(unsigned long row) const;
    unsigned long getCountHandlers() const;
    void notifyChanged();

    void setEnabled(bool enabled) { m_enabled.exchange(enabled); }
    void setKeyCapture(bool capture) { m_keyCapture.exchange(capture); }
    void setMouseCapture(bool capture) { m_mouseCapture.exchange(capture); }
    void setCallback(IShortcutsManagerCallback* callback) { m_callback = callback; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKeyPress(QObject* watched, QKeyEvent* event);
    bool handleMousePress(QMouseEvent* event);
    // The bindings file in the user's folder; empty (logged) without a settings owner or a
    // user's folder.
    QString userFilePath(char const* function) const;
    std::deque<std::shared_ptr<ShortcutHandler>> build(ShortcutsConfig const& config) const;
    // Runs the action and keeps the event from going further.
    static bool runAction(ShortcutHandler const& handler, QEvent* event);

    QString m_fileName;
    std::shared_ptr<ShortcutHandlersBuilder> m_builder;
    std::deque<std::shared_ptr<ShortcutHandler>> m_handlers; // ascending action id
    std::deque<std::shared_ptr<ShortcutHandler>> m_visible;  // the rows of the settings table
    std::atomic_bool m_enabled{false};
    std::atomic_bool m_keyCapture{false};
    std::atomic_bool m_mouseCapture{false};
    IShortcutsManagerCallback* m_callback = nullptr;
};

} // namespace velmora::ecs::gui
