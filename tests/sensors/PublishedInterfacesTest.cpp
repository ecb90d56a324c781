// The meta-object surfaces the views and the other components are written against: names,
// kinds, argument types and names, results and notify signals, in declaration order.

#include "WorkstationsFixture.h"

#include "sensors/ExternalButtonListener.h"
#include "sensors/ExternalDevices.h"
#include "sensors/Sensors.h"
#include "sensors/UPower.h"
#include "sensors/UPowerDevice.h"
#include "sensors/VncModel.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSignalSpy>

namespace {

using namespace workstationstest;

// "kind result name(type argument, ...)" for every method the class itself declares.
QStringList methods(QMetaObject const& meta)
{
    // Indexed by QMetaMethod::methodType(), whose values run Method, Signal, Slot, Constructor
    // from 0, so each entry names its kind as the meta-object records it.
    static char const* const kinds[] = {"method", "signal", "slot", "constructor"};
    QStringList entries;
    // Starting at methodOffset() leaves out everything inherited from QObject and other bases. A
    // change in a base class therefore does not alter these lists.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        QMetaMethod const method = meta.method(i);
        QStringList arguments;
        for (int a = 0; a < method.parameterCount(); ++a)
            arguments << QString::fromLatin1(method.parameterTypes().at(a) + ' ' + method.parameterNames().at(a));
        // Only private members are marked. Public and protected ones carry no prefix, so moving a
        // slot between those two would not show here.
        QString const access = method.access() == QMetaMethod::Private ? QStringLiteral("private ") : QString();
        // Access, kind, result type and name, then arguments in parentheses. UPower's
        // onDeviceAdded gives "private slot void onDeviceAdded(QDBusObjectPath deviceObjectPath)".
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
        // A property without a notify signal shows "-" in that place, and one that is not writable
        // shows "ro". syncSuccess, with a notify signal and no setter, gives "bool syncSuccess
        // syncSuccessChanged ro".
        entries << QString::fromLatin1(property.typeName()) + ' ' + property.name() + ' '
                + (property.hasNotifySignal() ? property.notifySignal().name() : QByteArray("-")) + ' '
                + (property.isWritable() ? "rw" : "ro");
    }
    return entries;
}

TEST(PublishedInterfaces, TheSynchronisationModel)
{
    QMetaObject const& meta = SyncModel::staticMetaObject;
    // The base class is checked as well, since the method and property lists leave out everything
    // it declares.
    EXPECT_STREQ(meta.superClass()->className(), "QObject");
    EXPECT_EQ(properties(meta), (QStringList{"bool syncInProgress syncInProgressChanged rw",
                                             "bool syncSuccess syncSuccessChanged ro"}));
    // Both overloads of masterSyncAvailable are listed, each in its own place. Reordering them
    // breaks the comparison as surely as renaming one.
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
    // methods() starts after the base's methods, so only these four slots are compared; the
    // superclass check covers the rest.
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
    // No properties are declared here, so nothing on this class can be bound as a property; its
    // surface is its four signals.
    EXPECT_TRUE(properties(meta).isEmpty());
    EXPECT_EQ(methods(meta), (QStringList{"signal void sensorDataReceived(velmora::sensors::SensorDataEvent event)",
                                          "signal void sensorConfigChanged(velmora::sensors::SensorConfig config)",
                                          "signal void sensorSwitched(velmora::sensors::SwitchSensor switchInfo)",
                                          "signal void dataFromMasterAvaliableChanged()"}));
}

TEST(PublishedInterfaces, TheDataServerAnnouncesItsTalker)
{
    // Only the first declared method is pinned, so the talker signal must stay first while later
    // members may change freely.
    QStringList const declared = methods(velmora::ecs::DataServer::staticMetaObject);
    ASSERT_FALSE(declared.isEmpty());
    EXPECT_EQ(declared.first(), "signal void talkerChanged()");
}

TEST(PublishedInterfaces, ThePowerServiceClient)
{
    QMetaObject const& meta = UPower::staticMetaObject;
    EXPECT_STREQ(meta.className(), "UPower");
    EXPECT_STREQ(meta.superClass()->className(), "QObject");
    EXPECT_TRUE(properties(meta).isEmpty());
    // Private slots are listed with their prefix and argument names, so renaming one of them, or a
    // parameter, changes this list.
    EXPECT_EQ(methods(meta), (QStringList{"signal void deviceAdded(UPowerDevice* )",
                                          "signal void deviceRemoved(UPowerDevice* )",
                                          "slot void start()",
                                          "slot void stop()",
                                          "slot bool update()",
                                          "private slot void onServiceRegistered()",
                                          "private slot void onServiceUnregistered()",
                                          "private slot void onDeviceAdded(QDBusObjectPath deviceObjectPath)",
                                          "private slot void onDeviceRemoved(QDBusObjectPath deviceObjectPath)"}));
    // Registered, so that the service's signals reach the two slots by name.
    EXPECT_NE(QMetaType::type("QDBusObjectPath"), QMetaType::UnknownType);
}

