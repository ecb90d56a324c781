/*
 * Builds the factory LogbookModel calls to create its tables, mapping each record kind to its
 * concrete table class.
 */
#include "LogbookTables.h"
#include "ENCModel.h"
#include "EventModel.h"
#include "LogBookAlertModel.h"
#include "LogbookSettingsModel.h"
#include "ObservationsModel.h"
#include "SentencesModel.h"
#include "StandartPositionModel.h"
#include "settings/TooltipController.h"
#include "settings/CommonData.h"

#include <QPointer>

namespace velmora::ecs::gui {

// The collaborators are captured as QPointer, so a table made after one of them is destroyed
// receives null rather than a dangling pointer.
LogbookModel::TableFactory logbookTables(settings::CommonData* commonData, TooltipController const* tooltips)
{
    return [common = QPointer<settings::CommonData>(commonData),
            tips = QPointer<TooltipController const>(tooltips)](LogRecordType type,
                                                                QObject* parent) -> LogbookBaseModel* {
        // new(std::nothrow) gives null on allocation failure, which the caller sees just as it
        // sees a kind that has no table.
        switch (type) {
        case LogRecordType::Track: return new (std::nothrow) StandartPositionModel(common, parent);
        case LogRecordType::Alarm: return new (std::nothrow) LogBookAlertModel(parent);
        case LogRecordType::OperationalMark: return new (std::nothrow) EventModel(parent);
        case LogRecordType::Enc: return new (std::nothrow) ENCModel(parent);
        case LogRecordType::SettingsActual: return new (std::nothrow) LogbookSettingsModel(tips, parent);
        case LogRecordType::ManualObservation: return new (std::nothrow) ObservationsModel(parent);
        case LogRecordType::RawSensorData: return new (std::nothrow) SentencesModel(common, parent);
        default: return nullptr;
        }
    };
}

} // namespace velmora::ecs::gui
