/*
 * Converts sensor configurations to and from a JSON array file and loads or saves that file for
 * the sensor manager. load reads the whole file through the module's size-limited reader and turns
 * each array element into a configuration with fromJson. It returns the list only when the
 * document is an array and every element is fit. Otherwise the file is moved aside, and the seed
 * list is read through SimSensorManager::readConfigs and saved in its place at once. save turns
 * every configuration into an object with toJson and writes the document with a checked save. The
 * errors of each step are gathered in one text, joined by "; ".
 */
#include "SimSensorStore.h"

#include "SimSensorManager.h"

#include "CheckedSave.h"
#include "DamagedFiles.h"
#include "GuardedPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace sim {

using namespace velmora::sensors;

namespace {

// Far more than a bridge's list of sensors takes.
constexpr qint64 kMaxListBytes = 4 << 20;

QString text(std::string const& value)
{
    return QString::fromStdString(value);
}

QJsonObject toJson(SensorConfig const& sensor)
{
    QJsonArray sentences;
    for (SensorSentence const& sentence : sensor.sentences)
        sentences.append(QJsonObject{{"formatter", text(sentence.formatter)}, {"checkCrc", sentence.checkCrc}});
    QJsonArray talkers;
    for (std::string const& talker : sensor.talkers)
        talkers.append(text(talker));
    QJsonArray transmitters;
    for (SfiTransmitterInstance const& transmitter : sensor.sfiTransmitters)
        transmitters.append(QJsonObject{{"interfaceKey", text(transmitter.interfaceKey)},
                                        {"instance", int(transmitter.instance)}});
    // The priority is written as a decimal string, not a JSON number, and fromJson parses it back
    // with toULongLong, so the value never passes through a double.
    return {{"type", int(sensor.type)},
            {"id", text(sensor.id)},
            {"name", text(sensor.name)},
            {"priority", QString::number(sensor.priority)},
            {"timeout", qint64(sensor.timeout)},
            {"portType", sensor.portType},
            {"address", text(sensor.address)},
            {"port", int(sensor.port)},
            {"baudRate", sensor.baudRate},
            {"dataBits", sensor.dataBits},
            {"stopBits", sensor.stopBits},
            {"parity", sensor.parity},
            {"lineMode", sensor.lineMode},
            {"checkSfi", sensor.checkSfi},
            {"binaryMode", sensor.binaryMode},
            {"checkTagCrc", sensor.checkTagCrc},
            {"tagPedantic", sensor.tagPedantic},
            {"meiVersion", sensor.meiVersion},
            {"listenAddress", text(sensor.listenAddress)},
            {"linkKey", text(sensor.linkKey)},
            {"reconnect", sensor.reconnect},
            {"positionX", double(sensor.positionX)},
            {"positionY", double(sensor.positionY)},
            {"talkers", talkers},
            {"sentences", sentences},
            {"strictParsing", sensor.strictParsing},
            {"active", sensor.active},
            {"dataRecording", sensor.dataRecording},
            {"targetAssociation", sensor.targetAssociation},
            {"differentialReceiver", sensor.differentialReceiver},
            {"device", int(sensor.device)},
            {"channel", int(sensor.channel)},
            {"sfiTransmitters", transmitters}};
}

// A configuration of the file; nothing when a field has the wrong kind of value. Missing fields
// keep the record's defaults.
std::optional<SensorConfig> fromJson(QJsonValue const& value)
{
    // One element that is not an object makes the whole list unfit in load.
    if (!value.isObject())
        return std::nullopt;
    QJsonObject const object = value.toObject();
    SensorConfig sensor;
    bool fit = true;
    // An absent key leaves the field at the record's default. A present key of the wrong JSON kind
    // clears `fit` but still assigns the converted value, and the record is then discarded as a
    // whole. Integer fields are cast from the double without a check, so 3.7 for "port" reads as 3
    // and stays fit.
    auto read = [&](char const* key, auto& field) {
        using Field = std::decay_t<decltype(field)>;
        QJsonValue const entry = object.value(QLatin1String(key));
        if (entry.isUndefined())
            return;
        if constexpr (std::is_same_v<Field, bool>) {
            fit = fit && entry.isBool();
            field = entry.toBool();
        } else if constexpr (std::is_same_v<Field, std::string>) {
            fit = fit && entry.isString();
            field = entry.toString().toStdString();
        } else if constexpr (std::is_same_v<Field, float>) {
            fit = fit && entry.isDouble();
            field = float(entry.toDouble());
        } else {
            fit = fit && entry.isDouble();
            field = Field(entry.toDouble());
        }
    };
    // Starts at -1, so a missing "type" fails the range check below. A missing or empty "id" fails
    // it as well.
    int type = -1;
    read("type", type);
    fit = fit && type >= 0 && type < int(UnknownSensorType) && object.value("id").isString()
          && !object.value("id").toString().isEmpty();
    sensor.type = SensorType(type);
    read("id", sensor.id);
    read("name", sensor.name);
    // Unlike the other fields, the priority must be present: a missing key reads as an empty
    // string, toULongLong clears priorityRead, and the record is refused.
    bool priorityRead = true;
    sensor.priority = object.value("priority").toString().toULongLong(&priorityRead);
    fit = fit && priorityRead;
    read("timeout", sensor.timeout);
    read("portType", sensor.portType);
    read("address", sensor.address);
    read("port", sensor.port);
    read("baudRate", sensor.baudRate);
    read("dataBits", sensor.dataBits);
    read("stopBits", sensor.stopBits);
    read("parity", sensor.parity);
    read("lineMode", sensor.lineMode);
    read("checkSfi", sensor.checkSfi);
    read("binaryMode", sensor.binaryMode);
    read("checkTagCrc", sensor.checkTagCrc);
    read("tagPedantic", sensor.tagPedantic);
    read("meiVersion", sensor.meiVersion);
    read("listenAddress", sensor.listenAddress);
    read("linkKey", sensor.linkKey);
    read("reconnect", sensor.reconnect);
    read("positionX", sensor.positionX);
    read("positionY", sensor.positionY);
    read("strictParsing", sensor.strictParsing);
    read("active", sensor.active);
    read("dataRecording", sensor.dataRecording);
    read("targetAssociation", sensor.targetAssociation);
    read("differentialReceiver", sensor.differentialReceiver);
    read("device", sensor.device);
    read("channel", sensor.channel);
    // The list entries are not type-checked. A non-string talker becomes an empty string, and a
    // missing array adds nothing.
    sensor.talkers.clear();
    for (QJsonValue const& talker : object.value("talkers").toArray())
        sensor.talkers.push_back(talker.toString().toStdString());
    for (QJsonValue const& entry : object.value("sentences").toArray())
        sensor.sentences.push_back({entry.toObject().value("formatter").toString().toStdString(),
                                    entry.toObject().value("checkCrc").toBool()});
    // The interface key keeps at most its first 17 characters, and the instance is cut to eight
    // bits, so 300 becomes 44.
    for (QJsonValue const& entry : object.value("sfiTransmitters").toArray())
        sensor.sfiTransmitters.push_back({entry.toObject().value("interfaceKey").toString().left(17).toStdString(),
                                          std::uint8_t(entry.toObject().value("instance").toInt())});
    if (!fit)
        return std::nullopt;
    return sensor;
}

} // namespace

