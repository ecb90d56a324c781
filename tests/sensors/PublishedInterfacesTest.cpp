// The meta-object surfaces the views and the other components are written against: names,
// kinds, argument types and names, results and notify signals, in declaration order.

#include "WorkstationsFixture.h"

#include "sensors/Sensors.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace {

using namespace workstationstest;

// "kind result name(type argument, ...)" for every method the class itself declares.
QStringList methods(QMetaObject const& meta)
{
    static char const* const kinds[] = {"method", "signal", "slot", "constructor"};
    QStringList entries;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        QMetaMethod const method = meta.method(i);
        QStringList arguments;
        for (int a = 0; a < method.parameterCount(); ++a)
            arguments << QString::fromLatin1(method.parameterTypes().at(a) + ' ' + method.parameterNames().at(a));
        QString const access = method.access() == QMetaMethod::Private ? QStringLiteral("private ") : QString();
        entries << access + kinds[method.methodType()] + ' ' + method.typeName() + ' ' + method.name() + '('
                + arguments.join(QStringLiteral(", ")) + ')';
    }
    return entries;
}

// "type name notify writable" for every property the class itself declares.
QStringList properties(QMetaObject const& meta)
{
    QStringList entries;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        QMetaProperty const property = meta.property(i);
        entries << QString::fromLatin1(property.typeName()) + ' ' + property.name() + ' '
                + (property.hasNotifySignal() ? property.notifySignal().name() : QByteArray("-")) + ' '
                + (property.isWritable() ? "rw" : "ro");
    }
    return entries;
}

TEST(PublishedInterfaces, TheSynchronisationModel)
{
    QMetaObject const& meta = SyncModel::staticMetaObject;
    EXPECT_STREQ(meta.superClass()->className(), "QObject");
    EXPECT_EQ(properties(meta), (QStringList{"bool syncInProgress syncInProgressChanged rw",
                                             "bool syncSuccess syncSuccessChanged ro"}));
    EXPECT_EQ(methods(meta), (QStringList{"signal void syncInProgressChanged(bool syncInProgress)",
                                          "signal void syncSuccessChanged(bool syncSuccess)",
                                          "slot bool synchronize(int syncType)",
                                          "slot void setSyncInProgress(bool syncInProgress)",
                                          "slot bool masterSyncAvailable(velmora::sync::SyncType what)",
                                          "slot bool masterHwidMatch()",
                                          "slot bool masterSyncAvailable(int what)"}));
}

TEST(PublishedInterfaces, TheWorkstationNodesModel)
{
    QMetaObject const& meta = DeviceNodesSettings::staticMetaObject;
    EXPECT_STREQ(meta.superClass()->className(), "QAbstractListModel");
    EXPECT_TRUE(properties(meta).isEmpty());
    // The default argument gives a second entry without it.
    EXPECT_EQ(methods(meta), (QStringList{"slot QStringList getNodeNamesAndSfies(bool isIgnoringThisSfi)",
                                          "slot QStringList getNodeNamesAndSfies()",
                                          "slot QStringList getRegularTalkers()",
                                          "slot void giveMaster(int index)"}));
}

TEST(PublishedInterfaces, TheSensorDataProcessor)
{
    QMetaObject const& meta = velmora::ecs::sensorsProc::Sensors::staticMetaObject;
    EXPECT_TRUE(properties(meta).isEmpty());
    EXPECT_EQ(methods(meta), (QStringList{"signal void sensorDataReceived(velmora::sensors::SensorDataEvent event)",
                                          "signal void sensorConfigChanged(velmora::sensors::SensorConfig config)",
                                          "signal void sensorSwitched(velmora::sensors::SwitchSensor switchInfo)",
                                          "signal void dataFromMasterAvaliableChanged()"}));
}

TEST(PublishedInterfaces, TheDataServerAnnouncesItsTalker)
{
    QStringList const declared = methods(velmora::ecs::DataServer::staticMetaObject);
    ASSERT_FALSE(declared.isEmpty());
    EXPECT_EQ(declared.first(), "signal void talkerChanged()");
}

} // namespace
