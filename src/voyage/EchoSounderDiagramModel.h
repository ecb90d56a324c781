#pragma once
// The echogram: fifteen minutes of echo-sounder depths below the waterline, the transducer and
// the keel, the current depth in the operator's reference, the clearance, safety-contour and
// control-depth lines, the axes of the diagram item, and the five depth alerts.
//
// Threads: the event processor hands the samples over to the GUI thread, where the settings
// reactions and the view's pulls run too: every member belongs to the GUI thread, no lock.

#include "core/IChartModel.h"
#include "settings/EchoSettings.h"

#include <velmora/sensors/SensorRecords.h>

#include <QVariantList>

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>

namespace velmora::bam { class IAlertKey; class IAlertsManager; }
namespace velmora::ecs::settings { class Settings; }

namespace velmora::ecs::gui {

class EchoSounderDiagramModel : public IChartModel {
    Q_OBJECT
    Q_PROPERTY(double controlDepth READ controlDepth WRITE setControlDepth NOTIFY controlDepthChanged)
    Q_PROPERTY(bool safetyContourEnabled READ safetyContourEnabled WRITE setSafetyContourEnabled
                   NOTIFY safetyContourEnabledChanged)
    Q_PROPERTY(bool clearenceEnabled READ clearenceEnabled WRITE setClearenceEnabled NOTIFY clearenceEnabledChanged)
    Q_PROPERTY(bool controlDepthEnabled READ controlDepthEnabled WRITE setControlDepthEnabled
                   NOTIFY controlDepthEnabledChanged)
    Q_PROPERTY(int calculateSentence READ calculateSentence WRITE setCalculateSentence NOTIFY calculateSentenceChanged)
    Q_PROPERTY(int depthType READ depthType WRITE setDepthType NOTIFY depthTypeChanged)
    Q_PROPERTY(double ze READ ze WRITE setZe NOTIFY zeChanged)
    Q_PROPERTY(double zk READ zk WRITE setZk NOTIFY zkChanged)
    Q_PROPERTY(double clearenceLineDepth READ clearenceLineDepth WRITE setClearenceLineDepth
                   NOTIFY clearenceLineDepthChanged)
    Q_PROPERTY(double safetyContourLineDepth READ safetyContourLineDepth WRITE setSafetyContourLineDepth
                   NOTIFY safetyContourLineDepthChanged)
    Q_PROPERTY(double controlLineDepth READ controlLineDepth WRITE setControlLineDepth NOTIFY controlLineDepthChanged)
    Q_PROPERTY(double zt READ zt WRITE setZt NOTIFY ztChanged)
    Q_PROPERTY(double zl READ zl WRITE setZl NOTIFY zlChanged)
    Q_PROPERTY(double zv READ zv WRITE setZv NOTIFY zvChanged)
    Q_PROPERTY(double zo READ zo WRITE setZo NOTIFY zoChanged)
    Q_PROPERTY(bool isActiveEcho READ isActiveEcho WRITE setIsActiveEcho NOTIFY isActiveEchoChanged)
    Q_PROPERTY(double temperature READ temperature WRITE setTemperature NOTIFY temperatureChanged)
    Q_PROPERTY(double currentDepth READ currentDepth WRITE setCurrentDepth NOTIFY currentDepthChanged)
public:
    // Milliseconds since the epoch.
    using Clock = std::function<std::int64_t()>;
    // Samples older than this leave the histories.
    static constexpr std::int64_t kHistoryMs = 900000;

    explicit EchoSounderDiagramModel(QObject* parent = nullptr);
    ~EchoSounderDiagramModel() override;

