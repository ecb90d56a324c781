#pragma once
// One bridge per data folder. A module that runs holds a lock on the file "application-ecs.lock"
// in its data folder (an flock, which the system drops when the holding process ends, however it
// ends: a lock left by a dead bridge is no lock and is simply taken). The holder's process id is
// written into the file, for the words of the start that finds it held. A start takes it before it
// touches any file of the data folder (the recovery of a cut restore or backup included); a start
// that finds it held touches nothing and does not start.
//
// The lock is held until the process ends: a module released and started again in the same
// process (the host's restart) finds it its own, and so does a module whose host took the data
// folder's lock before it wrote anything there. GUI thread, at the module's start.

#include <QString>

namespace velmora::ecs {

// Where the data folder's lock stands after holdDataFolder.
struct DataFolderHold {
    enum Outcome {
        Held,        // this process holds it
        HeldByOther, // another running process holds it: this bridge must not start
        NoLock,      // the lock file cannot be made or used: nothing keeps a second bridge off
    };
    Outcome outcome = NoLock;
    QString why; // for HeldByOther and NoLock, in words for the log
};

// Takes the lock on `dataFolder` (made when missing), or finds it already this process's.
DataFolderHold holdDataFolder(QString const& dataFolder);

} // namespace velmora::ecs
