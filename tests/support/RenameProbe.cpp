// The program's own rename(), linkat(), mkdir() and statvfs(): record the mode of the file that
// takes a name, fail what a test asked to fail, then forward to the C library.

#include "RenameProbe.h"

#include <QFile>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex s_mutex;
std::map<std::string, int> s_modes; // target path -> mode of the file renamed onto it
std::map<std::string, int> s_counts; // target path -> renames and links onto it that succeeded
std::string s_failingRename;        // the next rename onto it fails
std::string s_failingMkdir;         // the next mkdir of it fails
std::string s_refusingFolder;       // every mkdir below it fails with s_refusal
int s_refusal = 0;
std::string s_fullFolder;           // statvfs at it and below reads no free block

// Whether `path` is the armed one; disarms it when it is.
bool takeFailure(std::string& armed, char const* path)
{
    std::lock_guard lock(s_mutex);
    if (armed.empty() || !path || armed != path)
        return false;
    armed.clear();
    return true;
}

// The error a folder creation at `path` fails with while the folders below one are refused; 0 else.
int refusal(char const* path)
{
    std::lock_guard lock(s_mutex);
    if (s_refusingFolder.empty() || !path || std::string(path).rfind(s_refusingFolder + "/", 0) != 0)
        return 0;
    return s_refusal;
}

// Whether `path` is the full folder or lies below it.
bool isFull(char const* path)
{
    std::lock_guard lock(s_mutex);
    if (s_fullFolder.empty() || !path)
        return false;
    std::string const at(path);
    return at == s_fullFolder || at.rfind(s_fullFolder + "/", 0) == 0;
}

} // namespace

namespace {

void record(int directory, char const* from, int flags, char const* to)
{
    struct stat status {};
    if (from && to && ::fstatat(directory, from, &status, flags) == 0) {
        std::lock_guard lock(s_mutex);
        s_modes[to] = static_cast<int>(status.st_mode & 07777);
    }
}

// A rename or link that did not succeed gave the target nothing (Qt links a temporary file first
// and renames it when the target exists).
int counted(int result, char const* to)
{
    if (result == 0 && to) {
        std::lock_guard lock(s_mutex);
        ++s_counts[to];
    }
    return result;
}

template <typename Function>
Function next(char const* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int rename(char const* from, char const* to)
{
    using Rename = int (*)(char const*, char const*);
    static Rename const forward = next<Rename>("rename");
    if (takeFailure(s_failingRename, to)) {
        errno = EIO;
        return -1;
    }
    record(AT_FDCWD, from, AT_SYMLINK_NOFOLLOW, to);
    return counted(forward(from, to), to);
}

extern "C" int mkdir(char const* path, mode_t mode)
{
    using Mkdir = int (*)(char const*, mode_t);
    static Mkdir const forward = next<Mkdir>("mkdir");
    if (takeFailure(s_failingMkdir, path)) {
        errno = EIO;
        return -1;
    }
    if (int const error = refusal(path)) {
        errno = error;
        return -1;
    }
    return forward(path, mode);
}

// Qt gives an unnamed temporary file (O_TMPFILE) its name with linkat.
extern "C" int linkat(int fromDirectory, char const* from, int toDirectory, char const* to, int flags)
{
    using Linkat = int (*)(int, char const*, int, char const*, int);
    static Linkat const forward = next<Linkat>("linkat");
    record(fromDirectory, from, (flags & AT_SYMLINK_FOLLOW) ? 0 : AT_SYMLINK_NOFOLLOW, to);
    return counted(forward(fromDirectory, from, toDirectory, to, flags), to);
}

extern "C" int statvfs(char const* path, struct statvfs* room)
{
    using Statvfs = int (*)(char const*, struct statvfs*);
    static Statvfs const forward = next<Statvfs>("statvfs");
    int const result = forward(path, room);
    if (result == 0 && isFull(path)) {
        room->f_bfree = 0;
        room->f_bavail = 0;
    }
    return result;
}

namespace renameprobe {

int modeRenamedOnto(QString const& target)
{
    std::lock_guard lock(s_mutex);
    auto const found = s_modes.find(QFile::encodeName(target).toStdString());
    return found == s_modes.end() ? -1 : found->second;
}

int timesRenamedOnto(QString const& target)
{
    std::lock_guard lock(s_mutex);
    auto const found = s_counts.find(QFile::encodeName(target).toStdString());
    return found == s_counts.end() ? 0 : found->second;
}

void reset()
{
    std::lock_guard lock(s_mutex);
    s_modes.clear();
    s_counts.clear();
    s_failingRename.clear();
    s_failingMkdir.clear();
    s_refusingFolder.clear();
    s_refusal = 0;
    s_fullFolder.clear();
}

void failRenameOnto(QString const& target)
{
    std::lock_guard lock(s_mutex);
    s_failingRename = QFile::encodeName(target).toStdString();
}

void failMkdir(QString const& folder)
{
    std::lock_guard lock(s_mutex);
    s_failingMkdir = QFile::encodeName(folder).toStdString();
}

void failMkdirsBelow(QString const& folder, int error)
{
    std::lock_guard lock(s_mutex);
    s_refusingFolder = QFile::encodeName(folder).toStdString();
    s_refusal = error;
}

void fillUp(QString const& folder)
{
    std::lock_guard lock(s_mutex);
    s_fullFolder = QFile::encodeName(folder).toStdString();
}

} // namespace renameprobe