    // Collaborators; the application's when none were handed.
    void setSettings(settings::Settings* settings) { m_settings = settings; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Follows the echo, vessel and chart settings and loads the echo settings; once, by the GUI shell.
    void initialize();

    // IChartModel
    QVector<QVector<ChartPoint>> getPointsLists() const override;
    QStringList getLabelsX() const override { return m_labelsX; }
    QStringList getLabelsY() const override { return m_labelsY; }
    void getIntervalX(double& min, double& max) override;
    void getIntervalY(double& min, double& max) override;
    void getGradationX(double& step, double& origin, bool& align) override;
    void getGradationY(double& step, double& origin, bool& align) override;
    void getAxesPosition(double& yOfXAxis, double& xOfYAxis) override;

    // One DBT sample: the first of metres, feet and fathoms that is a number; NaN for a missing field.
    virtual void addDbtPoint(double meters, double feet, double fathoms);
    // One DPT sample: depth below the transducer, transducer offset (positive up to the
    // waterline, negative down to the keel) and maximum range.
    virtual void addDptPoint(double depth, double offset, double range);
    // The depth below the transducer of the last DBT sample; NaN when none.
    double getDepthFromVibrator() const { return m_lastDbt.belowTransducer; }

    // A sensor of that type was removed or reconfigured (events 22 and 20): with no switched-on
    // echo sounder left, the depth alerts are removed.
    virtual void onSensorDeleted(velmora::sensors::SensorType type);
    // Removes the five depth alerts.
    void terminateAlerts();

    double controlDepth() const { return m_controlDepth; }
    bool safetyContourEnabled() const { return m_safetyContourEnabled; }
    bool clearenceEnabled() const { return m_clearenceEnabled; }
    bool controlDepthEnabled() const { return m_controlDepthEnabled; }
    int calculateSentence() const { return m_calculateSentence; }
    int depthType() const { return m_depthType; }
    double ze() const { return m_ze; }
    double zk() const { return m_zk; }
    double clearenceLineDepth() const { return m_clearenceLineDepth; }
    double safetyContourLineDepth() const { return m_safetyContourLineDepth; }
    double controlLineDepth() const { return m_controlLineDepth; }
    double zt() const { return m_zt; }
    double zl() const { return m_zl; }
    double zv() const { return m_zv; }
    double zo() const { return m_zo; }
    bool isActiveEcho() const { return m_isActiveEcho; }
    double temperature() const { return m_temperature; }
    double currentDepth() const { return m_currentDepth; }

    void setZt(double value);
    void setZl(double value);
    void setZv(double value);

public slots:
    void setControlDepth(double value);
    void setSafetyContourEnabled(bool value);
    void setClearenceEnabled(bool value);
    void setControlDepthEnabled(bool value);
    void setCalculateSentence(int value);
    void setDepthType(int value);
    void setZe(double value);
    void setZk(double value);
    void setClearenceLineDepth(double value);
    void setSafetyContourLineDepth(double value);
    void setControlLineDepth(double value);
    void setZo(double value);
    void setIsActiveEcho(bool value);
    void setTemperature(double value);
    void setCurrentDepth(double value);

    // The three lines in the current reference.
    void calcControlDepths();
    // Depths for the settings page: 0 DBT depth, 1 DPT depth, 2 DPT offset, 3 DPT range, then of
    // the selected sentence's last sample 4 below the waterline, 5 reserved (NaN), 6 below the
    // transducer, 7 below the keel.
    QVariantList getEchoData() const;
    void getInitData(double width, double height, double bInd, double depthScale, double multiplier);
    void getInitData(double width, double height, double bInd, double depthScale);
    void onDepthScaleChanged(int depthScale);
    void onBottomIndChanged(int bInd);
    void onMultiplierChanged(int mult);
    void onContentXChanged(int rightBorder);
    void onHeightChanged(int height);
    void onDataUpdate();

    void setEchoSettings(velmora::ecs::settings::EchoSettings::E_EchoSettings key, QVariant const& value);

signals:
    void controlDepthChanged(double value);
    void safetyContourEnabledChanged(bool value);
    void clearenceEnabledChanged(bool value);
    void controlDepthEnabledChanged(bool value);
    void calculateSentenceChanged(int value);
    void depthTypeChanged(int value);
    void zeChanged(double value);
    void zkChanged(double value);
    void clearenceLineDepthChanged(double value);
    void safetyContourLineDepthChanged(double value);
    void controlLineDepthChanged(double value);
    void ztChanged();
    void zlChanged();
    void zvChanged();
    void zoChanged(double value);
    void isActiveEchoChanged(bool value);
    void temperatureChanged(double value);
    void currentDepthChanged(double value);
    // The raw depth below the transducer of the selected sentence, at every current-depth update.
    void depthFromSensorChanged(double depth);

private:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    // A sample with its depths in the three references, taken with the offsets then in force.
    struct Sample {
        double belowTransducer = kNaN;
        double belowWaterline = kNaN;
        double belowKeel = kNaN;
        double offset = kNaN; // DPT only
        double range = kNaN;  // DPT only
        std::int64_t time = 0;
        double depthOf(int type) const;
    };
    using History = std::deque<Sample>;

    settings::Settings* settingsStore() const;
    std::int64_t now() const;
    Sample sampleAt(double belowTransducer) const;
    static void append(History& history, Sample const& sample);
    bool dbtSelected() const { return m_calculateSentence != 0; }
    Sample const& selectedSample() const { return dbtSelected() ? m_lastDbt : m_lastDpt; }
    void calcCurrentDepth();
    void initializeEchoSettings();
    void loadSounderParameters();
    void loadSinkage();
    void emitViewSignals();
    // True when the depth axis has room above the bottom indent.
    bool hasDepthRoom() const { return m_height > m_bottomIndent; }

    void calcAlerts();
    struct AlertContext;
    void updateClearance(AlertContext const& context);
    void updateSafetyContour(AlertContext const& context);
    void updateControlDepth(AlertContext const& context);
    void updateOffsetDifference(AlertContext const& context);
    bool echoSounderConfigured() const;

    double m_controlDepth = 0.0;
    bool m_safetyContourEnabled = false;
    bool m_clearenceEnabled = false;
    bool m_controlDepthEnabled = false;
    int m_calculateSentence = 0;
    int m_depthType = 0;
    double m_ze = kNaN;
    double m_zk = kNaN;
    double m_clearenceLineDepth = kNaN;
    double m_safetyContourLineDepth = kNaN;
    double m_controlLineDepth = -9000.0;
    double m_zt = kNaN;
    double m_zl = kNaN;
    double m_zv = kNaN;
    double m_zo = kNaN;
    bool m_isActiveEcho = false;
    double m_temperature = kNaN;
    double m_currentDepth = kNaN;

    double m_diagramWidth = 0.0;
    double m_rightBorder = 0.0;
    double m_height = 0.0;
    double m_bottomIndent = 0.0;
    double m_depthScale = 0.0;
    double m_multiplier = 0.0;
    QStringList m_labelsX;
    QStringList m_labelsY;

    Sample m_lastDbt;
    Sample m_lastDpt;
    History m_dbtHistory;
    History m_dptHistory;

    std::shared_ptr<bam::IAlertKey> m_minimalClearanceKey;
    std::shared_ptr<bam::IAlertKey> m_dangerClearanceKey;
    std::shared_ptr<bam::IAlertKey> m_safetyDepthKey;
    std::shared_ptr<bam::IAlertKey> m_controlDepthKey;
    std::shared_ptr<bam::IAlertKey> m_differentDepthKey;

    settings::Settings* m_settings = nullptr;
    Clock m_clock;
};

} // namespace velmora::ecs::gui
