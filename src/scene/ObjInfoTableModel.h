#pragma once
// The detail page of the object information panel: the attributes of one picked feature, each a
// name and a value in the operator's units, or four facts of a chart cell; and the text file,
// picture or tidal-stream panel that an attribute opens. Published to QML as "ObjectTableModel".
//
// Threads: GUI thread only.

#include <velmora/sdk/ISdk.h>

#include <QAbstractTableModel>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velmora::ecs::settings {
class EcsSettings;
}

namespace velmora::ecs::gui {

// The four facts of a chart cell that the object information shows, 0 or false when unreadable
// (each failure is logged as a warning).
struct ChartCellFacts {
    bool official = false;
    int updateNumber = 0;
    int editionNumber = 0;
    unsigned compilationScale = 0;

    static ChartCellFacts read(IChartCell const& cell);
};

class ObjInfoTableModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString textFile READ textFile WRITE setTextFile NOTIFY textFileChanged)
    Q_PROPERTY(QUrl picSource READ picSource WRITE setPicSource NOTIFY picSourceChanged)
    Q_PROPERTY(QString panelValues READ panelValues WRITE setPanelValues NOTIFY panelValuesChanged)
public:
    enum Roles { NameRole = Qt::UserRole + 1, ValueRole };
    // Pages of the detail view.
    enum Mode { AttributesMode = 0, TextMode = 1, PictureMode = 2, PanelMode = 3 };
    using EcsSettingsSource = std::function<settings::EcsSettings*()>;

    // Without a settings source values are shown as they stand, without units.
    explicit ObjInfoTableModel(QObject* parent, EcsSettingsSource ecsSettings = {});

    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows a copy of the list (the tree's report may be released by the next pick).
    void setAtt(std::vector<ObjectInspectorFeatureAttribute> const* list);
    void setCell(std::shared_ptr<IChartCell> const& cell);
    // The value text converted to the operator's units and the unit label of one attribute.
    void defineAndTranslateUnits(ObjectInspectorFeatureAttribute const& attribute, QString& value,
                                 QString& unit) const;
    // A number with a point shown with one decimal; a panel attribute's text not at all.
    static QString shownValue(ObjectInspectorFeatureAttribute const& attribute, QString value);

    int mode() const { return m_mode; }
    QString textFile() const { return m_textFile; }
    QUrl picSource() const { return m_picSource; }
    QString panelValues() const { return m_panelValues; }

public slots:
    void showAtt(int index);
    void setMode(int mode);
    void setTextFile(QString textFile);
    void setPicSource(QUrl picSource);
    void setCurrentCode(QString code);
    void setPanelValues(QString panelValues);

signals:
    void modeChanged(int mode);
    void textFileChanged(QString textFile);
    void picSourceChanged(QUrl picSource);
    void panelValuesChanged(QString panelValues);

private:
    // Opens the current text file with the current code page; false when it does not open.
    bool showTextFile();

    EcsSettingsSource m_ecsSettings;
    std::optional<std::vector<ObjectInspectorFeatureAttribute>> m_attributes;
    std::vector<std::pair<QString, QString>> m_cellRows;
    int m_mode = AttributesMode;
    QString m_textFile;
    QUrl m_picSource;
    QString m_panelValues;
    QString m_currentCode;
    QString m_textFilePath;
};

} // namespace velmora::ecs::gui
