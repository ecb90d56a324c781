// A power cut at any moment must leave every settings file complete: a child process saves all
// stores in a loop and is killed at a random moment, many times over.

#include "SettingsFixture.h"
#include "settings/Settings.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

using namespace velmora::ecs::settings;
using namespace settingstest;

namespace {

class ReliabilityTest : public SettingsFixture {};

QStringList keyNames(QMetaEnum const& keys)
{
    QStringList names;
    for (int i = 0; i < keys.keyCount(); ++i) {
        if (QByteArray(keys.key(i)) != "LENGTH")
            names.append(keys.key(i));
    }
    return names;
}

TEST_F(ReliabilityTest, KilledWhileSavingLeavesEveryFileWholeWithAllKeys)
{
    struct Expected {
        char const* file;
        QStringList keys;
    };
    std::vector<Expected> const expected{
        {"ecs.json", keyNames(QMetaEnum::fromType<EcsSettings::E_EcsSettings>())},
        {"vessel.json", keyNames(QMetaEnum::fromType<VesselSettings::E_VesselSettings>())},
        {"targets.json", keyNames(QMetaEnum::fromType<TargetsSettings::E_TargetsSettings>())},
        {"groundingCheck.json", keyNames(QMetaEnum::fromType<GroundingCheckSettings::E_GroundingCheckSettings>())},
        {"sensors.json", keyNames(QMetaEnum::fromType<SensorSettings::E_SensorSettings>())},
        {"echo.json", keyNames(QMetaEnum::fromType<EchoSettings::E_EchoSettings>())},
        {"common_data.json", keyNames(QMetaEnum::fromType<CommonData::E_CommonData>())},
    };
    QString const root = m_dir.path();
    QString const current = root + "/application-ecs/current_config/";
    for (int run = 0; run < 25; ++run) {
        SCOPED_TRACE(run);
        QProcess saver;
        saver.start(ECS_SETTINGS_SAVER, {root});
        ASSERT_TRUE(saver.waitForStarted());
        ASSERT_TRUE(saver.waitForReadyRead(30000)) << saver.readAllStandardError().toStdString();
        ASSERT_EQ(saver.readAllStandardOutput().trimmed(), "ready");
        QThread::msleep(QRandomGenerator::global()->bounded(40));
        saver.kill();
        ASSERT_TRUE(saver.waitForFinished());

        for (Expected const& e : expected) {
            SCOPED_TRACE(e.file);
            QFile file(current + e.file);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QJsonParseError error{};
            QJsonDocument const document = QJsonDocument::fromJson(file.readAll(), &error);
            ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
            ASSERT_TRUE(document.isObject());
            for (QString const& key : e.keys)
                EXPECT_TRUE(document.object().contains(key)) << key.toStdString();
        }
    }
}

} // namespace
