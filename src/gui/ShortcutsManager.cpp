// Keeps the shortcut handlers for a window and sends the window's key and mouse presses to them
// through an event filter. load reads the user's bindings file, falls back to the defaults and
// rewrites the file when that file is refused or absent. Each row edit changes the handlers in
// memory, reports the changed rows to the callback and saves. Handlers are held twice: m_handlers,
// sorted by id, for matching and saving, and m_visible, the non-hidden subset, whose indexes are
// the rows the editing methods take. While a capture flag is set, the next suitable press goes to
// the callback instead of running an action.
#define ECS_LOG_TAG "ShortcutsManager"
#include "ShortcutsManager.h"

#include "GuiBase.h"
#include "core/CheckedSave.h"
#include "core/App.h"
#include "core/DamagedFiles.h"
#include "core/Log.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>
#include <sstream>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// A set binds each of the few commands once: far less than this.
constexpr qint64 kMaxSetBytes = 64 << 10;

// Does nothing when the file is absent, so a first run without a file simply gets the defaults
// written. Otherwise keepDamagedCopy is asked for a copy. An empty returned path is taken to mean
// no copy was kept.
void keepRefusedFile(QString const& path)
{
    if (!QFileInfo::exists(path))
        return;
    // The defaults replace the whole file: the operator's bindings stay in a copy.
    ReadFailure refused = ReadFailure::None;
    QString const copy = keepDamagedCopy(path, &refused);
    if (refused != ReadFailure::None && refused != ReadFailure::Missing)
        ECS_LOG(WARNING) << path << " is " << readFailureText(refused);
    if (copy.isEmpty())
        ECS_LOG(WARNING) << path << " refused, no copy could be kept; the default bindings are restored";
    else
        ECS_LOG(WARNING) << path << " refused, kept as " << copy << "; the default bindings are restored";
}

