#pragma once
// Layer 8 of the main scene draws the water-level gauge posts. Not an ILayer: the layer object
// implements both, and is reached from getLayer's ILayer by a cross-cast.

#include <velmora/waterposts/WaterpostsRecords.h>

#include <vector>

class IWaterpostsLayer {
public:
    virtual ~IWaterpostsLayer() = default;
    // Replaces the posts drawn.
    virtual void setPosts(std::vector<WaterPost> const& posts) = 0;
};
