#pragma once
// The radar settings. View model; lives on the GUI thread. The event processor brings the radar
// module's events (47, 55, 56, 57) to the GUI thread and calls the receiving operations here.
//
// It mirrors the radar module's settings maps (one per radar, -1 for the global map), knows the
// current radar and the radar whose settings page is open, switches the radar overlay of the main
// chart scene and sends every change back to the radar module as events 48, 50 and 51.

#include <velmora/radar/IRadarPlugin.h>

#include <QHash>
#include <QObject>
#include <QVariant>

#include <any>

namespace velmora::ecs::gui {

class RadarSensorSettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isArpaTrackerEnabled READ isArpaTrackerEnabled NOTIFY isArpaTrackerEnabledChanged)
    Q_PROPERTY(bool isArpaTrackerAutoDetectEnabled READ isArpaTrackerAutoDetectEnabled CONSTANT)
    Q_PROPERTY(bool isQtDebugEnabled READ isQtDebugEnabled CONSTANT)
    Q_PROPERTY(QString radarSource READ radarSource WRITE setRadarSource NOTIFY radarSourceChanged)
    Q_PROPERTY(int currentRadarIndex READ currentRadarIndex WRITE setCurrentRadarIndex NOTIFY currentRadarIndexChanged)
    Q_PROPERTY(bool isEditableRadarMaster READ isEditableRadarMaster WRITE setIsEditableRadarMaster NOTIFY
                   isEditableRadarMasterChanged)
    Q_PROPERTY(bool isRadarLayerOn READ isRadarLayerOn WRITE setIsRadarLayerOn NOTIFY isRadarLayerOnChanged)
    Q_PROPERTY(bool isMasterConnected READ isMasterConnected WRITE setIsMasterConnected NOTIFY isMasterConnectedChanged)
public:
#include <velmora/radar/RadarSettingsEnums.inc>

    // The radar module's events.
    static int const kSettingToRadarEvent = 48;
    static int const kAddRadarEvent = 50;
    static int const kDeleteRadarEvent = 51;
    // The main scene's engine property that shows the radar overlay.
    static int const kRadarOverlayProperty = 61;
    // The radar list page, shown while no radar's settings page is open.
    static QString const kRadarListPage;

    explicit RadarSensorSettingsModel(QObject* parent = nullptr);

    // The text of a key in the settings maps: its first enumerator name; empty outside the enumeration.
    static QString key(int key);
    // The page of the radar settings area for a radar interface type; empty when it has none.
    static QString pageOf(int handlerType);

    Q_INVOKABLE void initialize() {}

    bool isArpaTrackerEnabled() const { return m_arpaTrackerEnabled; }
    bool isArpaTrackerAutoDetectEnabled() const { return false; }
    bool isQtDebugEnabled() const { return false; }
    QString radarSource() const { return m_radarSource; }
    // The id of the current radar, -1 when none.
    Q_INVOKABLE int currentRadarIndex() const { return m_currentRadarId; }
    bool isEditableRadarMaster() const { return m_editableRadarMaster; }
    bool isRadarLayerOn() const { return m_radarLayerOn; }
    bool isMasterConnected() const { return m_masterConnected; }

public slots:
    // The event processor's entries (virtual for the router's tests).
    // The settings of all radars, keyed by radar id (events 47 and 56).
    virtual void setSettingsMap(RadarSettingsMap const& setMapAll);
    // One radar information value (event 55).
    virtual void setInfo(RadarSettingMsg const& data);
    // One radar setting value confirmed by the radar module (event 57).
    virtual void setRadarSetting(RadarSettingMsg const& data);

    // Sends the value to the radar module, stores it and announces it.
    void setSetting(int key, QVariant const& value);
    void setSetting(int id, int key, QVariant const& value);
    // The stored value of `key`; invalid when absent. Key 1024 reads as [step, decimals, from, to].
    QVariant getSetting(int key) const;
    QVariant getSetting(int id, int key) const;
    // A value of the global map (radar -1), such as the lists of choices.
    QVariant getConfigs(int key) const;

    QStringList getRadarsNames() const;
    // The ids of the radars of getRadarsNames(), in the same order: a row's radar is the id at
    // its position, since the radar module's ids may have gaps.
    QVariantList getRadarIds() const;
    QString getRadarHandlerTypeName(int id) const;
    QString getEditingRadarHandlerTypeName() const { return getRadarHandlerTypeName(m_editingRadarId); }
    int getEditingRadarIndex() const { return m_editingRadarId; }
    // Opens the settings page of a radar, chosen by its interface type.
    void editRadar(int index);
    // Back to the radar list.
    void cancelEditing();
    // Asks the radar module to add a radar of the type at `type` in the global type list, or to
    // delete one; the list here follows the radar module's next settings map.
    void addNewRadar(int type);
    void deleteRadar(int id);
    QVariant getOscillogramm() const;
    QVariant getOscillogrammRPU() const;

    // The editing radar's diagnostic reports as text: whole reports as HTML, single sections and
    // the radar station's rows as "name = value" lines. Empty before the first report.
    QString getFullVideoInfo() const;
    // The editing radar's reports as the monitor's table (RadarDiagnosticReport::tableRows).
    QVariantList getVideoReportRows() const;
    QVariantList getControlReportRows() const;
    QString getFullChannelDiagInfo() const;
    QString getVideoInfo() const;
    QString getChannelInfo_ONWA_Video() const { return getVideoInfo(); }
    QString getOscInfo() const;
    QString getChannelInfo() const;
    QString getChannelInfo_ONWA_Control() const;
    QString getChannelInfo_ONWA_Status() const;
    QString getChannelInfo_ONWA_StatusBC() const;
    QString getRlsInfo() const;

    void setRadarSource(QString const& radarSource);
    void setCurrentRadarIndex(int index);
    void setIsEditableRadarMaster(bool master);
    void setIsMasterConnected(bool connected);
    // Switches the radar overlay of the main scene on or off and tells the radar module.
    void setIsRadarLayerOn(bool on);

signals:
    void isArpaTrackerEnabledChanged(bool enabled);
    void radarSourceChanged(QString radarSource);
    void currentRadarIndexChanged(int currentRadarIndex);
    void isEditableRadarMasterChanged(bool master);
    void isRadarLayerOnChanged(bool on);
    void isMasterConnectedChanged(bool connected);
    void infoChanged(int radarId, int key, QVariant value);
    // A radar setting was stored; radarId -1 for the global map.
    void settingSaved(int radarId, int radarEn, QVariant value);
    void radarsListChanged();
    void currentRadarTypeChanged();

private:
    // The radars with a name, in ascending id order.
    QList<int> namedRadars() const;
    // The stored value, with no log line for a radar without a map.
    QVariant storedValue(int id, int key) const;
    NumericParamPresentation storedPresentation(int id) const;
    // Lines of one section of the editing radar's control report (1047).
    QString controlSection(QStringList const& path) const;
    // Replaces the items of a `keys_to_rename` list by their display texts.
    QVariant withDisplayTexts(QVariant const& list) const;
    void renameListItems(QVariantMap& map) const;
    void sendToRadar(int eventId, std::any const& payload) const;
    void updateArpaTrackerEnabled();
    void showOverlayOnMainScene() const;

    RadarSettingsMap m_settings;
    int m_currentRadarId = -1;
    int m_editingRadarId = -1;
    QString m_radarSource = kRadarListPage;
    bool m_editableRadarMaster = false;
    bool m_masterConnected = false;
    bool m_radarLayerOn = false;
    bool m_arpaTrackerEnabled = false;
};

} // namespace velmora::ecs::gui