// "Name: key value, ..." for every enumeration the class declares.
QStringList enumerations(QMetaObject const& meta)
{
    QStringList entries;
    // Only enumerations registered in this class are listed, from enumeratorOffset(), each with
    // its keys and values in key order. Renumbering a key fails the test as surely as renaming it.
    for (int i = meta.enumeratorOffset(); i < meta.enumeratorCount(); ++i) {
        QMetaEnum const enumeration = meta.enumerator(i);
        QStringList values;
        for (int k = 0; k < enumeration.keyCount(); ++k)
            values << QStringLiteral("%1 %2").arg(enumeration.key(k)).arg(enumeration.value(k));
        entries << QString::fromLatin1(enumeration.name()) + ": " + values.join(QStringLiteral(", "));
    }
    return entries;
}

TEST(PublishedInterfaces, ThePowerDevice)
{
    QMetaObject const& meta = UPowerDevice::staticMetaObject;
    EXPECT_STREQ(meta.className(), "UPowerDevice");
    EXPECT_STREQ(meta.superClass()->className(), "QObject");
    EXPECT_TRUE(properties(meta).isEmpty());
    // The device class declares no methods or properties of its own, so its two enumerations are
    // its whole surface.
    EXPECT_TRUE(methods(meta).isEmpty());
    // Every value is pinned: StateFullyCharged must stay 4 and TypeBattery must stay 2. A key
    // inserted mid-list shifts every value after it and fails the test.
    EXPECT_EQ(enumerations(meta),
              (QStringList{"State: StateUnknown 0, StateCharging 1, StateDischarging 2, StateEmpty 3, "
                           "StateFullyCharged 4, StatePendingCharge 5, StatePendingDischarge 6",
                           "Type: TypeUnknown 0, TypeLinePower 1, TypeBattery 2, TypeUps 3, TypeMonitor 4, "
                           "TypeMouse 5, TypeKeyboard 6, TypePda 7, TypePhone 8"}));
}

TEST(PublishedInterfaces, TheHardwareButtonListener)
{
    QMetaObject const& meta = ExternalButtonListener::staticMetaObject;
    EXPECT_STREQ(meta.className(), "ExternalButtonListener");
    EXPECT_STREQ(meta.superClass()->className(), "QObject");
    EXPECT_TRUE(properties(meta).isEmpty());
    EXPECT_EQ(methods(meta), (QStringList{"signal void receivedSignal(QString signal)"}));
}

TEST(PublishedInterfaces, TheRemoteAssistanceModel)
{
    QMetaObject const& meta = velmora::ecs::gui::VncModel::staticMetaObject;
    EXPECT_STREQ(meta.superClass()->className(), "QObject");
    EXPECT_TRUE(properties(meta).isEmpty());
    // Plain invokable methods show as "method". The getters and setters here are such methods, not
    // properties, since properties() is empty.
    EXPECT_EQ(methods(meta), (QStringList{"signal void changed()",
                                          "private slot void onRegistered()",
                                          "private slot void onUnregistered()",
                                          "private slot void onMessage(QString m)",
                                          "method void refresh()",
                                          "method void toggleVnc()",
                                          "method void toggleSsh()",
                                          "method void toggleFw()",
                                          "method void appendExcludeFw()",
                                          "method void restartFw()",
                                          "method bool getVncCloseState()",
                                          "method bool getSshCloseState()",
                                          "method bool getFwEnableState()",
                                          "method QString getVcnTunnelStatus()",
                                          "method QString getSshTunnelStatus()",
                                          "method QString getFwStatus()",
                                          "method QString getHost()",
                                          "method void setHost(QString v)",
                                          "method int getPort()",
                                          "method void setPort(int v)",
                                          "method int getSshPort()",
                                          "method void setSshPort(int v)",
                                          "method QString getLogin()",
                                          "method void setLogin(QString v)",
                                          "method QStringList getMessages()"}));
}

