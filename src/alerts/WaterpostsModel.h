#pragma once
// The water-level gauge posts. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <velmora/waterposts/WaterpostsRecords.h>

#include <QObject>

#include <vector>

namespace velmora::ecs::gui {

class WaterpostsModel : public QObject {
    Q_OBJECT
public:
    explicit WaterpostsModel(QObject* parent = nullptr);

    // Access to the data source (event 6).
    virtual void setCredentials(Credentials const& credentials);
    // The list of posts (event 7).
    virtual void setPosts(std::vector<WaterPost> const& posts);
    // The readings of one post (event 8).
    virtual void setWaterMarks(WaterMarkInfo const& info);
    // Connection state of the data source (event 9).
    virtual void connectionStatusChanged(Status status);
    // Network state of the data source (event 10).
    virtual void networkingStatusChanged(bool available);
};

} // namespace velmora::ecs::gui
