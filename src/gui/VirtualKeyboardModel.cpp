/*
 * Holds the on-screen keyboard's state and drives it from the X keyboard. The constructor reads
 * the layout names and group count once, then polls every 200 ms. Key page 1 or 2 is shown
 * whatever the layout. Page 0 shows the Russian or English page for the current group, as long as
 * that group's layout is supported. Visibility is a count of show requests from text entries, and
 * it only changes while the keyboard is enabled. The enabled flag stays false until initialize()
 * reads the setting. Clicks either turn the page, rotate the layout group, set shift, or are
 * posted as key events to the focused object.
 */
#include "VirtualKeyboardModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <velmora/x11/IXkbKeyboard.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cctype>

namespace velmora::ecs::gui {

// A group whose parsed name is not in this list gives an empty layout, so the poll keeps the
// current page and show requests are ignored.
std::vector<std::string> const VirtualKeyboardModel::m_supportedSymbols{"us", "ru", "en"};

VirtualKeyboardModel::VirtualKeyboardModel(QObject* parent, std::shared_ptr<x11::IXkbKeyboard> keyboard)
    : QObject(parent)
    , m_keyboard(std::move(keyboard))
{
    // Runs before the timer starts, so the first poll already has the layout names.
    readLayouts();
    m_pollTimer.setInterval(200);
    connect(&m_pollTimer, &QTimer::timeout, this, &VirtualKeyboardModel::poll);
    m_pollTimer.start();
}

// Tracing "pc+us+ru:2+inet(evdev)": the first '+' starts collecting, the second pushes "us", and
// ':' pushes "ru" and stops collecting. The next '+' starts "inet", '(' skips "(evdev)", and the
// end of the string pushes "inet", which is then dropped.
std::vector<std::string> VirtualKeyboardModel::parseLayoutNames(std::string const& symbolsName)
{
    std::vector<std::string> names;
    std::string current;
    bool collecting = false;
    auto finish = [&] {
        if (current != "group" && current != "inet" && current != "pc")
            names.push_back(current);
        current.clear();
    };
    for (std::size_t i = 0; i < symbolsName.size(); ++i) {
        char const c = symbolsName[i];
        // Text before the first separator is never collected, so a leading model name such as "pc"
        // never becomes a name.
        if (c == '+' || c == '_') {
            if (collecting)
                finish();
            else
                collecting = true;
        } else if (collecting) {
            if (std::isalpha(static_cast<unsigned char>(c))) {
                current += c;
            } else if (c == '(') {
                // A layout variant: skipped up to its closing parenthesis.
                std::size_t const close = symbolsName.find(')', i);
                // Points at the ')' so that the loop's ++i steps past it; without a ')' the parse
                // ends.
                i = close == std::string::npos ? symbolsName.size() : close;
            } else {
                // Any other character, such as ':' in "ru:2", ends the name, and the group index
                // after it is ignored up to the next separator.
                finish();
                collecting = false;
            }
        }
    }
    if (collecting && !current.empty())
        finish();
    return names;
}

void VirtualKeyboardModel::readLayouts()
{
    if (!m_keyboard || !m_keyboard->isConnected()) {
        ECS_LOG(velmora::logger::ERROR) << "Failed to open Display";
        return;
    }
    // Falls back to group 0 when the server cannot report a group.
    m_currentGroup = m_keyboard->currentGroup().value_or(0);
    std::optional<x11::XkbKeyboardDescription> const description = m_keyboard->description();
    if (!description) {
        ECS_LOG(velmora::logger::ERROR) << "Failed to get keyboard description.";
        return;
    }
    if (description->hasControls) {
        m_groupCount = description->groupCount;
    } else {
        auto const named = std::find_if(description->groupNames.begin(), description->groupNames.end(),
                                        [](std::string const& name) { return name.empty(); });
        // Counts the leading non-empty group names, at most 4; names "English", "Russian", "", ""
        // give 2.
        m_groupCount = static_cast<unsigned>(std::min<std::ptrdiff_t>(named - description->groupNames.begin(), 4));
    }
    if (!description->symbolsName.empty())
        m_layoutNames = parseLayoutNames(description->symbolsName);
}

std::string VirtualKeyboardModel::supportedCurrentLayout()
{
    std::optional<unsigned> const group = m_keyboard ? m_keyboard->currentGroup() : std::nullopt;
    if (!group)
        return {};
    m_currentGroup = *group;
    // A group beyond the parsed names, for example when the symbols name could not be read, counts
    // as unsupported.
    if (m_currentGroup >= m_layoutNames.size())
        return {};
    std::string const& name = m_layoutNames[m_currentGroup];
    bool const supported = std::find(m_supportedSymbols.begin(), m_supportedSymbols.end(), name) != m_supportedSymbols.end();
    return supported ? name : std::string();
}

void VirtualKeyboardModel::poll()
{
    // Pages 1 and 2 are chosen by the key page alone; only page 0 follows the layout.
    if (m_state == 1) {
        setKbdSource(m_pathes.figureSign);
        return;
    }
    if (m_state == 2) {
        setKbdSource(m_pathes.sign);
        return;
    }
    std::string const layout = supportedCurrentLayout();
    if (layout == "ru")
        setKbdSource(m_pathes.russian);
    else if (!layout.empty())
        setKbdSource(m_pathes.english);
}

void VirtualKeyboardModel::setIsShiftPressed(bool pressed)
{
    if (m_isShiftPressed == pressed)
        return;
    m_isShiftPressed = pressed;
    emit isShiftPressedChanged();
}

void VirtualKeyboardModel::setKbdSource(QUrl const& source)
{
    if (m_kbdSource == source)
        return;
    m_kbdSource = source;
    emit kbdSourceChanged();
}

// Every entry asks on focus-in and releases on focus-out, so the keyboard shows exactly while one has
// the focus. The count stays at zero or above: a stray release must not swallow the next request.
void VirtualKeyboardModel::setIsKeyboardVisible(bool visible)
{
    if (!m_enabled)
        return;
    // Without a keyboard connection there is no check. With one, a request made under an
    // unsupported layout is dropped without touching the count.
    if (m_keyboard && m_keyboard->isConnected() && supportedCurrentLayout().empty())
        return;
    m_requests = std::max(0, m_requests + (visible ? 1 : -1));
    setShown(m_requests > 0);
}

void VirtualKeyboardModel::hide()
{
    m_requests = 0;
    setShown(false);
}

// The window's bindings hang on the signal: it comes only when the keyboard appears or goes.
void VirtualKeyboardModel::setShown(bool shown)
{
    if (m_isKeyboardVisible == shown)
        return;
    m_isKeyboardVisible = shown;
    emit isKeyboardVisibleChanged();
}

void VirtualKeyboardModel::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        hide();
}

