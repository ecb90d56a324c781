// Where a path from a list or an export really leads: links resolved, also below entries that do
// not exist yet, and free names that never replace an entry.

#include "TestSupport.h"
#include "core/GuardedPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using velmora::ecs::freeFilePath;
using velmora::ecs::isLinkFreeBelow;
using velmora::ecs::liesInside;
using velmora::ecs::moveToFreeName;

class GuardedPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder() + "/sub"));
        ASSERT_TRUE(QDir().mkpath(outside()));
        ASSERT_TRUE(QFile::link(outside(), folder() + "/out"));
        ASSERT_TRUE(QFile::link(folder() + "/sub", folder() + "/in"));
        ASSERT_TRUE(QFile::link(m_dir.path() + "/nowhere", folder() + "/broken"));
    }
    QString folder() const { return m_dir.path() + "/spool"; }
    QString outside() const { return m_dir.path() + "/outside"; }

    testsupport::TempDir m_dir;
};

TEST_F(GuardedPathsTest, APathLiesInsideOnlyWhereItsLinksLead)
{
    struct Case {
        QString path;
        bool inside;
    };
    std::vector<Case> const cases{
        {folder() + "/a.rtz", true},
        {folder() + "/not/made/yet.rtz", true},
        {folder() + "/in/a.rtz", true},
        {folder() + "//sub///a.rtz", true},
        {folder() + "/out/a.rtz", false},
        {folder() + "/out/not/made/yet.rtz", false},
        {folder() + "/out", false},
        {folder() + "/broken", false},
        {folder() + "/broken/a.rtz", false},
        {folder() + "/../outside/a.rtz", false},
        {folder() + "/./a.rtz", false},
        {folder() + "/sub/..", false},
        {folder(), false},
        {folder() + "x/a.rtz", false},
        {"spool/a.rtz", false},
        {"", false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(liesInside(c.path, folder()), c.inside) << c.path.toStdString();
    EXPECT_TRUE(liesInside(outside() + "/a.rtz", folder() + "/out")) << "a linked folder is where it leads";
}

TEST_F(GuardedPathsTest, NoLinkMayLieBelowTheRoot)
{
    struct Case {
        QString path;
        bool linkFree;
    };
    std::vector<Case> const cases{
        {folder() + "/sub/a.txt", true},
        {folder() + "/new/a.txt", true},
        {folder() + "/out/a.txt", false},
        {folder() + "/in", false},
        {folder() + "/broken", false},
        {folder() + "/../spool/sub/a.txt", false},
        {folder(), false},
        {outside() + "/a.txt", false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(isLinkFreeBelow(folder(), c.path), c.linkFree) << c.path.toStdString();
    EXPECT_TRUE(isLinkFreeBelow(folder() + "/out", folder() + "/out/a.txt")) << "the root itself may be a link";
}

TEST_F(GuardedPathsTest, ATakenNameIsNumberedAndNeverReplaced)
{
    QString const sub = folder() + "/sub";
    EXPECT_EQ(freeFilePath(sub, "Route.rtz"), sub + "/Route.rtz");
    for (char const* name : {"Route.rtz", "Route_2.rtz", "logs_1.tar.gz"}) {
        QFile file(sub + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    ASSERT_TRUE(QFile::link(outside() + "/x", sub + "/Route_3.rtz"));
    EXPECT_EQ(freeFilePath(sub, "Route.rtz"), sub + "/Route_4.rtz");
    EXPECT_EQ(freeFilePath(sub, "logs_1.tar.gz"), sub + "/logs_1_2.tar.gz");
    EXPECT_EQ(freeFilePath(sub, "README"), sub + "/README");

    QString const source = m_dir.path() + "/new.rtz";
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
    file.close();
    EXPECT_EQ(moveToFreeName(source, sub, "Route.rtz"), sub + "/Route_4.rtz");
    QFile kept(sub + "/Route.rtz");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    EXPECT_FALSE(QFileInfo::exists(outside() + "/x"));
    EXPECT_EQ(moveToFreeName(m_dir.path() + "/missing.rtz", sub, "Route.rtz"), QString());
}

} // namespace
