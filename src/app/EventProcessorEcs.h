#pragma once

#include "EventProcessorBase.h"

// Declares which events this module accepts from the dispatcher.
class EventProcessorEcs : public EventProcessorBase {
public:
    bool isEventAcceptable(int eventId) const override;
};
