#pragma once
// Replaces settings files so that a kill at any moment leaves every configuration wholly old or
// wholly new.
//
// A saved configuration is built in a hidden staging folder beside it and swapped in by two
// renames (the old folder aside, the new one in); the old one is deleted afterwards. A deleted
// configuration is renamed aside before its files go. The plain files of the current
// configuration folder are replaced through a journal: the new files are staged beside that
// folder, the journal (their names) is written last and atomically, then the files are moved in
// and the others removed; sub-folders (the chart presets) stay. At start, the recover functions
// finish what was committed and drop what was not. Links are never followed.

#include <QFileInfoList>
#include <QString>

namespace velmora::ecs::settings::configfiles {

struct Outcome {
    enum Failure { None, Create, Copy, Remove };
    Failure failure = None;
    QString file; // the file that could not be copied
    explicit operator bool() const { return failure == None; }
};

// The plain files of a folder, without links and kept copies of damaged files.
QFileInfoList plainFiles(QString const& folder);
// Whether the path, with or without a trailing separator, is a symbolic link.
bool isLink(QString const& path);
// The first entry of the folder that is a link; empty when there is none.
QString firstLink(QString const& folder);

// Saves the plain files of `current` as the configuration folder `target`, replacing it.
Outcome saveConfiguration(QString const& current, QString const& target);
// Deletes the configuration folder `target`.
bool removeConfiguration(QString const& target);
// Makes the plain files of `current` those of the folder `source` (none when empty).
Outcome replaceCurrentFiles(QString const& current, QString const& source);

// Finishes or undoes the saves and deletions that a kill interrupted in a configurations folder.
void recoverConfigurations(QString const& configs);
// Finishes a replacement of the current files whose journal was written, drops one that was not.
void recoverCurrentFiles(QString const& current);

} // namespace velmora::ecs::settings::configfiles
