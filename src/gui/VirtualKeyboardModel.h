#pragma once
// The on-screen keyboard: when it is shown, which key page it shows, the shift state, key presses
// turned into key events for the focused field, and switching the X keyboard's layout group. Lives
// on the GUI thread; the X keyboard is polled every 200 ms over the one connection it was given.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

namespace velmora::x11 {
class IXkbKeyboard;
}

namespace velmora::ecs::settings {
class Settings;
}

namespace velmora::ecs::gui {

class VirtualKeyboardModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isShiftPressed READ isShiftPressed WRITE setIsShiftPressed NOTIFY isShiftPressedChanged)
    Q_PROPERTY(QUrl kbdSource READ kbdSource WRITE setKbdSource NOTIFY kbdSourceChanged)
    Q_PROPERTY(bool isKeyboardVisible READ isKeyboardVisible WRITE setIsKeyboardVisible NOTIFY isKeyboardVisibleChanged)
public:
    struct KbdPathes {
        QUrl figureSign{QStringLiteral("qrc:/common/qml/VirtKeyboard/KbdFigureSign.qml")};
        QUrl sign{QStringLiteral("qrc:/common/qml/VirtKeyboard/KbdSign.qml")};
        QUrl english{QStringLiteral("qrc:/common/qml/VirtKeyboard/KbdEng.qml")};
        QUrl russian{QStringLiteral("qrc:/common/qml/VirtKeyboard/KbdRus.qml")};
    };
    // The key code of the language key.
    static constexpr int kLanguageKey = 9999;
    static std::vector<std::string> const m_supportedSymbols;

    // `keyboard` may be null (no X display): layouts stay unknown and visibility is not checked.
    VirtualKeyboardModel(QObject* parent, std::shared_ptr<x11::IXkbKeyboard> keyboard);

    // Layout names from an XKB symbols name, for example "pc+us+ru:2+inet(evdev)" gives "us" and "ru".
    static std::vector<std::string> parseLayoutNames(std::string const& symbolsName);

    bool isShiftPressed() const { return m_isShiftPressed; }
    QUrl kbdSource() const { return m_kbdSource; }
    bool isKeyboardVisible() const { return m_isKeyboardVisible; }
    void setIsShiftPressed(bool pressed);
    void setKbdSource(QUrl const& source);
    // A show (true) or hide (false) request of a text entry.
    void setIsKeyboardVisible(bool visible);

    // Takes the ECS setting SYSTEM_VIRTUALKBD from the application's settings and follows it; false
    // without settings.
    bool initialize();
    bool initialize(settings::Settings* settings);
    // Switches the keyboard on or off; switching it off hides the keyboard.
    void setEnabled(bool enabled);
    void setPathes(KbdPathes const& pathes) { m_pathes = pathes; }
    std::vector<std::string> const& layoutNames() const { return m_layoutNames; }
    unsigned groupCount() const { return m_groupCount; }
    int state() const { return m_state; }
    // Reads the current group and picks the page; runs every 200 ms.
    void poll();

signals:
    void isShiftPressedChanged();
    void kbdSourceChanged();
    void isKeyboardVisibleChanged();

public slots:
    void btnClicked(Qt::Key key, QString const& text);
    void btnClicked(Qt::Key key);
    void forceClose();
    void setState(int state);
    void changeLayout();

private slots:
    void onEcsSettingChanged(int setting);

private:
    void readLayouts();
    // The current layout's name when the pages serve it, else empty.
    std::string supportedCurrentLayout();
    void hide();
    void setShown(bool shown);

    std::shared_ptr<x11::IXkbKeyboard> m_keyboard;
    settings::Settings* m_settings = nullptr;
    bool m_isShiftPressed = false;
    QUrl m_kbdSource;
    int m_state = 0;
    bool m_isKeyboardVisible = false;
    int m_requests = 0;
    bool m_enabled = false;
    KbdPathes m_pathes;
    std::vector<std::string> m_layoutNames;
    unsigned m_groupCount = 1;
    unsigned m_currentGroup = 0;
    QTimer m_pollTimer;
};

} // namespace velmora::ecs::gui
