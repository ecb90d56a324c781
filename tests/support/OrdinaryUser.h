#pragma once
// Lets a test see file permissions bind when it runs as root (as CI does): while an OrdinaryUser
// lives, the calling thread's file accesses are checked as those of the unprivileged user
// "nobody" (its file-system user id: root's override of file permissions is dropped with it), and
// the given folder, with everything in it, belongs to that user. For any other user it changes
// nothing: the permissions bind already.
//
// Only the calling thread is affected: the code under test must touch the files on that thread.

#include <QString>

namespace testsupport {

class OrdinaryUser {
public:
    explicit OrdinaryUser(QString const& folder);
    ~OrdinaryUser();
    OrdinaryUser(OrdinaryUser const&) = delete;
    OrdinaryUser& operator=(OrdinaryUser const&) = delete;

    // False when root could not take the ordinary user's place (the test cannot show anything).
    bool isOrdinary() const { return m_ordinary; }

private:
    bool m_switched = false;
    bool m_ordinary = false;
};

} // namespace testsupport
