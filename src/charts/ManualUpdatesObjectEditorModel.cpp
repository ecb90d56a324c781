#include "ManualUpdatesObjectEditorModel.h"

#include "ManualUpdatesDictionaryModel.h"
#include "ManualUpdatesSlavesEditorModel.h"

#include "core/App.h"
#include "core/ecsUtils.h"

#include <velmora/sdk/ISdk.h>

#include <algorithm>

namespace velmora::ecs::gui {

ManualUpdatesObjectEditorModel::ManualUpdatesObjectEditorModel(QObject* parent)
    : QObject(parent), m_objectAttributesModel(new ManualUpdatesAttributesModel(this)),
      m_dictionaryModel(new ManualUpdatesDictionaryModel(this)),
      m_slavesEditorModel(new ManualUpdatesSlavesEditorModel(this))
{
}

void ManualUpdatesObjectEditorModel::loadObject(int geometryType, QStringList const& attributeNames)
{
    m_geometryType = geometryType;
    m_points.clear();
    m_slaves.clear();
    std::vector<MU::AttributeDescription> attributes;
    for (QString const& name : attributeNames) {
        MU::AttributeDescription description;
        description.name = name.toStdWString();
        description.type = MU::TextValue;
        description.defaultValue = QString();
        attributes.push_back(std::move(description));
    }
    m_objectAttributesModel->setAttributesInfo(attributes, {});
    emit pointsChanged(getGeoPoints());
}

bool ManualUpdatesObjectEditorModel::loadObjectTemplate(QString const& themeName, QString const& className)
{
    App* app = App::GetInstance();
    std::shared_ptr<ISdkManager> const sdk = app ? app->getSDKManager() : nullptr;
    IManualUpdateManager* manager = sdk ? sdk->manualUpdateManager() : nullptr;
    MU::MasterTemplateObject objectTemplate;
    if (!manager || !manager->getTemplate(themeName.toStdWString(), className.toStdWString(), objectTemplate))
        return false;
    m_geometryType = objectTemplate.geometryTypes.empty() ? NoGeometry : objectTemplate.geometryTypes.front();
    m_points.clear();
    m_slaves.clear();
    std::vector<MU::AttributeDescription> descriptions = objectTemplate.additionalAttributes;
    descriptions.insert(descriptions.end(), objectTemplate.initialAttributes.begin(), objectTemplate.initialAttributes.end());
    std::vector<MU::AttributeObject> const initial(objectTemplate.initialAttributes.begin(),
                                                   objectTemplate.initialAttributes.end());
    m_objectAttributesModel->setAttributesInfo(descriptions, initial);
    emit pointsChanged(getGeoPoints());
    return true;
}

void ManualUpdatesObjectEditorModel::clear()
{
    loadObject(NoGeometry, {});
}

void ManualUpdatesObjectEditorModel::btnSaveSlavesClicked()
{
    m_slaves = m_slavesEditorModel->getSlavesInfo();
}

QStringList ManualUpdatesObjectEditorModel::getGeoPoints() const
{
    QStringList texts;
    for (QGeoCoordinate const& point : m_points)
        texts << ecsUtils::latToStr(point.latitude()) + ' ' + ecsUtils::lonToStr(point.longitude());
    return texts;
}

void ManualUpdatesObjectEditorModel::addCoords(std::vector<QGeoCoordinate> const& points)
{
    if (points.empty())
        return;
    switch (m_geometryType) {
    case Point:
    case Circle:
    case Point3D:
        if (!m_points.empty())
            return;
        m_points.push_back(points.front());
        break;
    case Line:
    case Area:
        m_points.insert(m_points.end(), points.begin(), points.end());
        break;
    default:
        return;
    }
    emit pointsChanged(getGeoPoints());
}

namespace {

bool samePointsInAnyOrder(std::vector<QGeoCoordinate> const& a, std::vector<QGeoCoordinate> const& b)
{
    return a.size() == b.size() && std::is_permutation(a.begin(), a.end(), b.begin());
}

} // namespace

void ManualUpdatesObjectEditorModel::setGeometryPoints(std::vector<QGeoCoordinate> const& points)
{
    if (!m_widgetActive)
        return;
    if (!samePointsInAnyOrder(points, m_points))
        m_points = points;
    emit pointsChanged(getGeoPoints());
}

} // namespace velmora::ecs::gui
