#include "OrdinaryUser.h"

#include <QDirIterator>
#include <QFile>

#include <pwd.h>
#include <sys/fsuid.h>
#include <unistd.h>

namespace testsupport {

namespace {

uid_t ordinaryUserId()
{
    passwd const* const nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

void handOver(QString const& folder, uid_t user)
{
    auto const chown = [user](QString const& path) {
        return ::lchown(QFile::encodeName(path).constData(), user, static_cast<gid_t>(-1)) == 0;
    };
    chown(folder);
    QDirIterator files(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        chown(files.next());
}

// setfsuid answers the previous id whatever it did: ask again to learn the current one.
uid_t currentFileSystemUserId()
{
    return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
}

} // namespace

OrdinaryUser::OrdinaryUser(QString const& folder)
{
    if (::geteuid() != 0) {
        m_ordinary = true;
        return;
    }
    uid_t const user = ordinaryUserId();
    handOver(folder, user);
    ::setfsuid(user);
    m_switched = true;
    m_ordinary = currentFileSystemUserId() == user;
}

OrdinaryUser::~OrdinaryUser()
{
    if (m_switched)
        ::setfsuid(0);
}

} // namespace testsupport
