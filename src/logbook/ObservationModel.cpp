#include "ObservationModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "gui/GuiBase.h"
#include "gui/VLMWindow.h"

#include <velmora/sdk/ISdk.h>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {
constexpr int kLopState = 12;
} // namespace

ObservationModel::ObservationModel(QObject* parent) : QObject(parent) {}

void ObservationModel::setIsObjectSelectingMode(bool selecting)
{
    m_isObjectSelectingMode = selecting;
    emit isObjectSelectingModeChanged(selecting);
    GuiBase* gui = App::GetInstance()->GetGui();
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    VLMWindow* window = gui->getWindow(0);
    if (!window) {
        ECS_LOG_ERROR(ERROR) << "window nullptr";
        return;
    }
    if (selecting)
        window->activateState(kLopState);
    else
        window->deactivateState();
}

void ObservationModel::setObjectInfo(QGeoCoordinate coords, std::vector<std::shared_ptr<IChartObject>> objects)
{
    m_objectsUnderCursor.clear();
    m_objectsUnderCursor.push_back({QStringLiteral("Cursor"), coords, nullptr});
    for (auto& object : objects) {
        QGeoCoordinate position;
        std::vector<QGeoCoordinate> coordinates;
        if (object && object->getCoordinates(coordinates) && !coordinates.empty())
            position = coordinates.front();
        m_objectsUnderCursor.push_back({QString(), position, std::move(object)});
    }
    emit objectsUnderCursorChanged();
}

} // namespace velmora::ecs::gui