bool isLetter(int key)
{
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

// Keys the numeric keypad has, with Num Lock on or off.
bool isKeypadKey(int key)
{
    switch (key) {
    case Qt::Key_Plus: case Qt::Key_Minus: case Qt::Key_Asterisk: case Qt::Key_Slash:
    case Qt::Key_Period: case Qt::Key_Comma: case Qt::Key_Equal: case Qt::Key_Enter:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up:
    case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Insert:
    case Qt::Key_Delete: case Qt::Key_Clear:
        return true;
    default:
        return key >= Qt::Key_0 && key <= Qt::Key_9;
    }
}

// The modifiers of a press as a binding names them: the key of a printed symbol (not a letter)
// already is the shifted character, so a Shift held for it was spent on the character ("+" is
// Shift+"=" on many layouts), and the keypad's flag only says where one of its keys was.
unsigned int bindingModifiers(int key, unsigned int modifiers)
{
    // Printable keys from Space to the tilde, other than letters, count as symbols. For example,
    // Shift+"=" arrives as Key_Plus with Shift; dropping Shift leaves Key_Plus with no modifiers,
    // which is the form of the default plus binding.
    bool const symbol = key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde && !isLetter(key);
    if (symbol)
        modifiers &= ~static_cast<unsigned int>(Qt::ShiftModifier);
    // A keypad "+" arrives with KeypadModifier. Removing the flag lets it match the same binding
    // as the main-row key.
    if (isKeypadKey(key))
        modifiers &= ~static_cast<unsigned int>(Qt::KeypadModifier);
    return modifiers;
}

// A lone modifier press keeps a key capture waiting.
bool endsNoKeyCapture(int key)
{
    // True means keep waiting: key 0, unknown keys and a lone Shift, Alt or Control do not end a
    // capture, so modifiers can be held before the key is pressed.
    static int const keys[] = {0, Qt::Key_unknown, Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Control};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// The pointer buttons work the chart; they are never captured nor matched.
bool isNeverHandled(int button)
{
    // Tested before capture in handleMousePress, so even a capture never takes these buttons.
    static int const buttons[] = {Qt::NoButton, Qt::LeftButton, Qt::RightButton};
    return std::find(std::begin(buttons), std::end(buttons), button) != std::end(buttons);
}

// True while the item with the keyboard focus takes typed text (an editable text field).
bool editableTextHasFocus(QObject* watched)
{
    auto* window = qobject_cast<QWindow*>(watched);
    QObject* focus = window ? window->focusObject() : QGuiApplication::focusObject();
    // If there is no focus item, or the window itself holds the focus, no text field is active.
    if (!focus || focus == watched)
        return false;
    // The focused item is asked for ImEnabled, which items that accept input-method text answer
    // true. sendEvent delivers the query synchronously, so the answer is ready on the next line.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

} // namespace

// The builder may be null; build then returns no handlers, and no press will match.
ShortcutsManager::ShortcutsManager(QObject* parent, QString const& fileName,
                                   std::shared_ptr<ShortcutHandlersBuilder> builder)
    : QObject(parent), m_fileName(fileName), m_builder(std::move(builder))
{
}

bool ShortcutsManager::initialize(QWindow* window)
{
    if (!window)
        return false;
    // Handlers are loaded before the filter is installed, so the first press already has bindings
    // to match. A null window returns false with nothing loaded.
    load();
    window->installEventFilter(this);
    return true;
}

QString ShortcutsManager::userFilePath(char const* function) const
{
    auto* settings = App::GetInstance()->GetSettings();
    if (!settings) {
        ECS_LOG(ERROR) << " settings nullptr";
        return {};
    }
    QString const userDir = settings->getCurrentUserDir();
    if (userDir.isEmpty()) {
        // Not the process's working folder: the bindings belong in the user's folder only.
        ECS_LOG_ERROR(ERROR) << function << ": no user folder for the shortcuts file";
        return {};
    }
    // The file name is appended as it is, with no separator added.
    return userDir + m_fileName;
}

std::deque<std::shared_ptr<ShortcutHandler>> ShortcutsManager::build(ShortcutsConfig const& config) const
{
    return m_builder ? m_builder->construct(config) : std::deque<std::shared_ptr<ShortcutHandler>>();
}

void ShortcutsManager::load()
{
    // Without settings the current handlers stay and nothing is read or written.
    if (!App::GetInstance()->GetSettings()) {
        ECS_LOG(ERROR) << " settings nullptr";
        return;
    }
    QString const path = userFilePath("load");
    if (path.isEmpty()) {
        // The operator keeps working keys; nothing can be written.
        setHandlers(build(defaultShortcutsConfig()));
        return;
    }
    // open fails for a missing file as well as for a refused one. In both cases reset writes the
    // defaults.
    if (!open(path.toStdString())) {
        keepRefusedFile(path);
        // reset has already swapped in the default handlers, so only the save can fail here.
        if (!reset()) {
            if (GuiBase* gui = appGui())
                gui->addMessage(tr("The shortcuts could not be saved"));
        }
    }
    ECS_LOG(TRACE) << path << ":";
    for (auto const& handler : m_handlers)
        ECS_LOG(TRACE) << handler->getKeySequence() << " " << handler->getDescription();
}

bool ShortcutsManager::open(std::string const& path, FileOrigin origin, QString* refusal)
{
    QString const name = QString::fromStdString(path);
    QByteArray bytes;
    // Reads at most 64 << 10 bytes. A larger file is refused before any parsing.
    if (ReadFailure const failure = readWholeFile(name, origin, kMaxSetBytes, bytes); failure != ReadFailure::None) {
        if (failure != ReadFailure::Missing)
            ECS_LOG(ERROR) << name << " is " << readFailureText(failure);
        if (refusal && failure == ReadFailure::TooLarge)
            *refusal = tr("the set is larger than %1 KB, more than a set of bindings takes").arg(kMaxSetBytes >> 10);
        else if (refusal)
            *refusal = tr("the set cannot be read");
        return false;
    }
    try {
        std::istringstream stream(bytes.toStdString());
        ShortcutsConfig config;
        std::string error;
        ShortcutsRefusal refused = ShortcutsRefusal::Damaged;
        if (!readShortcutsConfig(stream, config, error, &refused)) {
            ECS_LOG(ERROR) << "open shorcut config error: " << name << ": " << (error.empty() ? "no bindings" : error);
            if (refusal && refused == ShortcutsRefusal::TooManyBindings)
                *refusal = tr("the set holds more bindings than there are commands (%1)").arg(shortcutCommandCount());
            else if (refusal)
                *refusal = tr("the set is damaged");
            return false;
        }
        // Every handler is replaced, and only after the whole document has converted. A refused
        // file leaves the current handlers in place.
        setHandlers(build(config));
        return true;
    } catch (std::exception const& exception) {
        ECS_LOG(ERROR) << exception.what();
        if (refusal)
            *refusal = tr("the set is damaged");
        return false;
    }
}

bool ShortcutsManager::save() const
{
    QString const path = userFilePath("save");
    return !path.isEmpty() && saveAs(path.toStdString());
}

bool ShortcutsManager::saveAs(std::string const& path) const
{
    std::ostringstream text;
    std::string error;
    bool written = false;
    try {
        ShortcutsConfig config;
        // Every handler is saved, hidden ones included, in m_handlers' id order rather than the
        // order the file was read in.
        for (auto const& handler : m_handlers) {
            config.push_back({handler->key, handler->modifiers, handler->handlerId,
                              static_cast<std::uint32_t>(handler->mouseButtons)});
        }
        written = serialize::to_json(config, text, error);
    } catch (std::exception const& exception) {
        ECS_LOG(ERROR) << exception.what();
        return false;
    }
    if (!error.empty())
        ECS_LOG(ERROR) << error;
    if (!written)
        return false;
    // Written aside and renamed, so that a failed write leaves the previous file whole.
    SaveError saveError;
    if (!saveFileChecked(QString::fromStdString(path), QByteArray::fromStdString(text.str()), &saveError)) {
        ECS_LOG(ERROR) << "cannot save the shortcuts to " << path << ": " << saveError.reason;
        return false;
    }
    return true;
}

bool ShortcutsManager::reset()
{
    // The defaults take effect in memory even if the save fails; the result reports only the save.
    setHandlers(build(defaultShortcutsConfig()));
    return save();
}

void ShortcutsManager::setHandlers(std::deque<std::shared_ptr<ShortcutHandler>> const& handlers)
{
    // Matching is switched off while the lists are rebuilt, then restored to its previous state
    // rather than forced on.
    bool const enabled = m_enabled.exchange(false);
    m_handlers = handlers;
    // std::sort is not stable, so handlers that share an id may end up in either order. Key and
    // button matching take the first in this order.
    std::sort(m_handlers.begin(), m_handlers.end(),
              [](auto const& a, auto const& b) { return a->handlerId < b->handlerId; });
    // m_visible is rebuilt from the sorted list, so a row number is a position among the visible
    // handlers in id order.
    m_visible.clear();
    std::copy_if(m_handlers.begin(), m_handlers.end(), std::back_inserter(m_visible),
                 [](auto const& handler) { return !handler->isHide(); });
    m_enabled.exchange(enabled);
}

bool ShortcutsManager::setShortcut(unsigned long row, int key, unsigned int modifiers)
{
    if (row >= m_visible.size())
        return false;
    if (key != 0) {
        for (auto const& handler : m_handlers) {
            // This pass covers every handler, including hidden ones and the row's own. For
            // example, binding Ctrl+A to row 3 while row 5 holds it clears row 5. If row 3 already
            // held Ctrl+A, it is cleared here and set again with its flag raised, so row 3 is
            // reported too. A hidden handler cleared here is not reported, because notifyChanged
            // walks only visible rows.
            if (handler->key == key && handler->modifiers == modifiers) {
                handler->key = 0;
                handler->modifiers = 0;
                handler->changed = true;
            }
        }
    }
    ShortcutHandler& handler = *m_visible[row];
    if (handler.key != key || handler.modifiers != modifiers) {
        handler.key = key;
        handler.modifiers = modifiers;
        handler.changed = true;
    }
    // Rows are reported before the save, so the view follows the change even when save returns
    // false; the edit stays in memory either way.
    notifyChanged();
    return save();
}

bool ShortcutsManager::dissable(unsigned long row)
{
    return setShortcut(row, 0, 0);
}

bool ShortcutsManager::setMouseButtons(unsigned long row, int button)
{
    if (row >= m_visible.size())
        return false;
    if (button != 0) {
        for (auto const& handler : m_handlers) {
            // Uses the same uniqueness rule as keys, matched on the button value alone.
            if (handler->mouseButtons == button) {
                handler->mouseButtons = 0;
                handler->changed = true;
            }
        }
    }
    ShortcutHandler& handler = *m_visible[row];
    if (handler.mouseButtons != button) {
        handler.mouseButtons = button;
        handler.changed = true;
    }
    notifyChanged();
    return save();
}

bool ShortcutsManager::dissableMouseHandler(unsigned long row)
{
    return setMouseButtons(row, 0);
}

QString ShortcutsManager::getDescription(unsigned long row) const
{
    return row < m_visible.size() ? m_visible[row]->getDescription() : QString();
}

QString ShortcutsManager::getKeySequence(unsigned long row) const
{
    return row < m_visible.size() ? m_visible[row]->getKeySequence() : QString();
}

QString ShortcutsManager::getMouseButtons(unsigned long row) const
{
    return row < m_visible.size() ? m_visible[row]->getMouseButtons() : QString();
}

unsigned long ShortcutsManager::getCountHandlers() const
{
    return m_visible.size();
}

void ShortcutsManager::notifyChanged()
{
    // Rows are visible indexes, the same ones the editing calls took. Each flag is reset, so a
    // later call reports only newer changes.
    for (unsigned long row = 0; row < m_visible.size(); ++row) {
        if (!m_visible[row]->changed)
            continue;
        m_visible[row]->changed = false;
        if (m_callback)
            m_callback->onShortcutChanged(row);
    }
}

bool ShortcutsManager::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true filters the event out, so Qt stops delivering it. Unhandled events go on to
    // the base filter.
    if (event->type() == QEvent::KeyPress && handleKeyPress(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::MouseButtonPress && handleMousePress(static_cast<QMouseEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

bool ShortcutsManager::handleKeyPress(QObject* watched, QKeyEvent* event)
{
    int const key = event->key();
    auto const modifiers = static_cast<unsigned int>(event->modifiers());
    // Capture is checked before matching, so a captured press never also runs an action. The
    // modifiers passed to the callback are the event's own, not reduced by bindingModifiers.
    if (m_keyCapture.load()) {
        if (endsNoKeyCapture(key))
            return false;
        // exchange lets only one press end a capture. Without a callback, the capture still ends.
        if (m_keyCapture.exchange(false) && m_callback)
            m_callback->onCapture(key, modifiers);
        return false; // the captured press still reaches the focused item
    }
    if (!m_enabled.load() || key == 0)
        return false;
    // Typed text belongs to the text field being edited ("+", "-", Ctrl+A among them).
    if (!event->text().isEmpty() && editableTextHasFocus(watched))
        return false;
    auto const matching = [&](unsigned int wanted) {
        return std::find_if(m_handlers.begin(), m_handlers.end(), [&](auto const& handler) {
            return handler->key == key && handler->modifiers == wanted;
        });
    };
    // A binding made with exactly these modifiers comes first.
    auto match = matching(modifiers);
    if (match == m_handlers.end())
        match = matching(bindingModifiers(key, modifiers));
    if (match == m_handlers.end())
        return false;
    if (event->isAutoRepeat()) {
        // A held key runs its action once; the repeats are kept from the items as well.
        event->setAccepted(false);
        return true;
    }
    auto const handler = *match; // alive while it runs, whatever the action changes
    return runAction(*handler, event);
}

bool ShortcutsManager::handleMousePress(QMouseEvent* event)
{
    int const button = event->button();
    if (isNeverHandled(button))
        return false;
    if (m_mouseCapture.load()) {
        if (m_mouseCapture.exchange(false) && m_callback)
            m_callback->onMouseCapture(button);
        return false;
    }
    if (!m_enabled.load())
        return false;
    // The first handler in id order that is bound to this button runs; modifiers play no part in
    // mouse bindings.
    auto const match = std::find_if(m_handlers.begin(), m_handlers.end(),
                                    [button](auto const& handler) { return handler->mouseButtons == button; });
    if (match == m_handlers.end())
        return false;
    auto const handler = *match; // alive while it runs, whatever the action changes
    return runAction(*handler, event);
}

bool ShortcutsManager::runAction(ShortcutHandler const& handler, QEvent* event)
{
    // The action is requested and the event is marked not accepted. The true result then makes the
    // filter drop the event.
    handler.doRequest();
    event->setAccepted(false);
    return true;
}

} // namespace velmora::ecs::gui
