// Chart installation on the simulated bridge from a medium that lists a named pipe as a cell: the
// officer scans and installs, the installation ends with a line naming the pipe, and the bridge
// then ends as usual (the fixture's end). The pipe held a pooled thread in the kernel's open until
// something wrote to it: Install kept its spinner, and a host told to quit lost its window but
// stayed.

#include "BridgeFixture.h"
#include "HostileMedium.h"
#include "SimEncStore.h"
#include "SimSiblings.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <algorithm>
#include <limits>

namespace {

class ChartInstallBridgeTest : public BridgeTest {
protected:
    // The generated set on a medium of the bridge, its cell VM5GENB1 a named pipe; the set's folder.
    QString putSetWithAPipeOnAMedium()
    {
        QString const generated = sim::generatedEncFolder() + "/ENC_ROOT";
        QString const set = m_root.path() + "/media/PIPE_STICK/ENC_ROOT";
        QDirIterator it(generated, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QString const file = it.next();
            QString const target = set + "/" + QDir(generated).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).path());
            EXPECT_TRUE(QFile::copy(file, target)) << target.toStdString();
        }
        EXPECT_TRUE(testsupport::makeSpecialFile(set + "/VM5GENB1/VM5GENB1.000", testsupport::SpecialFile::NamedPipe));
        return set;
    }
    // The result lines of the latest installation in the bridge's logbook.
    QStringList lastInstallationLines()
    {
        std::vector<LogRecordEncInstall> records;
        std::uint64_t count = 0;
        auto const logBook = session().bridge().logbook()->logBook();
        EXPECT_TRUE(logBook->getEncInstall(0, std::numeric_limits<std::int64_t>::max(), 1, 1, records, count));
        QStringList lines;
        if (!records.empty()) {
            for (QJsonValue const& line : QJsonDocument::fromJson(QByteArray::fromStdString(records.front().text))
                                              .object()
                                              .value("results")
                                              .toArray())
                lines << line.toString();
        }
        return lines;
    }
};

TEST_F(ChartInstallBridgeTest, ASetListingANamedPipeEndsAtOnceNamingThePipeAndInstallsTheRest)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QString const set = putSetWithAPipeOnAMedium();
    QObject* model = contextObject("SencModel");
    ASSERT_NE(model, nullptr);
    QSignalSpy found(model, SIGNAL(fileFounded(int, QString, QString, QString)));
    ASSERT_TRUE(QMetaObject::invokeMethod(model, "btnScanEncsClicked"));
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            return !model->property("isSearching").toBool()
                   && std::any_of(found.begin(), found.end(), [&](auto const& hit) { return hit.at(1) == set; });
        },
        "the scan offering the set", 120000));

    QSignalSpy infos(model, SIGNAL(showInfo(QString)));
    bool started = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(model, "installCharts", Q_RETURN_ARG(bool, started), Q_ARG(QString, set),
                                          Q_ARG(QString, QStringLiteral("PIPE_SET"))));
    ASSERT_TRUE(started);
    // Waits long: the bridge's other programs load the machine; a held installation never ends.
    ASSERT_TRUE(testsupport::waitFor([&] { return !model->property("isInstalling").toBool(); }, "the installation's end",
                                     120000));

    ASSERT_FALSE(infos.isEmpty());
    EXPECT_EQ(infos.last().at(0).toString(), "The installation passed with errors (see installation log).");
    QStringList const lines = lastInstallationLines();
    EXPECT_TRUE(lines.contains("VM5GENB1/VM5GENB1.000: not a regular file, not read")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Cell VM4GENA1 edition 3 update 0 installed without warnings and errors."))
        << lines.join('\n').toStdString();
}

} // namespace
