// The rename probe of the test support sees the permissions of a file as it is renamed into place.

#include <RenameProbe.h>

#include <gtest/gtest.h>

#include <QSaveFile>
#include <QTemporaryDir>

TEST(RenameProbeTest, SeesTheModeOfASaveFileAtItsCommit)
{
    QTemporaryDir dir;
    QString const path = dir.filePath("probe");
    renameprobe::reset();
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    file.write("x");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(renameprobe::modeRenamedOnto(path), 0604);
}