std::vector<SensorConfig> SimSensorStore::load(std::string const& seedPath, std::string& error) const
{
    QString const path = text(m_path);
    // Read as the module reads its files: a pipe or a device in its place is never opened and is
    // put aside as a damaged list is.
    QByteArray bytes;
    velmora::ecs::ReadFailure const failure =
        velmora::ecs::readWholeFile(path, velmora::ecs::FileOrigin::Root, kMaxListBytes, bytes);
    // Every outcome except a missing file goes through the parse. The list is used only when the
    // document is an array whose elements are all fit.
    if (failure != velmora::ecs::ReadFailure::Missing) {
        QJsonParseError parse{};
        QJsonDocument const document = QJsonDocument::fromJson(bytes, &parse);
        std::vector<SensorConfig> sensors;
        // A non-array document gives an empty array(), so the loop adds nothing and `whole` stays
        // false. An empty array is whole and returns an empty list, not the seed.
        bool whole = document.isArray();
        for (QJsonValue const& value : document.array()) {
            std::optional<SensorConfig> sensor = fromJson(value);
            whole = whole && sensor.has_value();
            if (sensor)
                sensors.push_back(std::move(*sensor));
        }
        if (whole)
            return sensors;
        // Kept for the service engineer as the module keeps its own damaged files; one that cannot
        // be moved (its folder is read-only) is replaced by the save below, or refused with it.
        QString const aside = velmora::ecs::moveDamagedAside(path);
        // A file that was read but did not parse is called "damaged". A read failure is described
        // by the reader's own text.
        QString const why = failure == velmora::ecs::ReadFailure::None ? QStringLiteral("damaged")
                                                                        : velmora::ecs::readFailureText(failure);
        error = m_path + ": " + why.toStdString()
                + (aside.isEmpty() ? std::string(", not kept") : ", kept as " + aside.toStdString())
                + "; starting from the seed list";
    }
    // Also reached for a missing file, where `error` is still empty. A seed list that is not
    // understood yields an empty list, which is still saved and returned.
    std::string seedError;
    std::vector<SensorConfig> seeded = SimSensorManager::readConfigs(seedPath, seedError);
    if (!seedError.empty())
        error += (error.empty() ? "" : "; ") + seedError;
    std::string saveError;
    // A failed save only adds to `error`; the seeded list is returned all the same.
    if (!save(seeded, saveError))
        error += (error.empty() ? "" : "; ") + saveError;
    return seeded;
}

bool SimSensorStore::save(std::vector<SensorConfig> const& sensors, std::string& error) const
{
    QString const path = text(m_path);
    // The folder is created first, and the result is not checked. A folder that cannot be made
    // shows up as the checked save failing below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QJsonArray array;
    for (SensorConfig const& sensor : sensors)
        array.append(toJson(sensor));
    velmora::ecs::SaveError failure;
    if (velmora::ecs::saveFileChecked(path, QJsonDocument(array).toJson(), &failure))
        return true;
    error = m_path + ": cannot be written: " + failure.reason.toStdString();
    return false;
}

} // namespace sim
