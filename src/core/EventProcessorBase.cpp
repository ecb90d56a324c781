/*
 * Every event id falls to the default branch, which logs an error and still reports the event as
 * handled.
 */
#include "EventProcessorBase.h"

#include "Log.h"

bool EventProcessorBase::ProcessEvent(int eventId, velmora::event_dispatch::EventIdentity const&,
                                      std::any const&)
{
    switch (eventId) {
    default:
        ECS_LOG(velmora::logger::ERROR) << "Unknown eventId: " << eventId;
        break;
    }
    return true;
}