TEST(PublishedInterfaces, TheExternalDevices)
{
    using velmora::ecs::devices::ExternalDevices;
    QMetaObject const& meta = ExternalDevices::staticMetaObject;
    EXPECT_STREQ(meta.superClass()->className(), "QObject");
    QStringList expectedProperties;
    QStringList expectedMethods;
    // The nine flags share one pattern: a read-write bool property whose notify signal is its name
    // plus "Changed", carrying the value under the property's own name. For example,
    // isAisAvailable gives "bool isAisAvailable isAisAvailableChanged rw" and "signal void
    // isAisAvailableChanged(bool isAisAvailable)".
    for (char const* flag : {"isCompasAvailable", "isAisAvailable", "isEchoAvailable", "isArpaAvailable",
                             "isUswStationAvailable", "isWeatherDeviceAvailable", "isWifiExist", "isWifiEnabled",
                             "isWifiConnected"}) {
        expectedProperties << QStringLiteral("bool %1 %1Changed rw").arg(flag);
        expectedMethods << QStringLiteral("signal void %1Changed(bool %1)").arg(flag);
    }
    expectedProperties << "QString wifiInfo wifiInfoChanged rw";
    // The remaining members are written out in full because the setters' parameter names differ
    // (newIsCompasAvailable against isAisAvailable), and they must match exactly.
    expectedMethods << "signal void wifiInfoChanged(QString wifiInfo)"
                    << "signal void checkUpdatesFinished(int exitCode, int exitStatus)"
                    << "signal void batteryInfoChanged()"
                    << "signal void externalNetworkConnectionOpened(QString source)"
                    << "signal void externalNetworkConnectionClosed(QString source)"
                    << "slot void setIsCompasAvailable(bool newIsCompasAvailable)"
                    << "slot void setIsAisAvailable(bool isAisAvailable)"
                    << "slot void setIsEchoAvailable(bool isEchoAvailable)"
                    << "slot void setIsArpaAvailable(bool isArpaAvailable)"
                    << "slot void setIsUswStationAvailable(bool isUswStationAvailable)"
                    << "slot void setIsWeatherDeviceAvailable(bool newIsWeatherDeviceAvailable)"
                    << "slot void setIsWifiExist(bool newIsWifiExist)"
                    << "slot void setIsWifiEnabled(bool newIsWifiEnabled)"
                    << "slot void setIsWifiConnected(bool isWifiConnected)"
                    << "slot void setWifiInfo(QString newWifiInfo)"
                    << "slot void checkSensors()"
                    << "slot void externalConnectionOpened(QString source)"
                    << "slot void externalConnectionClosed(QString source)"
                    << "private slot void onWirelessEnabledChanged(bool state)"
                    << "private slot void onNetworkDeviceAction(QString uni)"
                    << "private slot void onNetworkConnectionAction(QString path)"
                    << "method QVariantMap getBatteryInfoQML()"
                    << "method void checkUpdates()";
    // Both lists are compared whole, so an added, removed or reordered member fails the test.
    EXPECT_EQ(properties(meta), expectedProperties);
    EXPECT_EQ(methods(meta), expectedMethods);
}

TEST(PublishedInterfaces, TheExternalDevicesPropertiesAnnounceOnlyChanges)
{
    velmora::ecs::devices::ExternalDevices devices(nullptr);
    QMetaObject const& meta = *devices.metaObject();
    // Walks every property the class declares, so a property added later is held to the same rule
    // without any change to the test.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        QMetaProperty const property = meta.property(i);
        SCOPED_TRACE(property.name());
        // The "2" prefix is the marker the SIGNAL() macro adds, which QSignalSpy's string form
        // expects before the method signature.
        QSignalSpy spy(&devices, QByteArray("2") + property.notifySignal().methodSignature());
        // Only bool and QString properties are expected: a bool gets true, anything else gets
        // "Harbour". Each property must start at some other value, or the writes below would
        // announce nothing and the count would stay 0.
        QVariant const other = property.type() == QVariant::Bool ? QVariant(true) : QVariant(QStringLiteral("Harbour"));
        // write() returning true also shows that each property has a setter the meta-object can
        // reach.
        ASSERT_TRUE(property.write(&devices, property.read(&devices)));
        EXPECT_EQ(spy.count(), 0) << "the current value";
        // Two equal writes in a row: the first changes the value and emits once, the second
        // matches it and must stay silent, giving a count of exactly 1.
        ASSERT_TRUE(property.write(&devices, other));
        ASSERT_TRUE(property.write(&devices, other));
        EXPECT_EQ(spy.count(), 1);
    }
}

} // namespace