bool VirtualKeyboardModel::initialize()
{
    App* app = App::GetInstance();
    return initialize(app ? app->GetSettings() : nullptr);
}

bool VirtualKeyboardModel::initialize(settings::Settings* settings)
{
    if (!settings) {
        ECS_LOG(velmora::logger::ERROR) << "settings nullptr";
        return false;
    }
    settings::EcsSettings* ecs = settings->ecsSettings();
    if (!ecs) {
        ECS_LOG(velmora::logger::ERROR) << "ecsSettings nullptr";
        return false;
    }
    m_settings = settings;
    // Read once here; the connection below keeps it current afterwards.
    m_enabled = ecs->getSetting(settings::EcsSettings::SYSTEM_VIRTUALKBD).toBool();
    connect(ecs, &settings::EcsSettings::settingChanged, this,
            [this](settings::EcsSettings::E_EcsSettings setting, QVariant const&) { onEcsSettingChanged(setting); });
    return true;
}

void VirtualKeyboardModel::onEcsSettingChanged(int setting)
{
    if (setting != settings::EcsSettings::SYSTEM_VIRTUALKBD || !m_settings || !m_settings->ecsSettings())
        return;
    setEnabled(m_settings->ecsSettings()->getSetting(settings::EcsSettings::SYSTEM_VIRTUALKBD).toBool());
}

void VirtualKeyboardModel::forceClose()
{
    hide();
}

void VirtualKeyboardModel::setState(int state)
{
    m_state = state;
}

void VirtualKeyboardModel::changeLayout()
{
    // Without groups there is nothing to switch to.
    if (!m_keyboard || m_groupCount == 0)
        return;
    std::optional<unsigned> const group = m_keyboard->currentGroup();
    if (!group)
        return;
    // Rotates to the next group; from group 1 of 2 this gives (2 % 256) % 2 = 0.
    m_keyboard->lockGroup(((*group + 1) % 256) % m_groupCount);
}

void VirtualKeyboardModel::btnClicked(Qt::Key key, QString const& text)
{
    // The page keys only turn the page (the next poll loads it); their labels are no text to type.
    static QStringList const pageKeys{QStringLiteral("abc"), QStringLiteral("?123"), QStringLiteral("=/<")};
    // "abc", "?123" and "=/<" give pages 0, 1 and 2, which the poll maps to the layout page, the
    // figure page and the sign page.
    if (int const page = pageKeys.indexOf(text); page >= 0) {
        setState(page);
        return;
    }
    if (key == kLanguageKey) {
        changeLayout();
    } else if (key == Qt::Key_Shift) {
        setIsShiftPressed(text == QLatin1String("true"));
    } else if (QObject* target = QGuiApplication::focusObject()) {
        // Posted rather than sent, so the event arrives on a later pass of the event loop; with no
        // focused object the key is dropped.
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key,
                                                          m_isShiftPressed ? Qt::ShiftModifier : Qt::NoModifier,
                                                          text, false, 1));
    }
}

void VirtualKeyboardModel::btnClicked(Qt::Key key)
{
    btnClicked(key, QString());
}

} // namespace velmora::ecs::gui
