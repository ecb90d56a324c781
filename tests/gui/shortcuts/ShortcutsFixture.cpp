/*
 * Implements the shortcut test fixture: a probe action that appends its id to a shared vector when
 * run, helpers that give each test its own shortcuts file in the current user's folder, and media
 * folders that TearDown removes before the main window fixture tears down.
 */
#include "ShortcutsFixture.h"

#include "settings/Settings.h"

#include <QDir>
#include <QFile>

namespace shortcutstest {

using velmora::ecs::gui::ShortcutsManager;
using velmora::ecs::gui::ShortcutTourHandlersBuilder;

// The probe's own item has no mouse button; its key, modifiers and id all come from the arguments.
Probe::Probe(int id, int key, unsigned int modifiers, std::vector<int>* runs, bool hidden)
    : ShortcutHandler({key, modifiers, id, 0}, id), m_runs(runs), m_hidden(hidden)
{
}

QString Probe::getDescription() const
{
    return QStringLiteral("probe %1").arg(handlerId);
}

void ShortcutsTest::TearDown()
{
    for (QString const& medium : m_mounted)
        QDir(medium).removeRecursively();
    MainWindowTest::TearDown();
}

QString ShortcutsTest::userDir()
{
    return app().GetSettings()->getCurrentUserDir();
}

QString ShortcutsTest::mountMedium(QString const& name)
{
    QString const medium = root() + "/media/" + name;
    QDir().mkpath(medium);
    m_mounted << medium;
    return medium;
}

// Removing any leftover file first makes every manager start as on a fresh user folder, whatever
// an earlier test wrote under that name.
std::unique_ptr<ShortcutsManager> ShortcutsTest::makeManager(QString const& fileName) const
{
    QFile::remove(userDir() + fileName);
    return std::make_unique<ShortcutsManager>(nullptr, fileName, std::make_shared<ShortcutTourHandlersBuilder>());
}

QByteArray ShortcutsTest::readFile(QString const& path)
{
    QFile file(path);
    // A file that cannot be opened, such as a missing one, reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ShortcutsTest::writeFile(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

} // namespace shortcutstest
