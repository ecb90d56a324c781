#pragma once
// The application of the main window tests; shortcut managers of the tests keep their files in
// the current user's folder.

#include "MainWindowFixture.h"

#include "gui/ShortcutHandler.h"
#include "gui/ShortcutsManager.h"

#include <QByteArray>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <memory>
#include <vector>

namespace shortcutstest {

// Modifier masks as the shortcuts manager stores them.
inline unsigned int const kNone = Qt::NoModifier;
inline unsigned int const kAlt = Qt::AltModifier;
inline unsigned int const kCtrl = Qt::ControlModifier;

// An action that records its runs.
class Probe : public velmora::ecs::gui::ShortcutHandler {
public:
    Probe(int id, int key, unsigned int modifiers, std::vector<int>* runs, bool hidden = false);
    QString getDescription() const override;
    bool isHide() const override { return m_hidden; }
    void doRequest() const override { m_runs->push_back(handlerId); }

private:
    std::vector<int>* m_runs;
    bool m_hidden;
};

// A window that records the presses that reach it; presses of the modifier keys themselves
// (which QTest sends around a key with modifiers) are left out.
class RecordingWindow : public QWindow {
public:
    std::vector<int> keys;
    std::vector<int> buttons;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        int const key = event->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta)
            keys.push_back(key);
    }
    void mousePressEvent(QMouseEvent* event) override { buttons.push_back(event->button()); }
};

class ShortcutsTest : public MainWindowTest {
protected:
    void TearDown() override;

    static QString root() { return s_root->path(); }
    static QString userDir();
    // A medium mounted below the media root; removed after the test.
    QString mountMedium(QString const& name);
    // A manager of this test with its own file in the user's folder, built like the shell's.
    std::unique_ptr<velmora::ecs::gui::ShortcutsManager> makeManager(QString const& fileName) const;

    static QByteArray readFile(QString const& path);
    static void writeFile(QString const& path, QByteArray const& bytes);

    QStringList m_mounted;
};

} // namespace shortcutstest
