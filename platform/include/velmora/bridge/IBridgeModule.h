#pragma once
// The bridge module between workstations; no module hands it over yet.

class IBridgeModule {
public:
    virtual ~IBridgeModule() = default;
};
